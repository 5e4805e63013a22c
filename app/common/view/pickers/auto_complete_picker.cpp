/*
 * Sizes an auto-complete field to the given parameters and dresses it for the current theme. The
 * constructor lays out the field and its suffix and runs applyLook(), which the palette hook
 * repeats on a new palette or language. Each run ends in relabel(), where subclasses refresh their
 * texts.
 */
#include "common/view/pickers/auto_complete_picker.h"

#include "common/view/auto_complete/auto_complete_field.h"
#include "common/view/theme/input_decoration.h"
#include "common/view/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>

using namespace Qt::StringLiterals;

AutoCompletePicker::AutoCompletePicker(PickerFieldParams params, std::function<QString()> hint,
                                       QWidget* parent)
    : QWidget(parent),
      field_(new AutoCompleteField({}, this)),
      params_(std::move(params)),
      hint_(std::move(hint)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(field_);
    setFocusProxy(field_);
    if (params_.suffix) {
        // The suffix sits at the field's end, inside its frame.
        auto* suffixLayout = new QHBoxLayout(field_->lineEdit());
        suffixLayout->setContentsMargins(0, 0, 6, 0);
        suffixLayout->addStretch();
        suffixLayout->addWidget(params_.suffix);
    }
    if (params_.width) setFixedWidth(*params_.width);
    setFixedHeight(params_.height.value_or(defaultHeight));
    field_->setPopupWidth(params_.width);
    field_->lineEdit()->setProperty("dense", params_.dense);
    field_->lineEdit()->setProperty("filled", params_.filled);
    // While this constructor runs, relabel() resolves to the empty base version, so a subclass's
    // own override is not reached from here.
    applyLook();
}

void AutoCompletePicker::applyLook() {
    QLineEdit* edit = field_->lineEdit();
    const QString hint = hint_ ? hint_() : QString();
    const ThemeData& theme = ThemeController::current();
    if (theme.family == ThemeFamily::verdel) {
        InputDecoration::createVerdelDecoration(
            edit, hint, params_.contentPadding.value_or(QMargins(15, 10, 15, 10)));
        edit->setFont(theme.textTheme.bodyMedium.font());
    } else {
        // Clears the font the other branch sets, so the field inherits its font again after a
        // theme switch.
        edit->setFont(QFont());
        InputDecoration::createMaterialDecoration(
            edit, hint, params_.contentPadding.value_or(QMargins(15, 10, 15, 10)));
    }
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Added on top of the margins the decoration left, so typed text ends before the suffix; the 6
    // matches the suffix layout's right margin.
    if (params_.suffix) {
        QMargins margins = edit->textMargins();
        margins.setRight(margins.right() + params_.suffix->sizeHint().width() + 6);
        edit->setTextMargins(margins);
    }
    // The box decides the height, whatever the decoration would take.
    edit->setFixedHeight(params_.height.value_or(defaultHeight));
    relabel();
}

void AutoCompletePicker::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Autofocus acts on the first show; later ones leave the focus where it is.
    if (!shownOnce_) {
        shownOnce_ = true;
        if (params_.autofocus) field_->lineEdit()->setFocus(Qt::OtherFocusReason);
    }
}
