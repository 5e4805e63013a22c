#pragma once

#include "common/data/tag_record.h"

#include <QString>

// Reads tags, duration and embedded pictures of one file over TagLib: ID3v1/ID3v2 (MP3, WAV,
// AIFF), MP4, FLAC, Ogg Vorbis/Opus/FLAC/Speex, APE (also in Musepack and WavPack) and ASF.
// Everything is local to the call: safe on any thread, blocking file I/O.
class TagReader {
public:
    // Throws TagParseException when the file cannot be parsed as a known container, and
    // std::runtime_error when it cannot be read at all.
    static TagRecord read(const QString& path, bool withPictures);
};
