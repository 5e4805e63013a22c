#pragma once

#include "common/data/audio.h"

#include <QList>
#include <QString>

// What the add-titles field of a playlist page offers: the library's titles the playlist does
// not hold yet, in library order, filtered by the typed text. Built once per change of the
// library or the playlist; the per-keystroke filter then only scans prepared lower-case keys,
// so a library of 50,000 titles filters within a frame.
class PlaylistAddAudioOptions {
public:
    PlaylistAddAudioOptions() = default;
    PlaylistAddAudioOptions(const QList<Audio>& library, const QList<Audio>& playlist);

    // Indices into candidates(): all of them for an empty text, else those whose artist, a
    // blank and title, in lower case, contain the text in lower case.
    QList<int> filter(const QString& text) const;

    const QList<Audio>& candidates() const { return candidates_; }
    // The option's text: artist, " - " and title.
    const QString& label(int index) const { return labels_.at(index); }

private:
    QList<Audio> candidates_;
    QList<QString> keys_;
    QList<QString> labels_;
};
