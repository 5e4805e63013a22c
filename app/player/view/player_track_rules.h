#pragma once

#include "common/data/audio_type.h"
#include "player/data/duration.h"

#include <QString>

#include <optional>

// What the position track shows, worked out from the player's state in whole seconds.
class PlayerTrackRules {
public:
    struct Input {
        bool active = true;
        std::optional<Duration> position, duration, buffer;
        std::optional<AudioType> audioType;
        bool playing = false;
    };
    struct Track {
        // A radio stream too short to seek in: an indeterminate bar instead of the slider.
        bool liveIndicator = false;
        bool seekable = false;
        qint64 maximum = 1;
        qint64 value = 0;
        // The buffered position, when it is shown.
        std::optional<qint64> buffer;
        // "[HH:]MM:SS / [HH:]MM:SS", unknown times as zero.
        QString toolTip;
    };

    static Track track(const Input& input);
    // The width of a time text beside the track: 40, or 60 from one hour on.
    static int labelWidth(std::optional<Duration> time);
    // The width of a time in the compact text: 35, or 48 from one hour on.
    static int simpleLabelWidth(std::optional<Duration> time);
    // [HH:]MM:SS, an unknown time as zero.
    static QString formatted(std::optional<Duration> time);
    static qint64 wholeSeconds(Duration time);
};
