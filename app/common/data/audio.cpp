/*
 * Represents one playable item, be it a local file, a radio station or a podcast episode, as a
 * constant record behind a shared pointer. Copies of an item share the record, and a change builds
 * a new one. Items come from a path, from station or podcast records, or from the map form, where
 * a field of the wrong kind throws AudioMapException. toMap lists the present fields in a set
 * order, toJson writes that list as text, and fromJson leads back through fromMap. An episode can
 * also derive a file name for its download from its own fields.
 */
#include "common/data/audio.h"

#include "common/data/audio_map_exception.h"
#include "common/data/podcast_download_file.h"
#include "common/data/podcast_episode_record.h"
#include "common/data/podcast_feed_record.h"
#include "common/data/radio_station_record.h"
#include "extensions/double_x.h"
#include "extensions/path_x.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QUrl>

#include <cmath>
#include <string>

using namespace Qt::StringLiterals;

namespace {

std::string keyText(const QString& key) {
    return key.toStdString();
}

// The readers of the map form: a missing or null value is absent; anything else must be
// of the field's kind.
std::optional<QString> readText(const QJsonObject& map, const QString& key) {
    const QJsonValue v = map.value(key);
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    if (!v.isString()) throw AudioMapException("Audio map: " + keyText(key) + " is not a text");
    return v.toString();
}

// Tells whole numbers from real ones by asking for the integer twice with different fallbacks.
// toInteger returns the fallback when the value is not a whole number within 64 bits, so 42 gives
// 42 both times, while 3.7 gives 0 and then 1 and goes on to the truncation.
std::optional<qint64> readInt(const QJsonObject& map, const QString& key) {
    const QJsonValue v = map.value(key);
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    if (!v.isDouble()) throw AudioMapException("Audio map: " + keyText(key) + " is not a number");
    // An integer is taken exactly; a real number is truncated toward zero.
    const qint64 a = v.toInteger(0);
    const qint64 b = v.toInteger(1);
    if (a == b) return a;
    const double x = std::trunc(v.toDouble());
    // The limit lies a little below 2 to the power of 63, about 9.223e18, so the cast below cannot
    // overflow. Within it, -3.7 gives -3.
    if (!std::isfinite(x) || std::fabs(x) >= 9.2e18) {
        throw AudioMapException("Audio map: " + keyText(key) + " is out of range");
    }
    return static_cast<qint64>(x);
}

std::optional<double> readReal(const QJsonObject& map, const QString& key) {
    const QJsonValue v = map.value(key);
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    if (!v.isDouble()) throw AudioMapException("Audio map: " + keyText(key) + " is not a number");
    return v.toDouble();
}

// Writes the text as a quoted JSON string in UTF-8, one UTF-16 unit at a time. The continue
// statements in the switch move the outer loop on, so what reaches the code after it is a unit
// without a short escape.
void writeJsonString(QByteArray& out, const QString& text) {
    static const char hex[] = "0123456789abcdef";
    out += '"';
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
            case u'"':
                out += "\\\"";
                continue;
            case u'\\':
                out += "\\\\";
                continue;
            case u'\b':
                out += "\\b";
                continue;
            case u'\f':
                out += "\\f";
                continue;
            case u'\n':
                out += "\\n";
                continue;
            case u'\r':
                out += "\\r";
                continue;
            case u'\t':
                out += "\\t";
                continue;
            default:
                break;
        }
        const bool high = QChar::isHighSurrogate(c);
        const bool low = QChar::isLowSurrogate(c);
        // Two surrogates that belong together form one character and must be encoded together. The
        // test of i + 1 keeps the look ahead within the text.
        const bool paired = high && i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode());
        if (c < 0x20 || (low) || (high && !paired)) {
            // Control characters and lone surrogates as \u escapes.
            out += "\\u";
            // Four hex digits, the highest four bits first: the unit 0x1F is written as 001f.
            out += hex[(c >> 12) & 0xF];
            out += hex[(c >> 8) & 0xF];
            out += hex[(c >> 4) & 0xF];
            out += hex[c & 0xF];
            continue;
        }
        if (paired) {
            out += QStringView(text).mid(i, 2).toUtf8();
            // The low half went out with the high one, so it is stepped over here.
            ++i;
            continue;
        }
        out += QStringView(text).mid(i, 1).toUtf8();
    }
    out += '"';
}

}  // namespace

