/*
 * Builds the minimal Audio records that player tests share: a local file, a radio station and a
 * podcast episode, each with an address derived from its title, so different titles give different
 * audios.
 */
#pragma once

#include "common/data/audio.h"

#include <QString>

// Small records for player tests; the title doubles as the name in recorded events.
inline Audio localAudio(const QString& title, std::optional<qint64> albumId = {}) {
    return Audio(AudioData{.path = QStringLiteral("/music/") + title + QStringLiteral(".mp3"),
                           .title = title,
                           .albumDbId = albumId});
}

inline Audio stationAudio(const QString& title) {
    return Audio(AudioData{.url = QStringLiteral("http://radio.test/") + title,
                           .audioType = AudioType::radio,
                           .title = title,
                           .uuid = title});
}

// Leaving out the duration gives one minute; passing std::nullopt gives an episode of unknown
// length.
inline Audio episodeAudio(const QString& title, std::optional<double> durationMs = 60000.0) {
    return Audio(
        AudioData{.url = QStringLiteral("https://pod.test/") + title + QStringLiteral(".mp3"),
                  .audioType = AudioType::podcast,
                  .title = title,
                  .durationMs = durationMs});
}
