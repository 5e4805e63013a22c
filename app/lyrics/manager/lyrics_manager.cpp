/*
 * Looks up lyrics in two stages: the title's own on a worker thread, then the online service if
 * nothing was found and the request allows it. An error in the first stage ends the lookup, so the
 * online service is not asked.
 */
#include "lyrics/manager/lyrics_manager.h"

#include "lyrics/service/local_lyrics_service.h"
#include "lyrics/service/online_lyrics_service.h"
#include "platform/service_registry.h"

#include <QUnhandledException>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

QCoro::Task<std::optional<LyricsAndArtResult>> LyricsManager::build(Ref&) {
    // Copies: the manager may be gone when the worker and the request answer.
    const LyricsAndArtParam param = param_;
    const std::optional<Audio> audio = param.audio;
    auto local = ServiceRegistry::instance().get<LocalLyricsService>();
    std::optional<QString> path = audio ? audio->path() : std::nullopt;
    std::optional<QString> embedded = audio ? audio->lyrics() : std::nullopt;
    // The side-car file is read on a worker: the UI never waits on the disk.
    auto read = [local, path, embedded]() { return local->parseLocalLyrics(path, embedded); };
    auto reading = QtConcurrent::run(read);
    LyricsAndArtResult found;
    try {
        found = co_await reading;
    } catch (const QUnhandledException& wrapped) {
        // Qt wraps an exception of a foreign type thrown on the worker; unwrapping it lets a
        // `LyricsFileException` reach the caller under its own type.
        if (wrapped.exception()) std::rethrow_exception(wrapped.exception());
        throw;
    }
    // A result whose text is empty counts as nothing found and goes on.
    if (found.hasLines() || found.hasText()) co_return found;
    if (!param.fetchOnline) co_return std::nullopt;

    auto online = ServiceRegistry::instance().get<OnlineLyricsService>();
    std::optional<qint64> durationMs;
    if (audio && audio->durationMs()) durationMs = qint64(*audio->durationMs());
    const std::optional<QString> album = audio ? audio->album() : std::nullopt;
    // The request's artist, and below its title, win over the audio's own. With neither, the
    // artist stays absent but the title becomes an empty string.
    const std::optional<QString> artist = param.artist ? param.artist
                                          : audio      ? audio->artist()
                                                       : std::nullopt;
    QString title = param.title.value_or(audio ? audio->title().value_or(QString()) : QString());
    auto answer = online->fetchOnlineLyrics(album, artist, durationMs, std::move(title));
    co_return co_await answer;
}
