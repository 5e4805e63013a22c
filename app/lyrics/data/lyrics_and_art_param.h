#pragma once

#include "common/data/audio.h"
#include "platform/state/family_key.h"

#include <QString>

#include <optional>

// A lyrics request: the audio, a title and an artist that replace its own (a station's
// announced title), and whether the online service may be asked.
struct LyricsAndArtParam {
    std::optional<Audio> audio{};
    std::optional<QString> title{};
    std::optional<QString> artist{};
    bool fetchOnline = false;

    bool operator==(const LyricsAndArtParam& other) const {
        return audio == other.audio && title == other.title && artist == other.artist &&
               fetchOnline == other.fetchOnline;
    }
    // Audio has no hash: the key uses its identity key, which agrees with its equality.
    FamilyKey key() const;
    QString toString() const;
    // The id of the request's retry countdown: the audio's path, else its URL, else its
    // uuid, then the title and the artist, so that each title retries its own lookup.
    QString retryId() const;
};
