/*
 * Gives libmpv's string names as constants, so a misspelt use fails to compile rather than at run
 * time. Observed numbers the watched properties; libmpv hands that number back with a change
 * event, so a handler can switch on it instead of comparing strings.
 */
#pragma once

#include <cstdint>

// Every libmpv property, option and command name the engine uses, in one place.
namespace MpvProperties {

// Observed properties.
inline constexpr const char* pause = "pause";
inline constexpr const char* idleActive = "idle-active";
inline constexpr const char* eofReached = "eof-reached";
inline constexpr const char* duration = "duration";
inline constexpr const char* timePos = "time-pos";
// A timestamp on the same scale as time-pos, not an amount: at 10 s with 5 s buffered ahead it is
// about 15.
inline constexpr const char* demuxerCacheTime = "demuxer-cache-time";
inline constexpr const char* volume = "volume";
inline constexpr const char* speed = "speed";
inline constexpr const char* trackList = "track-list";
inline constexpr const char* metadata = "metadata";
inline constexpr const char* pausedForCache = "paused-for-cache";

// Options set before initialisation.
inline constexpr const char* ao = "ao";
inline constexpr const char* vo = "vo";
inline constexpr const char* keepOpen = "keep-open";
inline constexpr const char* ytdl = "ytdl";
inline constexpr const char* loadScripts = "load-scripts";
inline constexpr const char* config = "config";
inline constexpr const char* terminal = "terminal";
inline constexpr const char* idle = "idle";
inline constexpr const char* inputDefaultBindings = "input-default-bindings";
inline constexpr const char* loadUnsafePlaylists = "load-unsafe-playlists";
inline constexpr const char* audioDisplay = "audio-display";
inline constexpr const char* coverArtAuto = "cover-art-auto";

// Commands.
inline constexpr const char* loadfile = "loadfile";
inline constexpr const char* loadfileReplace = "replace";
inline constexpr const char* seek = "seek";
// A flag for seek; without it the target counts from the current position.
inline constexpr const char* seekAbsolute = "absolute";
inline constexpr const char* cycle = "cycle";
inline constexpr const char* stop = "stop";

// Keys of a track-list entry and of a loadfile reply.
inline constexpr const char* trackType = "type";
inline constexpr const char* trackDemuxFps = "demux-fps";
inline constexpr const char* trackAlbumArt = "albumart";
// Ties a loadfile request to the later events of its playlist entry.
inline constexpr const char* playlistEntryId = "playlist_entry_id";

// Reply ids of the observed properties.
enum class Observed : std::uint64_t {
    // Counting on from 1 makes pausedForCache 11: clear of 0, the default reply of the engine's
    // command(), and below 1000, where nextReply_ starts.
    pause = 1,
    idleActive,
    eofReached,
    duration,
    timePos,
    demuxerCacheTime,
    volume,
    speed,
    trackList,
    metadata,
    pausedForCache,
};

}  // namespace MpvProperties
