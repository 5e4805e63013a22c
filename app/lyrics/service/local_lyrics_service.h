#pragma once

#include "lyrics/data/lyrics_and_art_result.h"

#include <QString>

#include <optional>
#include <stdexcept>

// A side-car lyrics file that cannot be read as UTF-8 text.
class LyricsFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The lyrics a title carries with it: embedded in its tags, else in a side-car ".lrc" file
// next to it. Holds no state; reads the file synchronously, so callers on the UI thread
// run it on a worker.
class LocalLyricsService {
public:
    // Lyrics are a few KiB; a larger side-car file, or one that is no plain file (a link, a
    // pipe, a device), is taken as no lyrics.
    static constexpr qint64 maxSideCarBytes = 4 * 1024 * 1024;

    virtual ~LocalLyricsService() = default;

    // Throws LyricsFileException for a side-car file that cannot be read or is not UTF-8.
    virtual LyricsAndArtResult parseLocalLyrics(std::optional<QString> path,
                                                std::optional<QString> embedded) const;

    // Embedded plain text as scraped from a lyrics site: the text between the first two
    // separators, with the first section label moved to a paragraph of its own.
    static QString cleanPlainLyrics(const QString& text);
    // "/music/a/song.flac" -> "/music/a/song.lrc".
    static QString sideCarPath(const QString& audioPath);
};
