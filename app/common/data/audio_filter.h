#pragma once

// The sort key of a list of titles: by disc and track number, by title, by year; the
// others (album, the default, among them) order by album name, disc and track number.
enum class AudioFilter { discAndTrack, title, artist, album, genre, year };
