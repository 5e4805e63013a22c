#pragma once

#include "common/data/audio.h"
#include "player/data/duration.h"
#include "player/data/queue.h"
#include "player/data/repeat_mode.h"

#include <QColor>
#include <QHash>
#include <QString>

#include <optional>
#include <variant>

// The changes the player (PlayerService and its parts) publishes, one type per property.
// All but NextAudioChange and ResetChange carry the new value.
struct AudioChange {
    std::optional<Audio> value;
};
struct QueueChange {
    Queue value;
};
struct PositionChange {
    std::optional<Duration> value;
};
struct DurationChange {
    std::optional<Duration> value;
};
struct BufferChange {
    std::optional<Duration> value;
};
struct IsPlayingChange {
    bool value;
};
struct IsVideoChange {
    bool value;
};
struct ShuffleChange {
    bool value;
};
struct RateChange {
    double value;
};
struct VolumeChange {
    double value;
};
struct PlaylistModeChange {
    RepeatMode value;
};
struct ColorChange {
    std::optional<QColor> value;
};
// Podcast positions by episode URL.
struct LastPositionsChange {
    QHash<QString, Duration> value;
};
// True while a pause timer runs.
struct TimerChange {
    bool value;
};
struct NextAudioChange {};
struct ResetChange {};

using PlayerChange = std::variant<AudioChange, QueueChange, PositionChange, DurationChange,
                                  BufferChange, IsPlayingChange, IsVideoChange, ShuffleChange,
                                  RateChange, VolumeChange, PlaylistModeChange, ColorChange,
                                  LastPositionsChange, TimerChange, NextAudioChange, ResetChange>;
