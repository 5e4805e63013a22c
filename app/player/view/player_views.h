#pragma once

class ShellPages;
struct PlayerViewSlots;

// Plugs the player's views into the shell: the bottom bar into its slot, the shared buttons
// and pictures into the player's empty slots, and the streaming-service searches into every
// copy-to-clipboard toast. Called once at start-up, before the shell is built.
class PlayerViews {
public:
    static void install(ShellPages& pages, PlayerViewSlots& slots);
};
