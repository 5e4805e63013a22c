/*
 * Builds one page of library titles as a column: a header bar on top, then a body that joins the
 * page header, a play control and a stack of three views. The stack holds the progress view, the
 * no-result view and the tile list. Only setAudios picks which of them shows, and body() reads the
 * answer back from the stack, so no separate state has to be kept in step. A press on the search
 * button opens the search page first and then turns the search to local titles.
 */
#include "common/view/tiles/local_audio_page.h"

#include "common/navigation/page_ids.h"
#include "common/navigation/routing_manager.h"
#include "common/navigation/search_port.h"
#include "common/view/cards/audio_page_header.h"
#include "common/view/cards/avatar_play_button.h"
#include "common/view/controls/no_search_result_page.h"
#include "common/view/controls/progress.h"
#include "common/view/controls/search_button.h"
#include "common/view/frame/adaptive_multi_layout_body.h"
#include "common/view/frame/header_bar.h"
#include "common/view/tiles/sliver_local_audio_tile_list.h"
#include "common/view/widget_x.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "platform/state/state_scope.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

LocalAudioPage::LocalAudioPage(StateScope& scope, Params params, QWidget* parent)
    : QWidget(parent), scope_(scope), params_(std::move(params)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* title = WidgetX::plainLabel(params_.title.value_or(QString()));
    auto* search = new SearchButton([this] { onSearchPressed(); });
    column->addWidget(new HeaderBar(scope, title, {search}));

    AudioPageHeader::Params header;
    header.title = params_.title.value_or(AppLocalizations::of().album());
    header.image = params_.image;
    header.label = params_.label;
    header.subTitle = params_.subTitle;
    header.description = params_.description;
    header.onLabelTap = params_.onLabelTap;
    // On the liked titles the header's subtitle gets no tap handler, even when the caller gave
    // one; the rows below still receive it.
    if (params_.audioPageType != AudioPageType::likedAudio)
        header.onSubTitleTap = params_.onSubTitleTap;

    QWidget* controls = params_.controlPanel
                            ? params_.controlPanel
                            : new AvatarPlayButton(scope, params_.pageId, params_.audioPageType, {},
                                                   params_.environment);

    stack_ = new QStackedWidget;
    auto* progress = new Progress;
    loading_ = new QWidget;
    auto* centre = new QVBoxLayout(loading_);
    centre->addWidget(progress, 0, Qt::AlignCenter);
    empty_ = new NoSearchResultPage(params_.noSearchResultMessage);
    SliverLocalAudioTileList::Params listParams;
    listParams.pageId = params_.pageId;
    listParams.audioPageType = params_.audioPageType;
    listParams.onSubTitleTap = params_.onSubTitleTap;
    // A tap on a row then queues all the titles and starts at that row, instead of queuing the
    // tapped title alone.
    listParams.playWholeList = true;
    listParams.environment = params_.environment;
    list_ = new SliverLocalAudioTileList(scope, std::move(listParams));
    stack_->addWidget(loading_);
    stack_->addWidget(empty_);
    stack_->addWidget(list_);

    column->addWidget(
        new AdaptiveMultiLayoutBody(new AudioPageHeader(std::move(header)), controls, stack_), 1);
    // This has to come last, because it switches between the three stack pages made above.
    setAudios(params_.audios);
}

// An absent list means still loading, an empty one means loaded with nothing to show. Only a
// non-empty list is handed to list_, so its rows match params_.audios only while body() gives
// Body::list.
void LocalAudioPage::setAudios(std::optional<QList<Audio>> audios) {
    params_.audios = audios;
    if (!audios) {
        stack_->setCurrentWidget(loading_);
    } else if (audios->isEmpty()) {
        stack_->setCurrentWidget(empty_);
    } else {
        list_->setAudios(*audios);
        stack_->setCurrentWidget(list_);
    }
}

LocalAudioPage::Body LocalAudioPage::body() const {
    if (stack_->currentWidget() == loading_) return Body::loading;
    if (stack_->currentWidget() == empty_) return Body::empty;
    return Body::list;
}

void LocalAudioPage::onSearchPressed() {
    // When the push throws, the error is logged and the search is still set up below.
    try {
        scope_.read(routingManagerProvider).push(PageIds::search);
    } catch (const std::exception& e) {
        Logger::e(e, u"LocalAudioPage"_s);
    }
    // A search page left on another source opens on the library's titles, with no query.
    if (auto search = SearchPort::find(scope_.services());
        search && search->audioType() != AudioType::local) {
        detachLogged(
            search->apply({.audioType = AudioType::local, .query = std::optional<QString>()}),
            u"LocalAudioPage"_s);
    }
}
