#include "local_audio/view/library_navigation.h"

#include "common/navigation/page_ids.h"
#include "common/navigation/play_anywhere_port.h"
#include "common/navigation/routing_manager.h"
#include "common/navigation/search_port.h"
#include "common/view/build_context_x.h"
#include "l10n/app_localizations.h"
#include "local_audio/persistence/library_query_dao.h"
#include "local_audio/view/album_page.h"
#include "local_audio/view/artist_page.h"
#include "local_audio/view/genre_page.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"

#include <QPointer>

using namespace Qt::StringLiterals;

void LibraryNavigation::push(const QString& pageId, Builder builder) {
    StateScope::root().read(routingManagerProvider).push(pageId, std::move(builder));
}

void LibraryNavigation::openAlbum(qint64 albumId) {
    push(QString::number(albumId), [albumId] { return new AlbumPage(albumId); });
}

void LibraryNavigation::openArtist(const QString& artist) {
    push(artist, [artist] { return new ArtistPage(artist); });
}

void LibraryNavigation::openGenre(const QString& genre) {
    push(genre, [genre] { return new GenrePage(genre); });
}

void LibraryNavigation::openPlaylist(const QString& name) {
    // The playlist page is the side panel's entry of that playlist.
    push(name, {});
}

void LibraryNavigation::openPage(const QString& pageId) {
    push(pageId, {});
}

void LibraryNavigation::openAlbumOf(const std::optional<QString>& album,
                                    const std::optional<QString>& artist, QWidget* context) {
    QPointer<QWidget> guard(context);
    if (!album || album->isEmpty() || !artist || artist->isEmpty()) {
        if (guard) BuildContextX::toast(guard, AppLocalizations::of().nothingFound());
        return;
    }
    detachLogged(
        [](QString album, QString artist, QPointer<QWidget> guard) -> QCoro::Task<void> {
            auto id = co_await ServiceRegistry::instance()
                          .get<LibraryQueryDao>()
                          ->findAlbumIdForArtistAndAlbum(album, artist);
            if (!guard) co_return;
            if (!id) {
                BuildContextX::toast(guard, AppLocalizations::of().nothingFound());
                co_return;
            }
            openAlbum(*id);
        }(*album, *artist, guard),
        u"LibraryNavigation"_s);
}

void LibraryNavigation::playAnywhere(const PlayAnywhereParam& param) {
    if (auto port = PlayAnywherePort::find())
        port->play(param.audioPageType, param.pageId);
    else
        Logger::w(u"No play-anywhere handler for "_s + param.pageId, u"LibraryNavigation"_s);
}

namespace {

std::shared_ptr<SearchPort> librarySearchPort() {
    auto port = SearchPort::find();
    if (!port) Logger::w(u"No search to prepare"_s, u"LibraryNavigation"_s);
    return port;
}

}  // namespace

void LibraryNavigation::searchLibrary(SearchType searchType) {
    if (auto port = librarySearchPort()) {
        port->setAudioType(AudioType::local);
        port->setSearchType(searchType);
        detachLogged(port->search(false, false), u"LibraryNavigation"_s);
    }
    openPage(PageIds::search);
}

void LibraryNavigation::searchLibraryTitlesUnlessLocal() {
    if (auto port = librarySearchPort(); port && port->audioType() != AudioType::local) {
        port->setAudioType(AudioType::local);
        port->setSearchType(SearchType::localTitle);
        port->setSearchQuery(std::nullopt);
        detachLogged(port->search(false, false), u"LibraryNavigation"_s);
    }
    openPage(PageIds::search);
}

void LibraryNavigation::searchStationsOfGenre(const QString& genre) {
    if (auto port = librarySearchPort()) {
        // The tag first: the audio type does not reset it, and the search reads all three.
        port->setTag(RadioTagRecord{genre.toLower(), 1});
        port->setAudioType(AudioType::radio);
        port->setSearchType(SearchType::radioTag);
        detachLogged(port->search(false, false), u"LibraryNavigation"_s);
    }
    openPage(PageIds::search);
}
