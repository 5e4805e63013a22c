#pragma once

class ShellPages;

// Plugs the player's views into the shell: the bottom bar into its slot, and the
// streaming-service searches into every copy-to-clipboard toast. Called once at start-up,
// before the shell is built.
class PlayerViews {
public:
    static void install(ShellPages& pages);
};
