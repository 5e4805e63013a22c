#pragma once

#include "common/data/audio_filter.h"

#include <QHashFunctions>
#include <QString>

// The key of the titles of one artist: the artist and the sort order, album by default.
struct ArtistTitlesKey {
    QString artist;
    AudioFilter filter = AudioFilter::album;

    ArtistTitlesKey(QString artistName,
                    AudioFilter order = AudioFilter::album)  // NOLINT: from a name
        : artist(std::move(artistName)), filter(order) {}

    bool operator==(const ArtistTitlesKey&) const = default;
    // "Abba, AudioFilter.album"
    QString toString() const;
};

inline size_t qHash(const ArtistTitlesKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.artist, int(key.filter));
}
