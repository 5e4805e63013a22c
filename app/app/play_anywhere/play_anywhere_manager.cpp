/*
 * Turns a page type and id into audios and hands them to the player as a queue named by that id.
 * play runs the request: it publishes the loading state, awaits findAudios under the time-out,
 * then start, and finally sets the outcome. Each request takes a number from newestRequest_ and
 * compares it again after waiting, since another play may have run meanwhile. findAudios and start
 * leave the state alone and let their exceptions rise to play.
 */
#include "app/play_anywhere/play_anywhere_manager.h"

#include "app/play_anywhere/play_anywhere_bad_audios_exception.h"
#include "app/play_anywhere/play_audios_by_id_timeout_exception.h"
#include "app/play_anywhere/registry_play_anywhere_sources.h"
#include "extensions/format_exception.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "platform/service_registry.h"
#include "player/manager/current_audio_manager.h"
#include "player/manager/play_pause_manager.h"
#include "player/manager/queue_manager.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// Album page ids are decimal album ids; anything else is not an album.
qint64 parseAlbumId(const QString& pageId) {
    bool ok = !pageId.isEmpty();
    // The digit test refuses forms that toLongLong accepts, such as "-5" or " 5". An empty id
    // fails at the start, and a number too large for 64 bits fails in the conversion.
    for (QChar c : pageId) ok = ok && c >= u'0' && c <= u'9';
    const qint64 id = ok ? pageId.toLongLong(&ok, 10) : 0;
    if (!ok) throw FormatException((u"Invalid album id: "_s + pageId).toStdString());
    return id;
}

}  // namespace

PlayAnywhereManager::PlayAnywhereManager() {
    // A new request while another loads leaves the state as it is but changes pendingParam:
    // watchers must hear of it.
    setNotifyOnEverySet(true);
}

AsyncValue<std::optional<PlayAnywhereResult>> PlayAnywhereManager::build(Ref&) {
    return AsyncValue<std::optional<PlayAnywhereResult>>::data(std::nullopt);
}

std::shared_ptr<PlayAnywhereSources> PlayAnywhereManager::sources() const {
    auto& registry = ServiceRegistry::instance();
    if (registry.isRegistered<PlayAnywhereSources>()) return registry.get<PlayAnywhereSources>();
    return std::make_shared<RegistryPlayAnywhereSources>();
}

QCoro::Task<void> PlayAnywhereManager::play(PlayAnywhereParam param) {
    // If request 1 is waiting when request 2 arrives, newestRequest_ becomes 2, and request 1
    // finds 1 != 2 when it resumes and gives up.
    const std::uint64_t request = ++newestRequest_;
    QPointer<PlayAnywhereManager> self(this);
    Logger::i(u"Play anywhere: "_s + toDebugText(param.audioPageType) + u" "_s + param.pageId);
    // Set before the state, because watchers notified by setState read it.
    pendingParam_ = param;
    setState(AsyncValue<std::optional<PlayAnywhereResult>>::loading().withPreviousValue(state()));

    std::optional<PlayAnywhereResult> result;
    std::exception_ptr error;
    try {
        QList<Audio> audios = co_await withTimeout(findAudios(param), kPlayAnywhereTimeout,
                                                   PlayAudiosByIdTimeoutException(param.pageId));
        // self is tested first: if the manager was destroyed during the wait, newestRequest_ must
        // not be read. Leaving here keeps a replaced request from touching the player.
        if (!self || request != newestRequest_) {
            Logger::i(u"Dropped the outcome of a replaced request for "_s + param.pageId);
            co_return;
        }
        PlayAnywhereResult found(std::move(audios), param);
        // Thrown inside the try, so an empty page takes the same path as a failed lookup.
        if (found.audios().isEmpty()) throw PlayAnywhereBadAudiosException(found);
        // This wait lies outside withTimeout, so the limit covers only the search.
        co_await start(found.audios(), param.pageId);
        result = std::move(found);
    } catch (...) {
        // The error is kept rather than handled here, so that the check below also silences the
        // failure of a replaced request.
        error = std::current_exception();
    }
    // start may have suspended too. A replaced request must leave pendingParam_ alone, as it now
    // belongs to the newer one.
    if (!self || request != newestRequest_) co_return;

    pendingParam_.reset();
    if (error) {
        setState(
            AsyncValue<std::optional<PlayAnywhereResult>>::error(error).withPreviousValue(state()));
        reportFailure(error, {});
    } else {
        setState(AsyncValue<std::optional<PlayAnywhereResult>>::data(std::move(result)));
    }
}

QCoro::Task<QList<Audio>> PlayAnywhereManager::findAudios(PlayAnywhereParam param) {
    // The local pointer keeps the sources alive across the waits, which matters when sources() has
    // just made an object that nobody else holds.
    auto lookup = sources();
    switch (param.audioPageType) {
        case AudioPageType::playlist:
            // A playlist that is not found becomes an empty list, which play reports just like a
            // playlist without audios.
            co_return (co_await lookup->findPlaylist(param.pageId)).value_or(QList<Audio>{});
        case AudioPageType::likedAudio:
            co_return co_await lookup->findLikedAudios();
        case AudioPageType::album: {
            // A malformed id throws before any album lookup starts.
            const qint64 albumId = parseAlbumId(param.pageId);
            co_return co_await lookup->findAlbum(albumId);
        }
        case AudioPageType::artist:
            co_return co_await lookup->findTitlesOfArtist(param.pageId);
        case AudioPageType::radio: {
            auto station = co_await lookup->findStation(param.pageId);
            co_return station ? QList<Audio>{*station} : QList<Audio>{};
        }
        case AudioPageType::podcast:
            co_return co_await lookup->findEpisodes(param.pageId);
        case AudioPageType::allTitlesView:
        case AudioPageType::none:
            break;
    }
    // Page types without a lookup give an empty list, so play ends in the bad-audios error.
    co_return QList<Audio>{};
}

// For the page that is already the queue this only toggles between pause and resume, and the
// audios just found go unused.
QCoro::Task<void> PlayAnywhereManager::start(QList<Audio> audios, QString pageId) {
    StateScope& scope = ref().scope();
    auto& playPause = scope.read(playPauseManagerProvider);
    // A stop empties the queue without telling the queue's mirror: with no current audio the
    // page's audios start again.
    if (scope.read(queueManagerProvider).state().name() == pageId &&
        scope.read(currentAudioManagerProvider).state()) {
        if (playPause.state()) {
            Logger::i(u"Play anywhere: pausing "_s + pageId);
            co_await playPause.pause();
        } else {
            Logger::i(u"Play anywhere: resuming "_s + pageId);
            co_await playPause.resume();
        }
        co_return;
    }
    Logger::i(u"Play anywhere: starting "_s + QString::number(audios.size()) + u" audios as "_s +
              pageId);
    // The page id becomes the queue's name, which the test above compares on the next request for
    // the same page.
    co_await playPause.play(std::move(audios), std::move(pageId));
}