Audio::Audio() : d_(std::make_shared<const AudioData>()) {}

Audio::Audio(AudioData data) : d_(std::make_shared<const AudioData>(std::move(data))) {}

// An unset change keeps the old value, so a field can be replaced this way but not cleared. The
// url, the uuid and the type are not among the changes, so a copy of an item with a url still
// equals it.
Audio Audio::copyWith(const AudioChanges& c) const {
    AudioData n = *d_;
    if (c.path) n.path = c.path;
    if (c.title) n.title = c.title;
    if (c.artist) n.artist = c.artist;
    if (c.album) n.album = c.album;
    if (c.albumArtist) n.albumArtist = c.albumArtist;
    if (c.genre) n.genre = c.genre;
    if (c.trackNumber) n.trackNumber = c.trackNumber;
    if (c.discNumber) n.discNumber = c.discNumber;
    if (c.discTotal) n.discTotal = c.discTotal;
    if (c.imageUrl) n.imageUrl = c.imageUrl;
    if (c.albumDbId) n.albumDbId = c.albumDbId;
    return Audio(std::move(n));
}

// Two radio items compare by uuid alone, so two without a uuid are equal. Otherwise a shared url
// settles it, and failing that a shared path. Separate records with neither url nor path are
// unequal, even when their other fields match.
bool Audio::operator==(const Audio& other) const {
    if (d_ == other.d_) return true;
    const AudioData& a = *d_;
    const AudioData& b = *other.d_;
    if (a.audioType == AudioType::radio && b.audioType == AudioType::radio) return a.uuid == b.uuid;
    if (b.url && b.url == a.url) return true;
    if (b.path) return b.path == a.path;
    return false;
}

// Takes the uuid for radio, then the url, then the path. The prefix keeps a url and a path with
// the same text apart.
QString Audio::identityKey() const {
    const AudioData& a = *d_;
    if (a.audioType == AudioType::radio) return a.uuid ? u"radio:"_s + *a.uuid : u"radio"_s;
    if (a.url) return u"url:"_s + *a.url;
    if (a.path) return u"path:"_s + *a.path;
    // The address of the shared record stands in for a name: copies of this item give the same
    // key, and another living record gives a different one. The key has no meaning beyond the life
    // of the record, so it must not be stored.
    return u"object:"_s + QString::number(reinterpret_cast<quintptr>(d_.get()), 16);
}

// An absent field gives an empty list, while an empty text gives no list at all, so callers have
// to handle both. Empty parts are kept: "jazz,,rock" gives three tags, the middle one empty.
std::optional<QStringList> Audio::tags() const {
    if (!d_->radioTags) return QStringList();
    if (d_->radioTags->isEmpty()) return std::nullopt;
    return d_->radioTags->split(u',', Qt::KeepEmptyParts);
}

bool Audio::canHaveLocalCover() const {
    return d_->audioType == AudioType::local && d_->path && d_->albumDbId;
}

