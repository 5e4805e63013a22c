/*
 * Shows a text beside a search button in a frame tinted with the theme's warning colour. A click
 * runs the callback given at construction, so the widget itself knows nothing of navigation. The
 * static helper is a ready-made action for that callback: it sets the search to radio and then
 * moves to the search page.
 */
#include "custom_content/view/custom_content_warning.h"

#include "common/navigation/page_ids.h"
#include "common/navigation/routing_manager.h"
#include "common/navigation/search_port.h"
#include "common/view/theme/theme_data.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

CustomContentWarning::CustomContentWarning(const QString& text, std::function<void()> onSearch,
                                           QWidget* parent)
    : QFrame(parent) {
    setObjectName(u"customContentWarning"_s);
    const QColor warning = QColor::fromRgba(ThemeData::warningColor);
    // The same colour at 12 percent opacity for the background; the border and button use the
    // opaque name() form, which carries no alpha.
    const QString tint =
        u"rgba(%1, %2, %3, 0.12)"_s.arg(warning.red()).arg(warning.green()).arg(warning.blue());
    setStyleSheet(
        u"QFrame#customContentWarning { background: %1; border: 1px solid %2; border-radius: 8px; }"_s
            .arg(tint, warning.name()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(12);
    text_ = new QLabel(text, this);
    text_->setWordWrap(true);
    text_->setTextFormat(Qt::PlainText);
    search_ = new QPushButton(AppLocalizations::of().search(), this);
    search_->setObjectName(u"customContentWarningSearch"_s);
    // Dark text: the warning colour is light in both theme modes.
    search_->setStyleSheet(
        u"QPushButton { background: %1; color: #1f1f1f; border: none; border-radius: 8px; padding: "
        u"4px 12px; }"
        u"QPushButton:hover { background: %2; }"_s.arg(warning.name(), warning.darker(110).name()));
    row->addWidget(text_, 1);
    row->addWidget(search_, 0, Qt::AlignVCenter);
    // The callback is moved into the connection and lives as long as it does; an empty one makes
    // the click do nothing.
    connect(search_, &QPushButton::clicked, this, [onSearch = std::move(onSearch)] {
        if (onSearch) onSearch();
    });
}

void CustomContentWarning::searchStations(StateScope& scope) {
    if (auto search = SearchPort::find(scope.services()))
        detachLogged(search->apply({.audioType = AudioType::radio, .run = SearchChange::Run::none}),
                     u"CustomContentWarning"_s);
    // The push doesn't wait for the search change, which runs detached with its own logging.
    if (RoutingManager* routing = routingManagerIn(scope)) routing->push(PageIds::search);
}
