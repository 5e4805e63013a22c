/*
 * Turns playlist bytes into entries and entries into audios, and writes M3U text in the other
 * direction. load checks and reads a file, hands its bytes to parsePls or parseM3u by extension,
 * and passes the entries to resolve, which opens the local ones and collects the links that
 * failed. Both parsers take their text from decode and playlistLines and their links through
 * entryOf, so encodings, blank lines and relative paths behave alike in both formats. Nothing is
 * remembered between calls: uniqueFileName keeps its record of used names in a set that the caller
 * owns.
 */
#include "custom_content/service/playlist_files.h"

#include "custom_content/data/custom_content_exception.h"
#include "custom_content/data/custom_content_file_exception.h"
#include "custom_content/service/text_decoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString playlistOneLine(const std::optional<QString>& text) {
    QString line = text.value_or(QString());
    // The pair goes first, so that a Windows line break becomes one space: "a\r\nb" gives "a b",
    // where replacing the single characters first would give two.
    line.replace(u"\r\n"_s, u" "_s);
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

bool playlistHasLineBreak(const QString& text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

// Lines come back trimmed and without blank ones, so callers can test the first character for "#"
// even where the line was indented, and need no check for empty lines.
QStringList playlistLines(const QString& text) {
    static const QRegularExpression breaks(u"\r\n|\r|\n"_s);
    QStringList lines;
    for (const QString& raw : text.split(breaks)) {
        const QString line = raw.trimmed();
        if (!line.isEmpty()) lines.append(line);
    }
    return lines;
}

// No path holds these: a line with one is noise, not a location.
bool playlistHasControl(const QString& line) {
    return std::any_of(line.begin(), line.end(),
                       [](QChar c) { return c.unicode() < 0x20 && c != u'\t'; });
}

// A drive path ("C:\Music\x.mp3", "/C:/Music" from a file: URL) with "/" separators: the
// part after the drive, else none.
std::optional<QString> playlistAfterDrive(const QString& path) {
    // The slash after the colon is required: "C:/Music/x.mp3" leaves "Music/x.mp3", while
    // "C:x.mp3" does not match. Backslashes must be turned into slashes before this is called.
    static const QRegularExpression drive(u"^/?[A-Za-z]:/"_s);
    const auto match = drive.match(path);
    if (!match.hasMatch()) return std::nullopt;
    return path.mid(match.capturedEnd());
}

// Where a Windows path may point on this machine: with "/" as separator, and, for a drive or
// network path, its trailing parts below the playlist's folder (a library copied elsewhere).
QStringList playlistWindowsCandidates(const QString& path, const QString& folder) {
    QString slashed = path;
    slashed.replace(u'\\', u'/');
    const std::optional<QString> afterDrive = playlistAfterDrive(slashed);
    // Tested on the path as it was given, so only a leading double backslash makes a network path;
    // "//host/x" does not count as one.
    const bool network = path.startsWith(u"\\\\"_s);
    if (!afterDrive && !network) {
        // Without a backslash there is no second reading to offer. Otherwise "Rock\a.mp3" beside a
        // playlist in /music gives the single candidate "/music/Rock/a.mp3".
        if (slashed == path) return {};
        return {QDir::cleanPath(QDir::isRelativePath(slashed) ? QDir(folder).filePath(slashed)
                                                              : slashed)};
    }
    QStringList parts = (afterDrive ? *afterDrive : slashed).split(u'/', Qt::SkipEmptyParts);
    // A network path's first part is the host.
    if (network && !parts.isEmpty()) parts.removeFirst();
    QStringList candidates;
    // The longest trailing parts first; a few suffice, and each costs a look at the disk.
    constexpr qsizetype maxTries = 8;
    // For "C:\Music\Rock\a.mp3" and the folder /home/u this gives /home/u/Music/Rock/a.mp3,
    // /home/u/Rock/a.mp3 and /home/u/a.mp3, in that order. The order matters, because resolve
    // takes the first one that exists.
    for (qsizetype i = 0; i < parts.size() && candidates.size() < maxTries; ++i)
        candidates.append(QDir::cleanPath(QDir(folder).filePath(parts.mid(i).join(u'/'))));
    return candidates;
}

bool playlistUnsafeChar(char16_t c) {
    return c < 0x20 || c == 0x7F || c == u'/' || c == u'\\' || c == u':' || c == u'*' ||
           c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|';
}

}  // namespace

