#pragma once

struct PlayerViewSlots;

// Gives the player's pictures the cover art of the current stream title.
class OnlineArtSlot {
public:
    // Fills `onlineArt` unless something else did.
    static void install(PlayerViewSlots& slots);
};