// The keys must match those that fromMap reads; a field added here needs its reader there, or it
// is lost on the way back.
QList<std::pair<QString, QJsonValue>> Audio::toMap() const {
    const AudioData& a = *d_;
    QList<std::pair<QString, QJsonValue>> m;
    // Enough for the 35 fields below, so the list does not have to grow while it is filled.
    m.reserve(36);
    auto text = [&m](const char16_t* key, const std::optional<QString>& v) {
        if (v) m.append({QString::fromUtf16(key), QJsonValue(*v)});
    };
    auto integer = [&m](const char16_t* key, const std::optional<qint64>& v) {
        if (v) m.append({QString::fromUtf16(key), QJsonValue(*v)});
    };
    text(u"path", a.path);
    text(u"url", a.url);
    m.append({u"audioType"_s, QJsonValue(audioTypeName(a.audioType))});
    text(u"imageUrl", a.imageUrl);
    text(u"description", a.description);
    text(u"website", a.website);
    text(u"title", a.title);
    if (a.durationMs) m.append({u"durationMs"_s, QJsonValue(*a.durationMs)});
    text(u"artist", a.artist);
    text(u"album", a.album);
    text(u"albumArtist", a.albumArtist);
    integer(u"trackNumber", a.trackNumber);
    integer(u"trackTotal", a.trackTotal);
    integer(u"discNumber", a.discNumber);
    integer(u"discTotal", a.discTotal);
    integer(u"year", a.year);
    text(u"genre", a.genre);
    text(u"pictureMimeType", a.pictureMimeType);
    if (a.pictureData) {
        // JSON has no form for raw bytes, so the picture travels as base64 text.
        m.append({u"pictureData"_s, QJsonValue(QString::fromLatin1(a.pictureData->toBase64()))});
    }
    integer(u"fileSize", a.fileSize);
    text(u"albumArtUrl", a.albumArtUrl);
    text(u"lyrics", a.lyrics);
    text(u"uuid", a.uuid);
    text(u"language", a.language);
    text(u"radioTags", a.radioTags);
    text(u"codec", a.codec);
    integer(u"clicks", a.clicks);
    integer(u"bitRate", a.bitRate);
    text(u"feedUrl", a.feedUrl);
    text(u"podcastTitle", a.podcastTitle);
    text(u"copyright", a.copyright);
    text(u"podcastDescription", a.podcastDescription);
    text(u"episodeDescription", a.episodeDescription);
    integer(u"publicationDate", a.publicationDate);
    integer(u"albumDbId", a.albumDbId);
    return m;
}

QByteArray Audio::toJson() const {
    // Written by hand: QJsonDocument sorts members and writes 3600000.0 as 3600000.
    QByteArray out;
    out += '{';
    bool first = true;
    for (const auto& [key, value] : toMap()) {
        if (!first) out += ',';
        first = false;
        writeJsonString(out, key);
        out += ':';
        // The order of the tests matters: texts go first, then the duration as the one real
        // number. What is left came into toMap as a 64-bit integer, so toInteger gives it back
        // exactly.
        if (value.isString()) {
            writeJsonString(out, value.toString());
        } else if (key == u"durationMs") {
            const double d = value.toDouble();
            // JSON has no NaN or infinity; such a duration is dropped to null (reads as absent).
            out += std::isfinite(d) ? DoubleX::toDecimalText(d).toLatin1() : QByteArray("null");
        } else {
            out += QByteArray::number(value.toInteger());
        }
    }
    out += '}';
    return out;
}

