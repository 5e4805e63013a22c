#pragma once

#include "common/data/audio.h"
#include "custom_content/data/playlist_entry.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Reading and writing M3U and PLS files. The parsers are pure (bytes and the playlist's
// folder in, entries out); only resolve touches the file system.
struct PlaylistFiles {
    // Files larger than this are refused unread.
    static constexpr qint64 maxFileBytes = 64 * 1024 * 1024;

    // What a file says of itself besides its entries.
    struct Header {
        // The list's own name ("#PLAYLIST:"): a file name cannot carry every name.
        std::optional<QString> name{};
        // The list is a pinned album (`pinnedAlbumDirective`), not a playlist.
        bool pinnedAlbum = false;
    };
    // "#EXTM3U", the header's lines, then two lines per local audio (its duration in whole
    // seconds, -1 when unknown; "artist - title", or whichever of them there is); other types
    // are left out, and so is an audio without path and URL or whose link holds a line break.
    static QByteArray writeM3u(const QList<Audio>& audios, const Header& header);
    static QByteArray writeM3u(const QList<Audio>& audios);
    // The header of an M3U file; a name longer than `maxNameChars` or holding control
    // characters is not taken.
    static Header m3uHeader(const QByteArray& bytes);
    static constexpr qsizetype maxNameChars = 1000;
    // The line that marks a pinned album.
    static constexpr auto pinnedAlbumDirective = u"#EXT-X-TAVELUNE-PINNED-ALBUM";

    // UTF-16 after its byte-order mark (either order), else strict UTF-8, else Windows-1252
    // (what Windows programs write); a leading BOM is dropped.
    static QString decode(const QByteArray& bytes);
    // With or without "#EXTM3U": lines beginning with "#" are directives or comments, every
    // other line is a location, titled by the "#EXTINF:" before it. Links are resolved
    // against `folder`.
    static QList<PlaylistEntry> parseM3u(const QByteArray& bytes, const QString& folder);
    // "FileN=" keys up to "NumberOfEntries", or all of them when the count is missing.
    static QList<PlaylistEntry> parsePls(const QByteArray& bytes, const QString& folder);
    // The title after "#EXTINF:": what follows the first comma after the duration and its
    // attributes; "Unknown" when there is none.
    static QString m3uTitle(const QString& info);
    // A stream URL as it is; a file: URL or a path made absolute; none for an empty link.
    static std::optional<PlaylistEntry> entryOf(const QString& link, const QString& folder,
                                                std::optional<QString> title);

    // Whether the path names a playlist file we read (.m3u, .m3u8, .pls in any case).
    static bool isPlaylistFile(const QString& path);
    // The playlist's name: the file name without its playlist extension.
    static QString playlistName(const QString& fileName);

    // What one file gave: the audios found and the links of the entries that were not.
    struct Loaded {
        QList<Audio> audios;
        QStringList missing;
        Header header{};
    };
    // Blocking: reads, parses and resolves one file. Streams become radio records, local
    // entries that are regular playable files are read with their tags, others are missing.
    // Throws CustomContentException when the file itself cannot be read or holds no entry.
    static Loaded load(const QString& path);
    static Loaded resolve(const QList<PlaylistEntry>& entries);

    // A file name made from `name` + `extension`, safe in one folder: separators, control
    // and characters common file systems refuse become "_", no leading ".", and a name
    // already in `taken` (compared without case) gets " (2)", " (3)", ... Adds it to `taken`.
    static QString uniqueFileName(const QString& name, const QString& extension,
                                  QSet<QString>& taken);
};
