/*
 * Chooses one widget for the titles tab from the state of the titles and the library. The checks
 * run in order: progress, error, empty, list. Loading comes first, so titles known from before are
 * not shown during a reload. The choice is made once, so a change of state needs another call to
 * `create`.
 */
#include "local_audio/view/titles_view.h"

#include "common/navigation/page_ids.h"
#include "common/view/controls/error_body.h"
#include "common/view/controls/no_search_result_page.h"
#include "common/view/frame/sliver_fill_remaining_progress.h"
#include "common/view/tiles/sliver_local_audio_tile_list.h"
#include "local_audio/persistence/library_query_dao.h"
#include "local_audio/view/library_navigation.h"
#include "local_audio/view/library_title_rows.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"

#include <QPointer>

using namespace Qt::StringLiterals;

QWidget* TitlesView::create(StateScope& scope, const AsyncValue<QList<qint64>>& titles,
                            bool libraryLoading, QWidget* parent) {
    const QList<qint64>* value = titles.valueOrNull();
    if (libraryLoading || titles.isLoading() || (!value && !titles.hasError())) {
        auto* progress = new SliverFillRemainingProgress(parent);
        progress->setObjectName(u"titlesProgress"_s);
        return progress;
    }
    if (titles.hasError())
        return new ErrorBody(scope.services(), titles.error(), {}, {}, false, parent);
    // `value` is not null here: without a value and without an error the first check has returned,
    // and the second has taken the errors.
    if (value->isEmpty()) return new NoSearchResultPage(QString(), nullptr, parent);
    // The album link needs the list as its context, but its callback is made before the list
    // exists. The shared pointer is filled in below, and the `QPointer` inside turns null once the
    // list is destroyed.
    auto context = std::make_shared<QPointer<QWidget>>();
    auto* list = new SliverLocalAudioTileList(
        scope,
        SliverLocalAudioTileList::Params{
            .rows =
                std::make_shared<LibraryTitleRows>(*value, scope.services().get<LibraryQueryDao>()),
            .pageId = PageIds::localAudio,
            .audioPageType = AudioPageType::allTitlesView,
            .onSubTitleTap =
                [scope = &scope](const QString& artist) {
                    LibraryNavigation::openArtist(*scope, artist);
                },
            .onAlbumTap =
                [scope = &scope, context](const Audio& audio) {
                    LibraryNavigation::openAlbumOf(*scope, audio.album(), audio.artist(), *context);
                },
            .playWholeList = true,
        },
        parent);
    *context = list;
    list->setObjectName(u"titlesList"_s);
    return list;
}
