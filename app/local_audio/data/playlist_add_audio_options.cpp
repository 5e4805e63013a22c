/*
 * Offers the library titles that a playlist does not hold yet and narrows them by typed text. The
 * costly part, lower-cased search keys and display rows, is prepared once per library and can be
 * shared by several instances. Each instance keeps just the library indices it offers and their
 * rows, two lists that run in parallel.
 */
#include "local_audio/data/playlist_add_audio_options.h"

#include <QSet>

using namespace Qt::StringLiterals;

std::shared_ptr<const PlaylistAddAudioOptions::Library> PlaylistAddAudioOptions::prepare(
    const QList<Audio>& library) {
    auto prepared = std::make_shared<Library>();
    prepared->audios = library;
    prepared->keys.reserve(library.size());
    prepared->rows.reserve(library.size());
    for (const Audio& audio : library) {
        // Missing texts join as empty ones.
        const QString artist = audio.artist().value_or(QString());
        const QString title = audio.title().value_or(QString());
        // Artist and title form one key, so "abba dan" finds "Dancing Queen" by Abba. The keys and
        // rows must stay index for index with the audios.
        prepared->keys.append((artist + u' ' + title).toLower());
        prepared->rows.append(AutoCompleteOption{artist + u" - "_s + title, {}, false});
    }
    return prepared;
}

PlaylistAddAudioOptions::PlaylistAddAudioOptions(std::shared_ptr<const Library> library,
                                                 const QList<Audio>& playlist)
    : library_(std::move(library)) {
    if (!library_) return;
    // Library titles are identified by their path; a title without one (never stored) falls
    // back to the record's own equality.
    QSet<QString> heldPaths;
    QList<Audio> heldOthers;
    for (const Audio& audio : playlist) {
        if (audio.path())
            heldPaths.insert(*audio.path());
        else
            heldOthers.append(audio);
    }
    const QList<Audio>& audios = library_->audios;
    offered_.reserve(audios.size());
    offeredRows_.reserve(audios.size());
    for (int i = 0; i < audios.size(); ++i) {
        const Audio& audio = audios.at(i);
        if (audio.path() && heldPaths.contains(*audio.path())) continue;
        // Reached by titles with a path as well, but the linear search costs nothing unless the
        // playlist holds a title without one.
        if (!heldOthers.isEmpty() && heldOthers.contains(audio)) continue;
        offered_.append(i);
        offeredRows_.append(library_->rows.at(i));
    }
}

// The results are positions among the offered titles, not library indices: if the library's title
// 0 is already held, position 0 stands for library title 1.
QList<int> PlaylistAddAudioOptions::filter(const QString& text) const {
    QList<int> result;
    const int count = size();
    if (text.isEmpty()) {
        result.reserve(count);
        for (int i = 0; i < count; ++i) result.append(i);
        return result;
    }
    const QString needle = text.toLower();
    for (int i = 0; i < count; ++i)
        if (library_->keys.at(offered_.at(i)).contains(needle)) result.append(i);
    return result;
}

// `shown` must not be null; it receives the position behind each returned row, so a picked row can
// be traced back to its title.
QList<AutoCompleteOption> PlaylistAddAudioOptions::rows(const QString& text,
                                                        QList<int>* shown) const {
    *shown = filter(text);
    if (text.isEmpty()) return offeredRows_;
    QList<AutoCompleteOption> result;
    result.reserve(shown->size());
    for (int index : *shown) result.append(offeredRows_.at(index));
    return result;
}
