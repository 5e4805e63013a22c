#pragma once

#include "common/data/audio_data.h"
#include "common/data/audio_type.h"

#include <QByteArray>
#include <QFuture>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

struct RadioStationRecord;
struct PodcastFeedRecord;
struct PodcastEpisodeRecord;

// How Audio::local reads a file: whether to read embedded pictures, whether a symbolic
// link counts as the file it points to, and the callbacks that receive the file's path on
// failure.
struct AudioLocalOptions {
    bool getImage = false;
    // Off: a link is no file, also when it replaced the named file just before the open
    // (a scan lists names; what they point to is checked only when they are opened).
    bool followLinks = false;
    std::function<void(const QString&)> onError{};
    std::function<void(const QString&)> onParseError{};
};

// The one record for everything that can be played: a local title, a radio station or a
// podcast episode. Immutable and cheap to copy; copies share one object, and "the same
// object" is part of the identity rule, so a copy of a record is always equal to it.
// Records may be built on a worker and handed to the UI thread: nothing in one ever changes.
//
// Audio deliberately has no qHash: its equality is not one that a hash can agree with.
// Key hash maps, sets and state families with identityKey() instead.
class Audio {
public:
    // A local record with every field absent.
    Audio();
    explicit Audio(AudioData data);

    const AudioData& data() const { return *d_; }

    const std::optional<QString>& path() const { return d_->path; }
    const std::optional<QString>& url() const { return d_->url; }
    AudioType audioType() const { return d_->audioType; }
    const std::optional<QString>& imageUrl() const { return d_->imageUrl; }
    const std::optional<QString>& description() const { return d_->description; }
    const std::optional<QString>& website() const { return d_->website; }
    const std::optional<QString>& title() const { return d_->title; }
    const std::optional<double>& durationMs() const { return d_->durationMs; }
    const std::optional<QString>& artist() const { return d_->artist; }
    const std::optional<QString>& album() const { return d_->album; }
    const std::optional<QString>& albumArtist() const { return d_->albumArtist; }
    const std::optional<qint64>& trackNumber() const { return d_->trackNumber; }
    const std::optional<qint64>& trackTotal() const { return d_->trackTotal; }
    const std::optional<qint64>& discNumber() const { return d_->discNumber; }
    const std::optional<qint64>& discTotal() const { return d_->discTotal; }
    const std::optional<qint64>& year() const { return d_->year; }
    const std::optional<QString>& genre() const { return d_->genre; }
    const std::optional<QString>& pictureMimeType() const { return d_->pictureMimeType; }
    const std::optional<QByteArray>& pictureData() const { return d_->pictureData; }
    const std::optional<qint64>& fileSize() const { return d_->fileSize; }
    const std::optional<QString>& albumArtUrl() const { return d_->albumArtUrl; }
    const std::optional<QString>& lyrics() const { return d_->lyrics; }
    const std::optional<QString>& uuid() const { return d_->uuid; }
    const std::optional<QString>& language() const { return d_->language; }
    const std::optional<QString>& radioTags() const { return d_->radioTags; }
    const std::optional<QString>& codec() const { return d_->codec; }
    const std::optional<qint64>& clicks() const { return d_->clicks; }
    const std::optional<qint64>& bitRate() const { return d_->bitRate; }
    const std::optional<QString>& feedUrl() const { return d_->feedUrl; }
    const std::optional<QString>& podcastTitle() const { return d_->podcastTitle; }
    const std::optional<QString>& copyright() const { return d_->copyright; }
    const std::optional<QString>& podcastDescription() const { return d_->podcastDescription; }
    const std::optional<QString>& episodeDescription() const { return d_->episodeDescription; }
    const std::optional<qint64>& publicationDate() const { return d_->publicationDate; }
    const std::optional<qint64>& albumDbId() const { return d_->albumDbId; }

    // A new record with each present change applied; cannot clear a field.
    Audio copyWith(const AudioChanges& changes) const;

    // Stations by uuid (when both are stations), otherwise by the other's url, else by the
    // other's path. A record with neither url nor path equals only itself (and its copies).
    bool operator==(const Audio& other) const;

    // The key for hash maps, sets and state families: "radio:<uuid>" for stations, else
    // "url:<url>", else "path:<path>", else a key unique to this object. Agrees with == for
    // every record the system builds (titles have a path, episodes a url, stations a uuid).
    QString identityKey() const;

    // The station's tags: absent when radioTags is empty, an empty list when it is absent.
    std::optional<QStringList> tags() const;
    // A local record with a path and an album row.
    bool canHaveLocalCover() const;

    // The map form: present fields only, in field order; audioType by name, pictureData as
    // base64, durationMs as a real number.
    QList<std::pair<QString, QJsonValue>> toMap() const;
    // The map form as JSON text (the saved player state): members in field order, a duration
    // of one hour as 3600000.0.
    QByteArray toJson() const;
    // Reads the map form back; throws AudioMapException on a value of the wrong kind, an
    // unknown audioType or invalid base64.
    static Audio fromMap(const QJsonObject& map);
    static Audio fromJson(const QByteArray& json);

    // The constant record {audioType: radio} that stream titles are built on.
    static const Audio& radioBase();

    // --- Building records -------------------------------------------------------------

    using LocalOptions = AudioLocalOptions;
    // Reads a local file's tags. Blocking file I/O: safe on any thread, meant for workers.
    // A missing or unplayable file calls onError and throws AudioCreationException; a file
    // whose tags cannot be parsed calls onParseError (any other read failure: onError) and
    // gives the record without metadata. Callbacks run on the calling thread.
    static Audio local(const QString& path, const LocalOptions& options = {});
    // Audio::local on a QtConcurrent worker; the callbacks run on that worker.
    static QFuture<Audio> localAsync(const QString& path, LocalOptions options = {});
    // A local record titled after the file name, with "Unknown" artist, album, album
    // artist and genre.
    static Audio withoutMetadata(const QString& path);

    static Audio fromStation(const RadioStationRecord& station);
    static Audio fromPodcast(const PodcastEpisodeRecord& episode, const PodcastFeedRecord& podcast);

    // The file name, with extension, of the downloaded media of an episode. Never holds a
    // path separator and never exceeds 255 bytes.
    QString podcastDownloadId() const;

private:
    std::shared_ptr<const AudioData> d_;
};

Q_DECLARE_METATYPE(Audio)
