/*
 * Styles a QLineEdit for one of the two theme families by tagging it with a "decoration" property
 * that the application style sheet can select on, then fixing or freeing its height.
 */
#include "common/view/theme/input_decoration.h"

#include "common/view/theme/theme_controller.h"

#include <QLineEdit>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {
void setDecoration(QLineEdit* field, const QString& name, const QString& hint, QMargins padding) {
    field->setPlaceholderText(hint);
    // The style sheet pads 15 at the sides already; the rest goes into the text margins.
    field->setTextMargins(padding.left() - 15, 0, padding.right() - 15, 0);
    // Hint and margins are already updated here; only the costly restyle is skipped when the name
    // is unchanged.
    if (field->property("decoration").toString() == name) return;
    field->setProperty("decoration", name);
    // Qt does not re-evaluate property selectors when a dynamic property changes, so the field
    // must be polished again.
    field->style()->unpolish(field);
    field->style()->polish(field);
}
}  // namespace

void InputDecoration::createMaterialDecoration(QLineEdit* field, const QString& hintText,
                                               QMargins contentPadding) {
    setDecoration(field, u"material"_s, hintText, contentPadding);
    field->setFixedHeight(38);
}

void InputDecoration::createVerdelDecoration(QLineEdit* field, const QString& hintText,
                                             QMargins contentPadding) {
    setDecoration(field, u"verdel"_s, hintText, contentPadding);
    // Lifts the fixed 38 of the other decoration, so one field can change family.
    field->setMinimumHeight(0);
    field->setMaximumHeight(QWIDGETSIZE_MAX);
}

void InputDecoration::apply(QLineEdit* field, const QString& hintText) {
    if (ThemeController::current().family == ThemeFamily::verdel)
        createVerdelDecoration(field, hintText);
    else
        createMaterialDecoration(field, hintText);
}