Audio Audio::fromMap(const QJsonObject& map) {
    AudioData a;
    a.path = readText(map, u"path"_s);
    a.url = readText(map, u"url"_s);
    const QJsonValue type = map.value(u"audioType"_s);
    // A map without a type reads as a local file, while a name that is not known is refused and
    // not guessed.
    if (type.isUndefined() || type.isNull()) {
        a.audioType = AudioType::local;
    } else {
        if (!type.isString()) throw AudioMapException("Audio map: audioType is not a text");
        const auto t = audioTypeFromName(type.toString());
        if (!t) {
            throw AudioMapException("Audio map: unknown audioType " +
                                    type.toString().toStdString());
        }
        a.audioType = *t;
    }
    a.imageUrl = readText(map, u"imageUrl"_s);
    a.description = readText(map, u"description"_s);
    a.website = readText(map, u"website"_s);
    a.title = readText(map, u"title"_s);
    a.durationMs = readReal(map, u"durationMs"_s);
    a.artist = readText(map, u"artist"_s);
    a.album = readText(map, u"album"_s);
    a.albumArtist = readText(map, u"albumArtist"_s);
    a.trackNumber = readInt(map, u"trackNumber"_s);
    a.trackTotal = readInt(map, u"trackTotal"_s);
    a.discNumber = readInt(map, u"discNumber"_s);
    a.discTotal = readInt(map, u"discTotal"_s);
    a.year = readInt(map, u"year"_s);
    a.genre = readText(map, u"genre"_s);
    a.pictureMimeType = readText(map, u"pictureMimeType"_s);
    if (const auto base64 = readText(map, u"pictureData"_s)) {
        // With this option a stray character makes the decoding fail; by default it would be
        // skipped and yield other bytes.
        auto decoded = QByteArray::fromBase64Encoding(base64->toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        // The test runs over the original text, because toLatin1 has already replaced characters
        // it cannot represent.
        bool ascii = true;
        for (QChar ch : *base64) ascii = ascii && ch.unicode() < 0x80;
        if (!decoded || !ascii)
            throw AudioMapException("Audio map: pictureData is not valid base64");
        a.pictureData = std::move(decoded.decoded);
    }
    a.fileSize = readInt(map, u"fileSize"_s);
    a.albumArtUrl = readText(map, u"albumArtUrl"_s);
    a.lyrics = readText(map, u"lyrics"_s);
    a.uuid = readText(map, u"uuid"_s);
    a.language = readText(map, u"language"_s);
    a.radioTags = readText(map, u"radioTags"_s);
    a.codec = readText(map, u"codec"_s);
    a.clicks = readInt(map, u"clicks"_s);
    a.bitRate = readInt(map, u"bitRate"_s);
    a.feedUrl = readText(map, u"feedUrl"_s);
    a.podcastTitle = readText(map, u"podcastTitle"_s);
    a.copyright = readText(map, u"copyright"_s);
    a.podcastDescription = readText(map, u"podcastDescription"_s);
    a.episodeDescription = readText(map, u"episodeDescription"_s);
    a.publicationDate = readInt(map, u"publicationDate"_s);
    a.albumDbId = readInt(map, u"albumDbId"_s);
    return Audio(std::move(a));
}

// Malformed text and a document that is not an object, such as an array, throw the same exception
// type as a bad field, so a caller has one type to catch.
Audio Audio::fromJson(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        throw AudioMapException("Audio map: " + error.errorString().toStdString());
    }
    if (!doc.isObject()) throw AudioMapException("Audio map: not a JSON object");
    return fromMap(doc.object());
}

// Built once on the first call and kept until the program ends, so the reference may be held. It
// has no uuid and therefore equals other radio items without one.
const Audio& Audio::radioBase() {
    static const Audio base(AudioData{.audioType = AudioType::radio});
    return base;
}

// The path is the one thing known here, so the title is derived from it and the other names get a
// fixed text. albumDbId stays unset, so canHaveLocalCover answers false for such an item.
Audio Audio::withoutMetadata(const QString& path) {
    const QString unknown = u"Unknown"_s;
    return Audio(AudioData{
        .path = path,
        .audioType = AudioType::local,
        .title = PathX::withoutExtension(path),
        .artist = unknown,
        .album = unknown,
        .albumArtist = unknown,
        .genre = unknown,
    });
}

// Missing tags become an empty text and not an absent field, so tags() gives no list for such a
// station. The uuid is what later decides whether two stations are equal, not the url.
Audio Audio::fromStation(const RadioStationRecord& s) {
    return Audio(AudioData{
        .url = s.urlResolved,
        .audioType = AudioType::radio,
        .imageUrl = s.favicon,
        .website = s.homepage,
        .title = s.name.trimmed(),
        .uuid = s.stationuuid,
        .language = s.language,
        .radioTags = s.tags.value_or(QString(u""_s)),
        .codec = s.codec,
        .clicks = s.clickcount,
        .bitRate = s.bitrate,
    });
}

