/*
 * Works out what the position track shows, as functions without state of their own. track() first
 * cuts the times to whole seconds and then compares them, so each decision rests on the same
 * rounding.
 */
#include "player/view/player_track_rules.h"

#include "extensions/duration_x.h"

using namespace Qt::StringLiterals;

qint64 PlayerTrackRules::wholeSeconds(Duration time) {
    // Cuts the fraction off towards zero: 59.9 seconds give 59.
    return std::chrono::duration_cast<std::chrono::seconds>(time).count();
}

QString PlayerTrackRules::formatted(std::optional<Duration> time) {
    return DurationX::formattedTime(time.value_or(Duration::zero()));
}

int PlayerTrackRules::labelWidth(std::optional<Duration> time) {
    // 3599 seconds still give 40, 3600 give 60; an unknown time takes the narrow width.
    return time && wholeSeconds(*time) >= 3600 ? 60 : 40;
}

int PlayerTrackRules::simpleLabelWidth(std::optional<Duration> time) {
    return time && wholeSeconds(*time) >= 3600 ? 48 : 35;
}

PlayerTrackRules::Track PlayerTrackRules::track(const Input& in) {
    Track out;
    const std::optional<qint64> position =
        in.position ? std::optional(wholeSeconds(*in.position)) : std::nullopt;
    const std::optional<qint64> duration =
        in.duration ? std::optional(wholeSeconds(*in.duration)) : std::nullopt;
    const std::optional<qint64> buffer =
        in.buffer ? std::optional(wholeSeconds(*in.buffer)) : std::nullopt;

    // Position 30 of 200 gives maximum 200 and value 30. At 200 of 200 the track is no longer
    // seekable and falls back to 0 of 1.
    out.seekable = in.active && position && duration && *position < *duration;
    out.maximum = out.seekable ? *duration : 1;
    out.value = out.seekable ? *position : 0;
    // Needs maximum from above: a buffer beyond it is left out, not cut down.
    const bool bufferShown = in.audioType != AudioType::local && in.active && buffer && position &&
                             duration && *buffer >= 0 && *buffer <= out.maximum;
    if (bufferShown) out.buffer = *buffer;
    // Independent of seekable: playing radio with a duration of 9 shows the live bar, with 10 the
    // slider.
    out.liveIndicator =
        duration && *duration < 10 && in.audioType == AudioType::radio && in.playing;
    out.toolTip = formatted(in.position) + u" / "_s + formatted(in.duration);
    return out;
}
