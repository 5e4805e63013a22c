#pragma once

#include "common/view/palette_change_hook.h"

#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

// A titled group of the settings page: the title, 5 below it, then the entries one under the
// other.
class SettingsSection : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSection(const QString& title, const QList<QWidget*>& entries = {},
                             QWidget* parent = nullptr);

    QString title() const;
    // Adds an entry at the end (sections that show entries depending on a preference).
    void addEntry(QWidget* entry);

private:
    void applyLook();

    QLabel* title_ = nullptr;
    QVBoxLayout* entries_ = nullptr;
    PaletteChangeHook paletteHook_{this, [this] { applyLook(); }};
};
