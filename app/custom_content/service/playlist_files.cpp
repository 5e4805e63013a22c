#include "custom_content/service/playlist_files.h"

#include "custom_content/data/custom_content_exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

QString playlistOneLine(const std::optional<QString>& text) {
    QString line = text.value_or(QString());
    line.replace(u"\r\n"_s, u" "_s);
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

bool playlistHasLineBreak(const QString& text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

QStringList playlistLines(const QString& text) {
    static const QRegularExpression breaks(u"\r\n|\r|\n"_s);
    QStringList lines;
    for (const QString& raw : text.split(breaks)) {
        const QString line = raw.trimmed();
        if (!line.isEmpty()) lines.append(line);
    }
    return lines;
}

bool playlistUnsafeChar(char16_t c) {
    return c < 0x20 || c == 0x7F || c == u'/' || c == u'\\' || c == u':' || c == u'*' ||
           c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|';
}

}  // namespace

QByteArray PlaylistFiles::writeM3u(const QList<Audio>& audios) {
    QString out = u"#EXTM3U\n"_s;
    for (const Audio& audio : audios) {
        if (audio.audioType() != AudioType::local) continue;
        const QString link = audio.url() ? *audio.url() : audio.path().value_or(QString());
        // Either would shift the lines that follow when the file is read back.
        if (link.isEmpty() || playlistHasLineBreak(link)) continue;
        out += u"#EXTINF:-1, "_s + playlistOneLine(audio.artist()) + u" - "_s +
               playlistOneLine(audio.title()) + u'\n' + link + u'\n';
    }
    return out.toUtf8();
}

QString PlaylistFiles::decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) text = QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

QString PlaylistFiles::m3uTitle(const QString& info) {
    const qsizetype comma = info.lastIndexOf(u',');
    QString title;
    if (comma >= 0) {
        title = info.mid(comma + 1).trimmed();
    } else {
        // Without a comma the title follows a leading duration.
        static const QRegularExpression duration(u"^-?\\d+"_s);
        const auto match = duration.match(info);
        if (match.hasMatch()) title = info.mid(match.capturedEnd()).trimmed();
    }
    return title.isEmpty() ? u"Unknown"_s : title;
}

std::optional<PlaylistEntry> PlaylistFiles::entryOf(const QString& link, const QString& folder,
                                                    std::optional<QString> title) {
    if (link.isEmpty()) return std::nullopt;
    if (link.startsWith(u"http://"_s, Qt::CaseInsensitive) ||
        link.startsWith(u"https://"_s, Qt::CaseInsensitive))
        return PlaylistEntry{link, true, std::move(title)};
    QString path = link;
    if (link.startsWith(u"file:"_s, Qt::CaseInsensitive)) path = QUrl(link).toLocalFile();
    if (path.isEmpty()) return std::nullopt;
    if (QDir::isRelativePath(path)) path = QDir(folder).filePath(path);
    return PlaylistEntry{QDir::cleanPath(path), false, std::move(title)};
}

QList<PlaylistEntry> PlaylistFiles::parseM3u(const QByteArray& bytes, const QString& folder) {
    const QStringList lines = playlistLines(decode(bytes));
    QList<PlaylistEntry> entries;
    if (lines.isEmpty() || !lines.first().startsWith(u"#EXTM3U"_s)) return entries;
    std::optional<QString> openTitle;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (openTitle) {
            if (auto entry = entryOf(line, folder, openTitle)) entries.append(*entry);
            openTitle.reset();
        } else if (line.startsWith(u"#EXTINF:"_s)) {
            openTitle = m3uTitle(line.mid(8));
        }
    }
    return entries;
}

QList<PlaylistEntry> PlaylistFiles::parsePls(const QByteArray& bytes, const QString& folder) {
    static const QRegularExpression key(u"^(file|title)(\\d+)$"_s,
                                        QRegularExpression::CaseInsensitiveOption);
    std::optional<qint64> count;
    QMap<qint64, QString> files;
    QMap<qint64, QString> titles;
    for (const QString& line : playlistLines(decode(bytes))) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) continue;
        const QString name = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (name.compare(u"NumberOfEntries"_s, Qt::CaseInsensitive) == 0) {
            if (!count) {
                bool ok = false;
                const qint64 n = value.toLongLong(&ok);
                count = ok ? n : 0;
            }
            continue;
        }
        const auto match = key.match(name);
        if (!match.hasMatch()) continue;
        bool ok = false;
        const qint64 index = match.captured(2).toLongLong(&ok);
        if (!ok) continue;
        auto& target = match.captured(1).compare(u"file"_s, Qt::CaseInsensitive) == 0 ? files : titles;
        if (!target.contains(index)) target.insert(index, value);
    }
    QList<PlaylistEntry> entries;
    if (!count) return entries;
    // Only the File keys present count, whatever the file claims.
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (it.key() < 1 || it.key() > *count) continue;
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

QList<Audio> PlaylistFiles::resolve(const QList<PlaylistEntry>& entries) {
    QList<Audio> audios;
    for (const PlaylistEntry& entry : entries) {
        if (entry.remote) {
            audios.append(Audio(AudioData{.url = entry.link,
                                          .audioType = AudioType::radio,
                                          .description = entry.link,
                                          .title = entry.title}));
            continue;
        }
        // Audio::local opens only regular playable files (a FIFO or a device would block the
        // read) and throws for the rest: a second check here would only add a stat per entry.
        try {
            audios.append(Audio::local(entry.link));
        } catch (const std::exception&) {
            // Missing, not a regular file, not playable, or unreadable: the entry is left out.
        }
    }
    return audios;
}

QList<Audio> PlaylistFiles::load(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) throw CustomContentException(u"The file no longer exists"_s);
    if (!info.isFile()) throw CustomContentException(u"Not a regular file"_s);
    if (info.size() > maxFileBytes) throw CustomContentException(u"The file is too large"_s);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw CustomContentException(file.errorString());
    const QByteArray bytes = file.read(maxFileBytes + 1);
    if (bytes.size() > maxFileBytes) throw CustomContentException(u"The file is too large"_s);
    const QString folder = info.absolutePath();
    const bool pls = path.endsWith(u".pls"_s, Qt::CaseInsensitive);
    return resolve(pls ? parsePls(bytes, folder) : parseM3u(bytes, folder));
}

QString PlaylistFiles::uniqueFileName(const QString& name, const QString& extension,
                                      QSet<QString>& taken) {
    QString base;
    for (const QChar ch : name) base += playlistUnsafeChar(ch.unicode()) ? QChar(u'_') : ch;
    if (base.startsWith(u'.')) base[0] = u'_';
    // File names are limited to 255 bytes: room for the number and the extension.
    base.truncate(200);
    while (base.toUtf8().size() > 200) base.chop(1);
    if (base.isEmpty()) base = u"_"_s;
    QString candidate = base + extension;
    for (int n = 2; taken.contains(candidate.toLower()); ++n)
        candidate = base + u" ("_s + QString::number(n) + u')' + extension;
    taken.insert(candidate.toLower());
    return candidate;
}
