/*
 * Shows one playlist as a stack of two layers: a progress view, and a body built once, the first
 * time the library is not loading. Two watches drive it. The load watch picks the layer; the
 * titles watch refreshes audios_, which the list, the control panel and the header then take over.
 * Reorders and file drops go the other way, as a PlaylistChange handed to the playlist IDs
 * manager. A reorder also moves the row in audios_ at once, whereas dropped titles appear only
 * when the titles watch reports them.
 */
#include "local_audio/view/playlist_page.h"

#include "common/navigation/page_audio_type.h"
#include "common/navigation/page_ids.h"
#include "common/navigation/routing_manager.h"
#include "common/navigation/search_port.h"
#include "common/view/build_context_x.h"
#include "common/view/cards/audio_page_header.h"
#include "common/view/cards/genre_bar.h"
#include "common/view/controls/progress.h"
#include "common/view/controls/search_button.h"
#include "common/view/frame/adaptive_multi_layout_body.h"
#include "common/view/frame/header_bar.h"
#include "common/view/tiles/sliver_local_audio_tile_list.h"
#include "l10n/app_localizations.h"
#include "local_audio/data/list_reorder.h"
#include "local_audio/manager/playlist_ids_manager.h"
#include "local_audio/view/failed_imports_snack_bar.h"
#include "local_audio/view/library_navigation.h"
#include "local_audio/view/playlist_add_audio_auto_complete_or_shrink.h"
#include "local_audio/view/playlist_control_panel.h"
#include "local_audio/view/playlist_header_image.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/manager/queue_manager.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <qcoro/qcorofuture.h>

using namespace Qt::StringLiterals;

namespace {

const QString kPlaylistPageTag = u"PlaylistPage"_s;

// Starts the change and returns without waiting. The task runs detached under the page's log tag,
// so the caller gets no result to act on.
void applyPlaylistPageChange(StateScope& scope, PlaylistChange change) {
    detachLogged(scope.read(playlistIDsManagerProvider).createOrChangePlaylist(std::move(change)),
                 kPlaylistPageTag);
}

// The local paths of a drop, in drop order.
QStringList droppedPaths(const QMimeData* data) {
    // URLs that are not local files are skipped, so a web link dropped together with one file
    // gives one path. An empty list tells the drag handlers that there is nothing here to take.
    QStringList paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    return paths;
}

}  // namespace

