/*
 * Sends the library views to other pages. Every page goes through push() to the routing manager,
 * either with a builder for its widget or with an empty one when the id alone names it. The search
 * methods first hand the wanted settings to the search port and then open the search page, without
 * waiting for the settings to be applied. The ports are looked up at each call, and a missing one
 * is logged instead of failing.
 */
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

namespace {

// The port the shell registered in the scope's registry, or null.
template <typename Port>
std::shared_ptr<Port> registeredPort(StateScope& scope) {
    ServiceRegistry& services = scope.services();
    return services.find<Port>();
}

}  // namespace

void LibraryNavigation::push(StateScope& scope, const QString& pageId, Builder builder) {
    scope.read(routingManagerProvider).push(pageId, std::move(builder));
}

void LibraryNavigation::openAlbum(StateScope& scope, qint64 albumId) {
    // The id in decimal is the page id: album 42 is pushed as "42". The builder may run after this
    // call, so it holds the scope by pointer, and the scope must outlive it.
    push(scope, QString::number(albumId),
         [scope = &scope, albumId] { return new AlbumPage(*scope, albumId); });
}

void LibraryNavigation::openArtist(StateScope& scope, const QString& artist) {
    push(scope, artist, [scope = &scope, artist] { return new ArtistPage(*scope, artist); });
}

void LibraryNavigation::openGenre(StateScope& scope, const QString& genre) {
    push(scope, genre, [scope = &scope, genre] { return new GenrePage(*scope, genre); });
}

void LibraryNavigation::openPlaylist(StateScope& scope, const QString& name) {
    // The playlist page is the side panel's entry of that playlist.
    push(scope, name, {});
}

void LibraryNavigation::openPage(StateScope& scope, const QString& pageId) {
    push(scope, pageId, {});
}

void LibraryNavigation::openAlbumOf(StateScope& scope, const std::optional<QString>& album,
                                    const std::optional<QString>& artist, QWidget* context) {
    // The context may be destroyed during the lookup; the guard then turns null.
    QPointer<QWidget> guard(context);
    // The lookup needs both names, so a missing or empty one is answered without a query.
    if (!album || album->isEmpty() || !artist || artist->isEmpty()) {
        if (guard) BuildContextX::toast(guard, AppLocalizations::of().nothingFound());
        return;
    }
    // The names are copied into the coroutine's parameters, since the caller's references may be
    // gone when the query returns.
    detachLogged(
        [](StateScope* scope, QString album, QString artist,
           QPointer<QWidget> guard) -> QCoro::Task<void> {
            auto id =
                co_await scope->services().get<LibraryQueryDao>()->findAlbumIdForArtistAndAlbum(
                    album, artist);
            // A vanished context also cancels the opening, so the user isn't taken to a page after
            // leaving the view that asked. A null context therefore opens nothing.
            if (!guard) co_return;
            if (!id) {
                BuildContextX::toast(guard, AppLocalizations::of().nothingFound());
                co_return;
            }
            openAlbum(*scope, *id);
        }(&scope, *album, *artist, guard),
        u"LibraryNavigation"_s);
}

void LibraryNavigation::playAnywhere(StateScope& scope, const PlayAnywhereParam& param) {
    if (auto port = registeredPort<PlayAnywherePort>(scope))
        port->play(param.audioPageType, param.pageId);
    else
        Logger::w(u"No play-anywhere handler for "_s + param.pageId, u"LibraryNavigation"_s);
}

namespace {

// Wraps the lookup for the search methods, so that each logs a missing port in the same way;
// callers must still test for null.
std::shared_ptr<SearchPort> librarySearchPort(StateScope& scope) {
    auto port = registeredPort<SearchPort>(scope);
    if (!port) Logger::w(u"No search to prepare"_s, u"LibraryNavigation"_s);
    return port;
}

}  // namespace

void LibraryNavigation::searchLibrary(StateScope& scope, SearchType searchType) {
    // Only type and audio type are named here, and the page opens below even without a port.
    if (auto port = librarySearchPort(scope)) {
        detachLogged(port->apply({.audioType = AudioType::local, .searchType = searchType}),
                     u"LibraryNavigation"_s);
    }
    openPage(scope, PageIds::search);
}

void LibraryNavigation::searchLibraryTitlesUnlessLocal(StateScope& scope) {
    // The port is tested before it is asked for its audio type. When that is already local,
    // nothing is applied and the page just opens.
    if (auto port = librarySearchPort(scope); port && port->audioType() != AudioType::local) {
        detachLogged(port->apply({.audioType = AudioType::local,
                                  .searchType = SearchType::localTitle,
                                  .query = std::optional<QString>()}),
                     u"LibraryNavigation"_s);
    }
    openPage(scope, PageIds::search);
}

void LibraryNavigation::searchStationsOfGenre(StateScope& scope, const QString& genre) {
    if (auto port = librarySearchPort(scope)) {
        // The genre is lowered before it becomes the tag: "Rock" is searched as "rock".
        detachLogged(port->apply({.audioType = AudioType::radio,
                                  .searchType = SearchType::radioTag,
                                  .tag = RadioTagRecord{genre.toLower(), 1}}),
                     u"LibraryNavigation"_s);
    }
    openPage(scope, PageIds::search);
}
