/*
 * Answers each play-anywhere lookup by passing it to a service taken from the ServiceRegistry at
 * the moment of the call, so the class holds no state. Library pages go straight to a DAO. Station
 * and episode pages first check that their lookup is registered, and otherwise log a warning and
 * answer with nothing found.
 */
#include "app/play_anywhere/registry_play_anywhere_sources.h"

#include "local_audio/persistence/library_collections_dao.h"
#include "local_audio/persistence/library_query_dao.h"
#include "platform/logger.h"
#include "platform/service_registry.h"

using namespace Qt::StringLiterals;

namespace {

std::shared_ptr<LibraryQueryDao> queries() {
    return ServiceRegistry::instance().get<LibraryQueryDao>();
}

std::shared_ptr<LibraryCollectionsDao> collections() {
    return ServiceRegistry::instance().get<LibraryCollectionsDao>();
}

}  // namespace

QCoro::Task<std::optional<QList<Audio>>> RegistryPlayAnywhereSources::findPlaylist(QString name) {
    // The temporary shared pointer lives until the whole co_await expression ends, so the DAO
    // stays alive while the query is suspended.
    co_return co_await collections()->findPlaylistById(std::move(name));
}

QCoro::Task<QList<Audio>> RegistryPlayAnywhereSources::findLikedAudios() {
    co_return co_await collections()->findLikedAudios();
}

QCoro::Task<QList<Audio>> RegistryPlayAnywhereSources::findAlbum(qint64 albumId) {
    co_return co_await queries()->loadAlbum(albumId);
}

QCoro::Task<QList<Audio>> RegistryPlayAnywhereSources::findTitlesOfArtist(QString artist) {
    co_return co_await queries()->loadTitlesOfArtist(std::move(artist));
}

QCoro::Task<std::optional<Audio>> RegistryPlayAnywhereSources::findStation(QString uuid) {
    auto& registry = ServiceRegistry::instance();
    // A missing registration gives the caller the same answer as an unknown uuid; only the log
    // tells them apart.
    if (!registry.isRegistered<PlayAnywhereStationSource>()) {
        Logger::w(u"No station lookup registered; station "_s + uuid + u" is not found"_s);
        co_return std::nullopt;
    }
    co_return co_await registry.get<PlayAnywhereStationSource>()->findStation(std::move(uuid));
}

QCoro::Task<QList<Audio>> RegistryPlayAnywhereSources::findEpisodes(QString feedUrl) {
    auto& registry = ServiceRegistry::instance();
    if (!registry.isRegistered<PlayAnywhereEpisodeSource>()) {
        Logger::w(u"No episode lookup registered; feed "_s + feedUrl + u" is not found"_s);
        // An empty list stands for not found here, as findEpisodes has no optional to return.
        co_return QList<Audio>{};
    }
    co_return co_await registry.get<PlayAnywhereEpisodeSource>()->findEpisodes(std::move(feedUrl));
}
