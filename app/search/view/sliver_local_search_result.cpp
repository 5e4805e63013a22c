#include "search/view/sliver_local_search_result.h"

#include "common/view/controls/no_search_result_page.h"
#include "common/view/frame/default_page_body.h"
#include "common/view/frame/sliver_fill_remaining_progress.h"
#include "common/view/tiles/sliver_local_audio_tile_list.h"
#include "l10n/app_localizations.h"
#include "local_audio/manager/local_audio_manager.h"
#include "local_audio/service/local_audio_service.h"
#include "local_audio/view/albums_view.h"
#include "local_audio/view/library_navigation.h"
#include "local_audio/view/round_cell_grid.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "search/service/search_sources.h"
#include "search/view/search_title_rows.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SliverLocalSearchResult::SliverLocalSearchResult(StateScope& scope, QWidget* parent)
    : QWidget(parent), scope_(scope) {
    setObjectName(u"localSearchResult"_s);
    // Its lists and grids scroll themselves and take the whole height.
    DefaultPageBody::setScrollsItself(this);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    // The library load decides between the ring and the results; without a library service
    // (nothing to load) there is no ring.
    if (scope.services().isRegistered<LocalAudioService>()) {
        QPointer<SliverLocalSearchResult> self(this);
        auto watch = std::make_shared<Watch<LocalAudioManager>>(
            scope.watch(localAudioManagerProvider, [self] {
                if (self && self->last_) self->setSearchState(*self->last_);
            }));
        libraryWatch_ = watch;
    }
}

SliverLocalSearchResult::~SliverLocalSearchResult() = default;

bool SliverLocalSearchResult::libraryLoading() const {
    if (!libraryWatch_) return false;
    return std::static_pointer_cast<Watch<LocalAudioManager>>(libraryWatch_)->state().isLoading();
}

void SliverLocalSearchResult::show(QWidget* widget, Shown shown) {
    if (content_) {
        // Out of the layout now: until it is deleted it would keep half the height.
        column_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    content_ = widget;
    shown_ = shown;
    column_->addWidget(widget, 1);
}

void SliverLocalSearchResult::setSearchState(const SearchState& s) {
    last_ = s;
    if (libraryLoading()) {
        if (shown_ != Shown::progress || !content_)
            show(new SliverFillRemainingProgress, Shown::progress);
        return;
    }
    if (!s.searchQuery || s.searchQuery->isEmpty()) {
        if (shown_ != Shown::search || !content_)
            show(new NoSearchResultPage(AppLocalizations::of().search()), Shown::search);
        shownResult_.reset();
        return;
    }
    const auto result = s.shownLocalResult();
    if (!result && (s.isLoading || s.localSearchResult)) {
        // An older answer is not shown, nor "no results" before the answer says so. A title
        // list is only hidden: the answer most likely fills it again.
        if (auto* titles = qobject_cast<SliverLocalAudioTileList*>(content_.data())) {
            titles->hide();
            shown_ = Shown::waiting;
        } else if (shown_ != Shown::waiting || !content_) {
            show(new QWidget, Shown::waiting);
        }
        shownResult_.reset();
        return;
    }
    if (shown_ == Shown::results && content_ && shownType_ == s.searchType &&
        shownResult_ == result)
        return;
    shownType_ = s.searchType;
    shownResult_ = result;
    const LocalSearchResult empty;
    const LocalSearchResult& r = result ? *result : empty;
    QWidget* view = nullptr;
    switch (s.searchType) {
        case SearchType::localArtist:
            view = RoundCellViews::artists(scope_, r.artists);
            break;
        case SearchType::localAlbum:
            view = AlbumsView::create(scope_, r.albums);
            break;
        case SearchType::localGenreName:
            view = RoundCellViews::genres(scope_, r.genres);
            break;
        case SearchType::localPlaylists:
            view = RoundCellViews::playlists(scope_, r.playlists);
            break;
        default: {
            if (r.titleIds.isEmpty()) {
                view = new NoSearchResultPage();
                break;
            }
            // Only the rows in sight are read.
            auto rows =
                std::make_shared<SearchTitleRows>(r.titleIds, SearchSources::in(scope_.services()));
            // Titles again: the list takes the new rows (from the top), instead of a new list
            // built, laid out and styled for every answer while typing.
            if (auto* titles = qobject_cast<SliverLocalAudioTileList*>(content_.data())) {
                titles->setRows(std::move(rows));
                titles->show();
                shown_ = Shown::results;
                return;
            }
            SliverLocalAudioTileList::Params params;
            params.rows = std::move(rows);
            params.pageId = u"searchPageId"_s;
            params.audioPageType = AudioPageType::allTitlesView;
            params.onSubTitleTap = [scope = &scope_](const QString& artist) {
                LibraryNavigation::openArtist(*scope, artist);
            };
            auto context = std::make_shared<QPointer<QWidget>>();
            params.onAlbumTap = [context, scope = &scope_](const Audio& audio) {
                LibraryNavigation::openAlbumOf(*scope, audio.album(), audio.artist(), *context);
            };
            auto* list = new SliverLocalAudioTileList(scope_, std::move(params));
            *context = list;
            view = list;
            break;
        }
    }
    show(view, Shown::results);
}
