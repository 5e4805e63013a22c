/*
 * Lays out a caption, the copied text and optional actions in a row, and writes the text to the
 * clipboard at the first show event. A factory given to the constructor wins over the registered
 * default. The default is read during construction, so registering one later does not change
 * existing widgets.
 */
#include "common/view/controls/copy_clipboard_content.h"

#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/widget_x.h"
#include "l10n/app_localizations.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>

namespace {
CopyClipboardContent::ActionsFactory& defaultFactory() {
    // Made on first use, so it can be registered from any file's start-up code.
    static CopyClipboardContent::ActionsFactory f;
    return f;
}
}  // namespace

void CopyClipboardContent::setDefaultActionsFactory(ActionsFactory factory) {
    defaultFactory() = std::move(factory);
}

CopyClipboardContent::CopyClipboardContent(const QString& text, bool showActions,
                                           ActionsFactory actionsFactory, QWidget* parent)
    : QWidget(parent), text_(text) {
    const ThemeData& theme = ThemeController::current();
    const QColor fg = theme.snackBarForeground;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(10);
    QLabel* caption = WidgetX::plainLabel(AppLocalizations::of().copiedToClipBoard(), this);
    WidgetX::applyTextStyle(
        caption, theme.textTheme.bodyMedium.copyWith({}, {}, ColorX::withAlpha(fg, 0.8)));
    QLabel* copied = WidgetX::plainLabel(text, this);
    copied->setWordWrap(true);
    WidgetX::applyTextStyle(copied, theme.textTheme.bodyMedium.copyWith({}, 700, fg));
    row->addWidget(caption);
    row->addWidget(copied, 1);
    const ActionsFactory factory = actionsFactory ? actionsFactory : defaultFactory();
    // A factory may return null, and then the row ends with the text.
    if (showActions && factory)
        if (QWidget* actions = factory(text, this)) row->addWidget(actions);
}

void CopyClipboardContent::showEvent(QShowEvent* event) {
    // A widget can be shown more than once; copying again would overwrite whatever was put on the
    // clipboard since.
    if (!copied_) {
        copied_ = true;
        if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text_);
    }
    QWidget::showEvent(event);
}
