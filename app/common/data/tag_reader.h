#pragma once

#include "common/data/tag_record.h"

#include <QString>

// Reads tags, duration and embedded pictures of one file over TagLib: ID3v1/ID3v2 (MP3, WAV,
// AIFF), MP4, FLAC, Ogg Vorbis/Opus/FLAC/Speex, APE (also in Musepack and WavPack) and ASF.
// Everything is local to the call: safe on any thread, blocking file I/O. Files are only
// ever opened for reading. Each field comes from the first of the file's tags that holds it.
class TagReader {
public:
    // Throws TagParseException when the file cannot be parsed as a known container or has
    // no audio that TagLib can read, and std::runtime_error when it cannot be opened (also
    // when it is a symbolic link and `followLinks` is false) or is not a plain file.
    static TagRecord read(const QString& path, bool withPictures, bool followLinks = false);
};