QByteArray PlaylistFiles::writeM3u(const QList<Audio>& audios, const Header& header) {
    QString out = u"#EXTM3U\n"_s;
    if (header.name) out += u"#PLAYLIST:"_s + playlistOneLine(header.name) + u'\n';
    if (header.pinnedAlbum) out += QString::fromUtf16(pinnedAlbumDirective) + u'\n';
    for (const Audio& audio : audios) {
        if (audio.audioType() != AudioType::local) continue;
        // The URL wins over the path when an audio has both.
        const QString link = audio.url() ? *audio.url() : audio.path().value_or(QString());
        // Either would shift the lines that follow when the file is read back.
        if (link.isEmpty() || playlistHasLineBreak(link)) continue;
        const std::optional<double> ms = audio.durationMs();
        // 1500 ms is written as 2 and 400 ms as 0; a missing, zero or negative duration becomes
        // -1.
        const qint64 seconds = ms && *ms > 0 ? qRound64(*ms / 1000.0) : -1;
        const QString artist = playlistOneLine(audio.artist()).trimmed();
        QString title = playlistOneLine(audio.title()).trimmed();
        // With neither title nor artist the file name stands in, up to its last dot: "/m/a.b.mp3"
        // gives "a.b".
        if (title.isEmpty() && artist.isEmpty()) title = QFileInfo(link).completeBaseName();
        const QString info =
            artist.isEmpty() ? title : (title.isEmpty() ? artist : artist + u" - "_s + title);
        out += u"#EXTINF:"_s + QString::number(seconds) + u", "_s + info + u'\n' + link + u'\n';
    }
    return out.toUtf8();
}

QByteArray PlaylistFiles::writeM3u(const QList<Audio>& audios) {
    return writeM3u(audios, Header());
}

PlaylistFiles::Header PlaylistFiles::m3uHeader(const QByteArray& bytes) {
    Header header;
    const QString marker = QString::fromUtf16(pinnedAlbumDirective);
    // Looks at every directive in the file, not just the first lines, and works apart from
    // parseM3u, which skips these lines.
    for (const QString& line : playlistLines(decode(bytes))) {
        if (!line.startsWith(u'#')) continue;
        if (line == marker) {
            header.pinnedAlbum = true;
        } else if (line.startsWith(u"#PLAYLIST:"_s) && !header.name) {
            // 10 is the length of "#PLAYLIST:". The first acceptable name wins; an empty, overlong
            // or control-holding one is passed over, and a later line may still supply the name.
            const QString name = line.mid(10).trimmed();
            if (!name.isEmpty() && name.size() <= maxNameChars && !playlistHasControl(name))
                header.name = name;
        }
    }
    return header;
}

