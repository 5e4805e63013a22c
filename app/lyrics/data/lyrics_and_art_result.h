#pragma once

#include "lyrics/data/lrc_line.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

// Lyrics found for a title: synced lines, or plain text, or both for an online answer
// (its text as received). No service fills the image address yet.
struct LyricsAndArtResult {
    std::optional<QString> lyrics{};
    std::optional<QList<LrcLine>> lrc{};
    std::optional<QString> artUrl{};

    bool hasLines() const { return lrc && !lrc->isEmpty(); }
    bool hasText() const { return lyrics && !lyrics->isEmpty(); }

    bool operator==(const LyricsAndArtResult& other) const {
        return lyrics == other.lyrics && lrc == other.lrc;
    }
};
