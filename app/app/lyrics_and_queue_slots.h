#pragma once

class ServiceRegistry;
struct PlayerViewSlots;

// Plugs the lyrics tab into the player's views and lets the queue view save playlists in
// the library.
class LyricsAndQueueSlots {
public:
    static void install(ServiceRegistry& registry, PlayerViewSlots& slots);
};