QString PlaylistFiles::decode(const QByteArray& bytes) {
    // UTF-16 by its byte-order mark (an editor's "Unicode" save is little-endian).
    for (const auto& [mark, encoding] :
         {std::pair{QByteArrayView("\xff\xfe"), QStringConverter::Utf16LE},
          std::pair{QByteArrayView("\xfe\xff"), QStringConverter::Utf16BE}}) {
        if (!bytes.startsWith(mark)) continue;
        QStringDecoder utf16(encoding, QStringDecoder::Flag::Stateless);
        return utf16.decode(QByteArrayView(bytes).sliced(2));
    }
    // Stateless also makes a sequence cut off at the end of the bytes count as an error, instead
    // of being held back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode returns a lazy object, and storing it as a QString is what runs the decoder; hasError
    // means something only after this line.
    QString text = utf8.decode(bytes);
    // One invalid sequence makes the whole text be read again as Windows-1252: a lone byte 0xE9 is
    // an error in UTF-8 and becomes "é" here.
    if (utf8.hasError()) text = TextDecoding::windows1252(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

QString PlaylistFiles::m3uTitle(const QString& info) {
    // The duration, then attributes ('tvg-name="A, B"'), then the title after the first comma
    // outside quotes: the title itself may hold commas.
    static const QRegularExpression duration(u"^\\s*-?\\d+(?:\\.\\d+)?"_s);
    const auto match = duration.match(info);
    const qsizetype afterDuration = match.hasMatch() ? match.capturedEnd() : 0;
    qsizetype comma = -1;
    bool quoted = false;
    // For '-1 tvg-name="A, B",C, D' the scan starts after "-1", passes the comma inside the quotes
    // and stops at the next one, giving "C, D". A quote that is never closed hides the commas
    // after it, and the title is then everything after the duration.
    for (qsizetype i = afterDuration; i < info.size() && comma < 0; ++i) {
        if (info.at(i) == u'"')
            quoted = !quoted;
        else if (info.at(i) == u',' && !quoted)
            comma = i;
    }
    QString title;
    if (comma >= 0)
        title = info.mid(comma + 1).trimmed();
    else if (match.hasMatch())
        // Without a comma the title follows a leading duration.
        title = info.mid(afterDuration).trimmed();
    return title.isEmpty() ? u"Unknown"_s : title;
}

std::optional<PlaylistEntry> PlaylistFiles::entryOf(const QString& link, const QString& folder,
                                                    std::optional<QString> title) {
    if (link.isEmpty()) return std::nullopt;
    if (link.startsWith(u"http://"_s, Qt::CaseInsensitive) ||
        link.startsWith(u"https://"_s, Qt::CaseInsensitive))
        return PlaylistEntry{link, true, std::move(title)};
    QString path = link;
    if (link.startsWith(u"file:"_s, Qt::CaseInsensitive)) {
        QUrl url(link);
        // "file://localhost/x" is this machine's /x, not a network share named localhost.
        if (url.host().compare(u"localhost"_s, Qt::CaseInsensitive) == 0) url.setHost(QString());
        path = url.toLocalFile();
    }
    if (path.isEmpty()) return std::nullopt;
    // Must see the path before it is made absolute: where drive letters mean nothing, "C:\x.mp3"
    // counts as relative, and with the folder put in front its drive would no longer be
    // recognised.
    QStringList alternatives = playlistWindowsCandidates(path, folder);
    if (QDir::isRelativePath(path)) path = QDir(folder).filePath(path);
    path = QDir::cleanPath(path);
    // resolve tries the main path first, so a candidate equal to it would only be looked up twice.
    alternatives.removeAll(path);
    return PlaylistEntry{path, false, std::move(title), std::move(alternatives)};
}

QList<PlaylistEntry> PlaylistFiles::parseM3u(const QByteArray& bytes, const QString& folder) {
    QList<PlaylistEntry> entries;
    // Carries a title from its "#EXTINF:" line to the next location. Other directives in between
    // leave it alone, and a second "#EXTINF:" replaces it.
    std::optional<QString> openTitle;
    for (const QString& line : playlistLines(decode(bytes))) {
        // "#EXTM3U", "#EXTINF:", "#EXTVLCOPT:", "#EXTGRP:", "#PLAYLIST:", comments: no location.
        if (line.startsWith(u'#')) {
            if (line.startsWith(u"#EXTINF:"_s)) openTitle = m3uTitle(line.mid(8));
            continue;
        }
        if (playlistHasControl(line)) continue;
        if (auto entry = entryOf(line, folder, openTitle)) entries.append(*entry);
        // Cleared after each location, even one that gave no entry, so that a following line
        // without its own "#EXTINF:" does not inherit the title.
        openTitle.reset();
    }
    return entries;
}

QList<PlaylistEntry> PlaylistFiles::parsePls(const QByteArray& bytes, const QString& folder) {
    static const QRegularExpression key(u"^(file|title)(\\d+)$"_s,
                                        QRegularExpression::CaseInsensitiveOption);
    std::optional<qint64> count;
    bool countSeen = false;
    // Keyed by number, so entries come out in numeric order (File2 before File10) wherever their
    // lines stand, and a title may come before its file.
    QMap<qint64, QString> files;
    QMap<qint64, QString> titles;
    for (const QString& line : playlistLines(decode(bytes))) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) continue;
        const QString name = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (name.compare(u"NumberOfEntries"_s, Qt::CaseInsensitive) == 0) {
            // Only the first count line is considered; if its value is not a number, the list is
            // treated as having no count, even if a readable one follows.
            if (!countSeen) {
                countSeen = true;
                bool ok = false;
                const qint64 n = value.toLongLong(&ok);
                if (ok) count = n;
            }
            continue;
        }
        const auto match = key.match(name);
        if (!match.hasMatch()) continue;
        bool ok = false;
        const qint64 index = match.captured(2).toLongLong(&ok);
        // The pattern admits any run of digits, so a number too large for 64 bits ends up here and
        // its line is skipped.
        if (!ok) continue;
        auto& target =
            match.captured(1).compare(u"file"_s, Qt::CaseInsensitive) == 0 ? files : titles;
        // Of duplicate keys the first one is kept.
        if (!target.contains(index)) target.insert(index, value);
    }
    QList<PlaylistEntry> entries;
    // Only the File keys present count, whatever the file claims; without a count, all of them.
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // With NumberOfEntries=2 and File1 to File3, the third is left out; File0 is ignored in
        // either case, and a count of zero leaves nothing.
        if (it.key() < 1 || (count && it.key() > *count)) continue;
        const std::optional<QString> title =
            titles.contains(it.key()) ? std::optional(titles.value(it.key())) : std::nullopt;
        if (auto entry = entryOf(it.value(), folder, title)) entries.append(*entry);
    }
    return entries;
}