Audio Audio::fromPodcast(const PodcastEpisodeRecord& episode, const PodcastFeedRecord& podcast) {
    AudioData a{
        .url = episode.contentUrl,
        .audioType = AudioType::podcast,
        .imageUrl = episode.imageUrl,
        .title = episode.title,
        .albumArtUrl = podcast.image,
        .feedUrl = podcast.url,
        .podcastTitle = podcast.title,
        .copyright = podcast.copyright,
        .podcastDescription = podcast.description,
        .episodeDescription = episode.description,
    };
    // The division is done on integers before the cast, so a count of 1234567 gives 1234.0 and not
    // 1234.567. The result is part of podcastDownloadId, so another rounding would change the ids.
    if (episode.duration) {
        // Whole milliseconds, truncated.
        a.durationMs = static_cast<double>(episode.duration->count() / 1000);
    }
    // An invalid date is treated like a missing one, as it has no real time to convert.
    if (episode.publicationDate && episode.publicationDate->isValid()) {
        a.publicationDate = episode.publicationDate->toMSecsSinceEpoch();
    }
    return Audio(std::move(a));
}

namespace {

// The extension of the URL's decoded path, only as a dot and 1 to 8 ASCII letters or digits:
// a feed's URL is outside input and must not choose what lands in the downloads folder.
QString downloadExtension(const QString& url) {
    // path leaves out the query and the fragment, so a URL ending in "/a/ep.mp3?x=1" gives
    // "ep.mp3" as its name. Decoding comes first, so an encoded slash or dot is seen by the checks
    // below.
    const QString path = QUrl(url).path(QUrl::FullyDecoded);
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // Refuses a name without a dot and also one that starts with its last dot, such as ".mp3",
    // which has nothing before the extension.
    if (dot <= 0) return QString();
    const QString ext = name.mid(dot);
    // The size includes the dot, hence 2 to 9 for 1 to 8 characters. A bare dot at the end of a
    // name falls out here.
    if (ext.size() < 2 || ext.size() > 9) return QString();
    for (qsizetype i = 1; i < ext.size(); ++i) {
        const char16_t u = ext.at(i).unicode();
        const bool ok =
            (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        if (!ok) return QString();
    }
    return ext;
}

}  // namespace

QString Audio::podcastDownloadId() const {
    const AudioData& a = *d_;
    QString stem = a.copyright.value_or(QString()) + u'_' + a.title.value_or(QString()) + u'_' +
                   (a.durationMs ? DoubleX::toDecimalText(*a.durationMs) : QString()) + u'_' +
                   (a.publicationDate ? QString::number(*a.publicationDate) : QString()) + u')';
    // Works on UTF-16 units, one for one, so the length stays the same and a character made of a
    // surrogate pair becomes two underscores.
    for (QChar& c : stem) {
        const char16_t u = c.unicode();
        const bool keep = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                          (u >= u'0' && u <= u'9') || u == u'_';
        if (!keep) c = u'_';
    }
    const QString ext = a.url ? downloadExtension(*a.url) : QString();

    // The stem and the extension are ASCII by now, so characters count as bytes. The part
    // file of a running download is the longest name made of the id.
    const qsizetype kMaxBytes = 255 - PodcastDownloadFile::partSuffix.toUtf8().size();
    const qsizetype extBytes = ext.size();
    // A name that just reaches the limit still goes out whole, without a hash.
    if (stem.size() + extBytes <= kMaxBytes) return stem + ext;

    // Too long for a file name: cut the stem and add a hash of the full name so that two
    // long names stay apart.
    const QByteArray hash =
        QCryptographicHash::hash((stem + ext).toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    // Leaves room for the extension, one underscore and the 8 hash digits. With a limit of 250 and
    // ".mp3" the stem keeps 237 characters, and 237 + 1 + 8 + 4 is 250 again.
    const qsizetype keep = kMaxBytes - extBytes - 1 - hash.size();
    return stem.left(keep) + u'_' + QString::fromLatin1(hash) + ext;
}
