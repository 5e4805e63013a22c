/*
 * Shows one of four radio collections under a panel of chips and swaps the whole body when the
 * chosen view changes. The choice lives in the view manager, not in the page: a chip writes it
 * there, the watch reports it back, and a queued call rebuilds the body if the view differs from
 * the one shown.
 */
#include "radio/view/radio_lib_page.h"

#include "common/navigation/page_audio_type.h"
#include "common/navigation/page_ids.h"
#include "common/navigation/routing_manager.h"
#include "common/view/frame/default_page_body.h"
#include "common/view/icons/iconz.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"
#include "radio/view/blocked_heariny_history_list.h"
#include "radio/view/favorite_radio_tags_grid.h"
#include "radio/view/radio_connect_mixin.h"
#include "radio/view/radio_lib_page_control_panel.h"
#include "radio/view/sliver_radio_history_list.h"
#include "radio/view/starred_stations_grid.h"
#include "settings/manager/settings_scroll_index.h"

#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

RadioLibPage::RadioLibPage(StateScope& scope, QWidget* parent) : QWidget(parent), scope_(scope) {
    PageAudioType::mark(this, AudioType::radio);
    setObjectName(u"radioLibPage"_s);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    RadioConnectMixin::registerRadioConnectHandler(this, scope_);
    view_ = scope_.watch(radioCollectionViewManagerProvider, [this] {
        // A chip's press rebuilds the panel it sits in: not while its signal runs.
        QPointer<RadioLibPage> self(this);
        // Queued, so the rebuild runs once the chip's signal has returned. Comparing the states
        // only then merges quick changes: going from stations to tags and back before the call
        // runs rebuilds nothing.
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self && self->view_.state() != self->shown_) self->rebuild();
            },
            Qt::QueuedConnection);
    });
    // The first build can run directly, as no chip exists yet. It has to follow the watch, whose
    // state it reads.
    rebuild();
}

void RadioLibPage::rebuild() {
    // Recorded before anything is built, since the queued check compares against it.
    shown_ = view_.state();
    if (body_) {
        column_->removeWidget(body_);
        // Hidden at once because deletion waits for the event loop; otherwise the old body could
        // still be seen beside the new one.
        body_->hide();
        body_->deleteLater();
    }
    controlPanel_ =
        new RadioLibPageControlPanel(shown_, [scope = &scope_](RadioCollectionView view) {
            scope->read(radioCollectionViewManagerProvider).setRadioCollectionView(view);
        });
    // The content is made anew at every switch, so whatever a view keeps only in its widget is
    // lost. Pointers from content(), controlPanel() and settingsButton() are likewise good only
    // until the next rebuild.
    switch (shown_) {
        case RadioCollectionView::stations:
            content_ = new StarredStationsGrid(scope_);
            break;
        case RadioCollectionView::tags:
            content_ = new FavoriteRadioTagsGrid(scope_);
            break;
        case RadioCollectionView::history:
            content_ = new SliverRadioHistoryList(scope_, std::nullopt, true);
            break;
        case RadioCollectionView::ignoredIcyTitles:
            content_ = new BlockedHearinyHistoryList(scope_);
            break;
    }
    settingsButton_ = new QToolButton;
    settingsButton_->setObjectName(u"radioSettingsButton"_s);
    settingsButton_->setAutoRaise(true);
    settingsButton_->setIcon(Iconz::icon(Iconz::settings()));
    settingsButton_->setIconSize(QSize(20, 20));
    settingsButton_->setToolTip(AppLocalizations::of().settings());
    connect(settingsButton_, &QToolButton::clicked, this, [scope = &scope_] {
        // The settings page opens at its radio section.
        scope->read(settingsScrollIndexProvider).set(radioSettingsIndex);
        // Pushed after the index is set, so that the settings page already finds it when it opens.
        scope->read(routingManagerProvider).push(PageIds::settings);
    });
    body_ = new DefaultPageBody(controlPanel_, content_, settingsButton_, this);
    column_->addWidget(body_, 1);
}
