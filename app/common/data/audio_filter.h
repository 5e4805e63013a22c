#pragma once

// The sort key of a list of titles. Only the position of a value carries behaviour: the
// first orders by disc and track number, the second by title, the sixth by year, every
// other one (album, the default, among them) by album name, disc and track number.
enum class AudioFilter { discAndTrack, title, artist, album, genre, year };