PlaylistPage::PlaylistPage(StateScope& scope, QString playlist, QWidget* parent)
    : QWidget(parent), scope_(scope), playlist_(std::move(playlist)) {
    PageAudioType::mark(this, AudioType::local);
    setObjectName(u"playlistPage"_s);
    setAcceptDrops(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* title = new QLabel(playlist_, this);
    // A QLabel guesses the format by default, and a playlist named like "<b>x</b>" would be drawn
    // as markup without this.
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(u"pageTitle"_s);
    auto* search = new SearchButton(
        [scope = &scope] {
            // The library's titles, searched with what is typed on the search page.
            ServiceRegistry& services = scope->services();
            // The port is optional: without one the search page still opens, only with no search
            // type applied from here.
            if (auto port = services.find<SearchPort>()) {
                detachLogged(port->apply({.audioType = AudioType::local,
                                          .searchType = SearchType::localTitle}),
                             kPlaylistPageTag);
            }
            scope->read(routingManagerProvider).push(PageIds::search);
        },
        false, this);
    search->setContentsMargins(5, 0, 5, 0);
    column->addWidget(new HeaderBar(scope_, title, {search}, true, true, this));

    stack_ = new QStackedWidget(this);
    progress_ = new QWidget(stack_);
    auto* centre = new QVBoxLayout(progress_);
    centre->addWidget(new Progress(progress_), 0, Qt::AlignCenter);
    stack_->addWidget(progress_);
    column->addWidget(stack_, 1);

    // Watched before the first onLoadChanged(), because that call may build the body, and building
    // ends by reading titles_.
    titles_ = scope.watch(playlistManagerProvider(playlist_), [this] { onTitlesChanged(); });
    load_ = scope.watch(localAudioManagerProvider, [this] { onLoadChanged(); });
    // Picks the first layer from the state as it is now, so a library that has already loaded
    // shows its body without waiting for another change.
    onLoadChanged();
}

PlaylistPage::~PlaylistPage() = default;

bool PlaylistPage::showsProgress() const {
    return stack_->currentWidget() == progress_;
}

// Both fields exist once the body is built, one in each layout's holder. The answer can therefore
// change when the page is resized and should not be kept; it is null until the body is there.
PlaylistAddAudioAutoCompleteOrShrink* PlaylistPage::addTitles() const {
    if (!layoutBody_) return nullptr;
    return layoutBody_->isSideBySide() ? addWide_ : addNarrow_;
}

void PlaylistPage::onLoadChanged() {
    if (load_.state().isLoading()) {
        stack_->setCurrentWidget(progress_);
        return;
    }
    // A later reload shows the progress layer again but keeps the body, so the widgets behind
    // list() and controlPanel() stay the same ones.
    if (!body_) buildBody();
    stack_->setCurrentWidget(body_);
}

void PlaylistPage::buildBody() {
    auto* headerHolder = new QWidget;
    headerColumn_ = new QVBoxLayout(headerHolder);
    headerColumn_->setContentsMargins(0, 0, 0, 0);

    controlPanel_ = new PlaylistControlPanel(scope_, playlist_, audios_);

    // The list's callbacks go through this guarded pointer wherever they need the page itself;
    // those that only navigate capture the scope alone.
    QPointer<PlaylistPage> self(this);
    list_ = new SliverLocalAudioTileList(
        scope_, SliverLocalAudioTileList::Params{
                    .audios = audios_,
                    .pageId = playlist_,
                    .audioPageType = AudioPageType::playlist,
                    .onSubTitleTap =
                        [scope = &scope_](const QString& artist) {
                            LibraryNavigation::openArtist(*scope, artist);
                        },
                    .onAlbumTap =
                        [scope = &scope_, self](const Audio& audio) {
                            // A title without an album id gives no album page to open, so the tap
                            // is answered with a toast.
                            if (audio.albumDbId()) {
                                LibraryNavigation::openAlbum(*scope, *audio.albumDbId());
                            } else if (self) {
                                BuildContextX::toast(self, AppLocalizations::of().nothingFound());
                            }
                        },
                    .playWholeList = true,
                    .onMove =
                        [self](int oldIndex, int newIndex) {
                            if (self) self->reorder(oldIndex, newIndex);
                        },
                });
    list_->setObjectName(u"playlistTitles"_s);

    // Beside the list under the control panel when wide; between panel and list, with margins,
    // when narrow.
    addWide_ = new PlaylistAddAudioAutoCompleteOrShrink(scope_, playlist_);
    auto* narrowHolder = new QWidget;
    auto* narrowRow = new QHBoxLayout(narrowHolder);
    narrowRow->setContentsMargins(40, 0, 40, 0);
    addNarrow_ = new PlaylistAddAudioAutoCompleteOrShrink(scope_, playlist_, narrowHolder);
    narrowRow->addWidget(addNarrow_, 0, Qt::AlignHCenter);
    auto* wideHolder = new QWidget;
    auto* wideColumn = new QVBoxLayout(wideHolder);
    wideColumn->setContentsMargins(0, 20, 0, 0);
    wideColumn->addWidget(addWide_, 0, Qt::AlignHCenter);

    layoutBody_ =
        new AdaptiveMultiLayoutBody(headerHolder, controlPanel_, list_, wideHolder, narrowHolder);
    // Must be set before onTitlesChanged(), which returns early while body_ is null. That call
    // then fills the list and the panel and makes the first header.
    body_ = layoutBody_;
    stack_->addWidget(body_);
    onTitlesChanged();
}

void PlaylistPage::onTitlesChanged() {
    // Two things can be missing: the state's value, which gives a null pointer, and the list
    // inside that value. Both checks are needed before the double dereference.
    const auto* value = titles_.state().valueOrNull();
    // No playlist of that name counts as an empty one.
    audios_ = value && *value ? **value : QList<Audio>{};
    // Before the body exists only audios_ is kept; buildBody() starts from it and calls this
    // method again at its end.
    if (!body_) return;
    list_->setAudios(audios_);
    controlPanel_->setAudios(audios_);
    rebuildHeader();
}

void PlaylistPage::rebuildHeader() {
    // Deletion waits for the event loop, so a rebuild set off from one of the header's own
    // handlers does not destroy the widget under that handler. Hiding it first takes it out of the
    // layout, otherwise the old and the new header would stand below each other until then.
    if (header_) {
        header_->hide();
        header_->deleteLater();
    }
    const auto& l10n = AppLocalizations::of();
    AudioPageHeader::Params params;
    params.title = playlist_;
    params.image = new PlaylistHeaderImage(playlist_);
    params.label = l10n.playlist();
    params.subTitle = l10n.titleCount(audios_.size());
    params.description = new GenreBar(audios_, [scope = &scope_](const QString& genre) {
        LibraryNavigation::openGenre(*scope, genre);
    });
    auto* header = new AudioPageHeader(std::move(params));
    header->setObjectName(u"playlistPageHeader"_s);
    header_ = header;
    headerColumn_->addWidget(header_);
}

QCoro::Task<PlaylistDropResult> PlaylistPage::dropFiles(QStringList paths) {
    // What is needed after the wait is copied before it, since the page may be closed while the
    // files are read. The titles are then still added; only the snack bar needs the page and is
    // left out.
    QPointer<PlaylistPage> self(this);
    StateScope* scope = &scope_;
    const QString playlist = playlist_;
    auto reading = PlaylistDropReader::readAsync(std::move(paths));
    PlaylistDropResult result = co_await std::move(reading);
    // An abandoned drop says that nothing was added, and which file is the reason.
    std::optional<QString> message;
    if (!result.audios) message = AppLocalizations::of().dropAddedNothing();
    // A report can also come with titles that were read; message is then empty and the snack bar
    // gets the failed files alone.
    if (self && result.lastReport)
        FailedImportsSnackBar::showIfNotBlocked(*scope, self, {result.lastReport->path},
                                                result.lastReport->failedToImport, message);
    // No list means the drop was abandoned, an empty one that it held nothing to add. Neither
    // reaches the playlist.
    if (!result.audios || result.audios->isEmpty()) co_return result;
    PlaylistChange change;
    change.id = playlist;
    change.audios = *result.audios;
    change.action = PlaylistAction::addTo;
    auto adding = scope->read(playlistIDsManagerProvider).createOrChangePlaylist(std::move(change));
    // Waited for, so that the caller's task completes only after the change has run, not merely
    // after the files were read.
    co_await std::move(adding);
    co_return result;
}

void PlaylistPage::reorder(int oldIndex, int newIndex) {
    // The queue follows when it is this playlist as shown.
    const Queue& queue = scope_.read(queueManagerProvider).state();
    // The name alone is not enough: a queue of this name in another order would have other titles
    // at these indices. The comparison has to come before audios_ is moved below, because the
    // queue still has the old order.
    if (queue.name() == playlist_ && queue.audios() == audios_)
        detachLogged(scope_.read(queueManagerProvider).moveAudioInQueue(oldIndex, newIndex),
                     kPlaylistPageTag);
    // Shown moved at once; the reload after the change draws the stored order.
    if (auto moved = ListReorder::reordered(audios_, oldIndex, newIndex)) {
        audios_ = *moved;
        if (list_) list_->setAudios(audios_);
    }
    PlaylistChange change;
    change.id = playlist_;
    // A move is described by its two indices, so the list of titles stays empty. The indices are
    // passed on as received, here as well as to the queue and to ListReorder, so all three must
    // count positions in the same way.
    change.audios = QList<Audio>{};
    change.action = PlaylistAction::moveWithin;
    change.oldIndex = oldIndex;
    change.newIndex = newIndex;
    applyPlaylistPageChange(scope_, std::move(change));
}

// Qt sends the move and drop events only to a widget that accepted the drag on entry, so a drag
// without local files ends here.
void PlaylistPage::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedPaths(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void PlaylistPage::dragMoveEvent(QDragMoveEvent* event) {
    if (!droppedPaths(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void PlaylistPage::dropEvent(QDropEvent* event) {
    const QStringList paths = droppedPaths(event->mimeData());
    if (paths.isEmpty()) return;
    event->acceptProposedAction();
    // The wrapper drops the result to give a task of void. The task is handed in as a parameter
    // because a parameter lives in the coroutine's frame, while a capture would go with the
    // temporary lambda at the end of this statement.
    detachLogged(
        [](QCoro::Task<PlaylistDropResult> dropping) -> QCoro::Task<void> {
            co_await std::move(dropping);
        }(dropFiles(paths)),
        kPlaylistPageTag);
}
