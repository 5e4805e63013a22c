#pragma once

#include <QMargins>
#include <QString>

class QLineEdit;

// The text-field decorations of the two families. The seed-colour one is a stadium outline
// (focused: primary, width 2) with 15 by 10 of inner spacing; the desktop one is dense and
// filled with 15 by 10.5. Fields follow "useVerdelTheme" through the current theme's family.
class InputDecoration {
public:
    static void createMaterialDecoration(QLineEdit* field, const QString& hintText,
                                         QMargins contentPadding = {15, 10, 15, 10});
    static void createVerdelDecoration(QLineEdit* field, const QString& hintText,
                                       QMargins contentPadding = {15, 10, 15, 10});
    // The decoration of the current family.
    static void apply(QLineEdit* field, const QString& hintText);
};