bool PlaylistFiles::isPlaylistFile(const QString& path) {
    return path.endsWith(u".m3u"_s, Qt::CaseInsensitive) ||
           path.endsWith(u".m3u8"_s, Qt::CaseInsensitive) ||
           path.endsWith(u".pls"_s, Qt::CaseInsensitive);
}

QString PlaylistFiles::playlistName(const QString& fileName) {
    if (!isPlaylistFile(fileName)) return fileName;
    // Cuts at the last dot only: "mix.live.m3u8" becomes "mix.live". A file called just ".m3u"
    // would have no name left, so it keeps the whole one.
    const QString name = fileName.left(fileName.lastIndexOf(u'.'));
    return name.isEmpty() ? fileName : name;
}

PlaylistFiles::Loaded PlaylistFiles::resolve(const QList<PlaylistEntry>& entries) {
    Loaded loaded;
    for (const PlaylistEntry& entry : entries) {
        // A stream is recorded without being contacted, so a dead address still counts as an audio
        // and not as missing.
        if (entry.remote) {
            loaded.audios.append(Audio(AudioData{.url = entry.link,
                                                 .audioType = AudioType::radio,
                                                 .description = entry.link,
                                                 .title = entry.title}));
            continue;
        }
        QString path = entry.link;
        // The alternatives are looked at only when the main path does not exist. If none of them
        // exists either, the main path stays and fails below, so the link reported as missing is
        // the entry's own.
        if (!entry.alternatives.isEmpty() && !QFileInfo::exists(path)) {
            for (const QString& other : entry.alternatives) {
                if (!QFileInfo::exists(other)) continue;
                path = other;
                break;
            }
        }
        // Audio::local opens only regular playable files (a FIFO or a device would block the
        // read) and throws for the rest: a second check here would only add a stat per entry.
        try {
            loaded.audios.append(Audio::local(path));
        } catch (const std::exception&) {
            // Missing, not a regular file, not playable, or unreadable.
            loaded.missing.append(entry.link);
        }
    }
    return loaded;
}

PlaylistFiles::Loaded PlaylistFiles::load(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        throw CustomContentFileException(CustomContentFileException::Kind::noLongerExists);
    // Comes before the open, because opening a FIFO for reading would wait for a writer.
    if (!info.isFile())
        throw CustomContentFileException(CustomContentFileException::Kind::notARegularFile);
    if (info.size() > maxFileBytes)
        throw CustomContentFileException(CustomContentFileException::Kind::tooLarge);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw CustomContentException(file.errorString());
    // Asks for one byte more than allowed, so a file that grew after the size check is noticed
    // without reading all of it.
    const QByteArray bytes = file.read(maxFileBytes + 1);
    if (bytes.size() > maxFileBytes)
        throw CustomContentFileException(CustomContentFileException::Kind::tooLarge);
    const QString folder = info.absolutePath();
    const bool pls = path.endsWith(u".pls"_s, Qt::CaseInsensitive);
    const QList<PlaylistEntry> entries = pls ? parsePls(bytes, folder) : parseM3u(bytes, folder);
    // Concerns only a file that names nothing. One whose entries all fail to open returns
    // normally, with every link in missing.
    if (entries.isEmpty())
        throw CustomContentFileException(CustomContentFileException::Kind::noPlaylistEntry);
    Loaded loaded = resolve(entries);
    if (!pls) loaded.header = m3uHeader(bytes);
    return loaded;
}

QString PlaylistFiles::uniqueFileName(const QString& name, const QString& extension,
                                      QSet<QString>& taken) {
    QString base;
    // Each refused character is replaced one for one, so "AC/DC: Live" becomes "AC_DC_ Live".
    for (const QChar ch : name) base += playlistUnsafeChar(ch.unicode()) ? QChar(u'_') : ch;
    if (base.startsWith(u'.')) base[0] = u'_';
    // File names are limited to 255 bytes: room for the number and the extension.
    base.truncate(200);
    while (base.toUtf8().size() > 200) base.chop(1);
    if (base.isEmpty()) base = u"_"_s;
    QString candidate = base + extension;
    // Names are compared in lower case: after "Mix.m3u", "mix.m3u" becomes "mix (2).m3u". Entries
    // the caller puts into the set beforehand must be in lower case too, or they are not
    // recognised. Long names that became equal by shortening are told apart here as well.
    for (int n = 2; taken.contains(candidate.toLower()); ++n)
        candidate = base + u" ("_s + QString::number(n) + u')' + extension;
    taken.insert(candidate.toLower());
    return candidate;
}
