/*
 * Builds a modal body with a heading, a colour picker and two buttons, and opens it in an overlay.
 * A colour leaves through the colorChanged signal as soon as the picker reports it, while both
 * buttons only close the overlay. Callers use open, which returns the dialog so that they can
 * connect to that signal.
 */
#include "common/view/dialogs/color_picker_dialog.h"

#include "common/view/dialogs/modal_overlay.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "common/view/widget_x.h"
#include "l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ColorPickerDialog* ColorPickerDialog::open(QWidget* context, const QColor& initial,
                                           QList<ColorSwatch> customSet) {
    // Created without a parent and then handed to the overlay together with the context widget.
    auto* dialog = new ColorPickerDialog(initial, std::move(customSet));
    ModalOverlay::open(context, dialog, true);
    return dialog;
}

ColorPickerDialog::ColorPickerDialog(const QColor& initial, QList<ColorSwatch> customSet) {
    setObjectName(u"ModalDialogBody"_s);
    // Lets the style sheet paint the background of this widget, which a plain QWidget subclass
    // would not do by itself.
    setAttribute(Qt::WA_StyledBackground, true);
    setFocusPolicy(Qt::StrongFocus);
    const auto& l10n = AppLocalizations::of();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);

    title_ = WidgetX::plainLabel(l10n.selectColor(), this);
    title_->setAlignment(Qt::AlignHCenter);
    column->addWidget(title_);

    picker_ = new ColorPicker(initial, std::move(customSet), this);
    // Fixed from the widest page, so switching pages does not move the dialog.
    picker_->setFixedWidth(10 * ColorSwatchGrid::swatchSize + 9 * ColorSwatchGrid::spacing);
    // Passes the picker's signal on as the dialog's own, with no state kept here.
    connect(picker_, &ColorPicker::colorChanged, this, &ColorPickerDialog::colorChanged);
    column->addWidget(picker_, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // The leading stretch pushes both buttons to the trailing edge.
    buttons->addStretch();
    cancel_ = new QPushButton(l10n.cancel(), this);
    cancel_->setProperty("variant", u"outlined"_s);
    ok_ = new QPushButton(l10n.ok(), this);
    ok_->setProperty("variant", u"elevated"_s);
    connect(cancel_, &QPushButton::clicked, this, &ColorPickerDialog::dismiss);
    connect(ok_, &QPushButton::clicked, this, &ColorPickerDialog::dismiss);
    buttons->addWidget(cancel_);
    buttons->addWidget(ok_);
    column->addLayout(buttons);
    // Comes after the title is created, because applyLook styles that label.
    applyLook();
}

QString ColorPickerDialog::heading() const {
    return title_->text();
}

void ColorPickerDialog::dismiss() {
    // The overlay is looked up from the dialog at the time of the call; if there is none, nothing
    // happens.
    if (ModalOverlay* overlay = ModalOverlay::of(this)) overlay->close();
}

void ColorPickerDialog::applyLook() {
    // Takes the style from the current colour scheme on each call, so calling it again after a
    // theme change is enough to update the heading.
    WidgetX::applyTextStyle(
        title_, ThemeDataX::dialogTitleTextStyle(ThemeController::current().colorScheme));
}
