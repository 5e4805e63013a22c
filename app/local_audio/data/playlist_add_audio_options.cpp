#include "local_audio/data/playlist_add_audio_options.h"

#include <QSet>

using namespace Qt::StringLiterals;

PlaylistAddAudioOptions::PlaylistAddAudioOptions(const QList<Audio>& library,
                                                 const QList<Audio>& playlist) {
    // Library titles are identified by their path; a title without one (never stored) falls
    // back to the record's own equality.
    QSet<QString> heldPaths;
    QList<Audio> heldOthers;
    for (const Audio& audio : playlist) {
        if (audio.path()) heldPaths.insert(*audio.path());
        else heldOthers.append(audio);
    }
    candidates_.reserve(library.size());
    keys_.reserve(library.size());
    labels_.reserve(library.size());
    for (const Audio& audio : library) {
        if (audio.path() && heldPaths.contains(*audio.path())) continue;
        if (!heldOthers.isEmpty() && heldOthers.contains(audio)) continue;
        // Missing texts join as empty ones.
        const QString artist = audio.artist().value_or(QString());
        const QString title = audio.title().value_or(QString());
        candidates_.append(audio);
        keys_.append((artist + u' ' + title).toLower());
        labels_.append(artist + u" - "_s + title);
    }
}

QList<int> PlaylistAddAudioOptions::filter(const QString& text) const {
    QList<int> result;
    const int count = int(candidates_.size());
    if (text.isEmpty()) {
        result.reserve(count);
        for (int i = 0; i < count; ++i) result.append(i);
        return result;
    }
    const QString needle = text.toLower();
    for (int i = 0; i < count; ++i)
        if (keys_.at(i).contains(needle)) result.append(i);
    return result;
}
