/*
 * Lays out a message and an optional widget below it as a centred column that scrolls when the
 * space is too small. Both constructors end in build, which does the whole layout; the text one
 * first makes a wrapping label from its message or the localized default.
 */
#include "common/view/controls/no_search_result_page.h"

#include "common/view/theme/theme_controller.h"
#include "common/view/widget_x.h"
#include "l10n/app_localizations.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

NoSearchResultPage::NoSearchResultPage(const QString& message, QWidget* child, QWidget* parent)
    : QWidget(parent) {
    text_ = message.isEmpty() ? AppLocalizations::of().nothingFound() : message;
    const ThemeData& theme = ThemeController::current();
    QLabel* label = WidgetX::plainLabel(text_);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    // No colour of its own: the palette's on-surface text follows a change of look.
    WidgetX::applyTextStyle(label, theme.textTheme.headlineSmall.copyWith({}, 400, QColor()));
    build(label, child);
}

// Leaves the stored text empty, so messageText returns an empty string for a custom view.
NoSearchResultPage::NoSearchResultPage(QWidget* message, QWidget* child, QWidget* parent)
    : QWidget(parent) {
    build(message, child);
}

QString NoSearchResultPage::messageText() const {
    return text_;
}

void NoSearchResultPage::build(QWidget* message, QWidget* child) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* area = new QWidget;
    auto* center = new QHBoxLayout(area);
    // The bottom margin without a matching top one lifts the centred column by 25.
    center->setContentsMargins(50, 0, 50, 50);
    auto* column = new QWidget(area);
    column->setMaximumWidth(500);
    auto* col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(20);
    col->addStretch();
    // Either widget may be null and is then left out; the layout takes over the parenthood of
    // those it gets.
    if (message) col->addWidget(message);
    if (child) col->addWidget(child, 0, Qt::AlignHCenter);
    col->addStretch();
    center->addStretch();
    // The column takes the free width up to its maximum, and the side stretches share the rest. In
    // an area 800 wide, 700 remain inside the margins: 500 for the column and 100 on each side.
    center->addWidget(column, 1);
    center->addStretch();
    // The scroll area takes ownership here, once the layout is filled.
    scroll->setWidget(area);
}
