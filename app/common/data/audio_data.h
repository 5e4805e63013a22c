#pragma once

#include "common/data/audio_type.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The fields of an Audio, in the order of its map form. Every field but audioType may be
// absent, which is distinct from an empty text. Build with designated initialisers:
//   Audio({.audioType = AudioType::radio, .title = u"Station"_s})
struct AudioData {
    std::optional<QString> path{};
    std::optional<QString> url{};
    AudioType audioType = AudioType::local;
    std::optional<QString> imageUrl{};
    std::optional<QString> description{};
    std::optional<QString> website{};
    std::optional<QString> title{};
    std::optional<double> durationMs{};
    std::optional<QString> artist{};
    std::optional<QString> album{};
    std::optional<QString> albumArtist{};
    std::optional<qint64> trackNumber{};
    std::optional<qint64> trackTotal{};
    std::optional<qint64> discNumber{};
    std::optional<qint64> discTotal{};
    std::optional<qint64> year{};
    std::optional<QString> genre{};
    std::optional<QString> pictureMimeType{};
    std::optional<QByteArray> pictureData{};
    std::optional<qint64> fileSize{};
    std::optional<QString> albumArtUrl{};
    std::optional<QString> lyrics{};
    std::optional<QString> uuid{};
    std::optional<QString> language{};
    std::optional<QString> radioTags{};
    std::optional<QString> codec{};
    std::optional<qint64> clicks{};
    std::optional<qint64> bitRate{};
    std::optional<QString> feedUrl{};
    std::optional<QString> podcastTitle{};
    std::optional<QString> copyright{};
    std::optional<QString> podcastDescription{};
    std::optional<QString> episodeDescription{};
    std::optional<qint64> publicationDate{};  // ms since the Unix epoch, UTC
    std::optional<qint64> albumDbId{};
};

// The fields that Audio::copyWith can replace; an absent one keeps the receiver's value.
struct AudioChanges {
    std::optional<QString> path{};
    std::optional<QString> title{};
    std::optional<QString> artist{};
    std::optional<QString> album{};
    std::optional<QString> albumArtist{};
    std::optional<QString> genre{};
    std::optional<qint64> trackNumber{};
    std::optional<qint64> discNumber{};
    std::optional<qint64> discTotal{};
    std::optional<QString> imageUrl{};
    std::optional<qint64> albumDbId{};
};
