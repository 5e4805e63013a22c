#pragma once

// The tabs of the library page, in their order.
enum class LocalAudioView { titles, artists, albums, genres, playlists };
