/*
 * Turns dropped paths into titles in one blocking pass, with readAsync() running the same pass on
 * a worker. Problems go into the result rather than to the caller as exceptions of type
 * AudioCreationException.
 */
#include "local_audio/service/playlist_drop_reader.h"

#include "common/data/audio_creation_exception.h"

#include <QtConcurrent/QtConcurrentRun>

PlaylistDropResult PlaylistDropReader::read(const QStringList& paths) {
    PlaylistDropResult result;
    // Filled apart from the result, so that a drop abandoned halfway returns no list instead of a
    // partial one.
    QList<Audio> audios;
    audios.reserve(paths.size());
    AudioLocalOptions options;
    options.onParseError = [&result](const QString& path) {
        result.lastReport = PlaylistDropResult::Report{path, false};
    };
    options.onError = [&result](const QString& path) {
        result.lastReport = PlaylistDropResult::Report{path, true};
    };
    for (const QString& path : paths) {
        try {
            audios.append(Audio::local(path, options));
        } catch (const AudioCreationException&) {
            // Missing, not a regular file, or not playable: the whole drop is abandoned, and
            // this file is the one named.
            result.lastReport = PlaylistDropResult::Report{path, true};
            return result;
        }
    }
    result.audios = std::move(audios);
    return result;
}

QFuture<PlaylistDropResult> PlaylistDropReader::readAsync(QStringList paths) {
    // The closure owns the paths, since the caller's list may be gone when the worker starts.
    return QtConcurrent::run([paths = std::move(paths)] { return read(paths); });
}
