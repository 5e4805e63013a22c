#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// One entry of the engine's track list, reduced to what the player needs.
struct EngineTrack {
    QString type;               // "audio", "video" or "sub"
    std::optional<double> fps;  // the demuxer's frame rate, when it reports one
    bool albumArt = false;      // a still cover picture shown as a video track

    bool operator==(const EngineTrack&) const = default;
};

Q_DECLARE_METATYPE(EngineTrack)
