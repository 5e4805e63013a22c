#pragma once

struct PlayerViewSlots;
class ShellPages;

// Plugs the podcast page into the shell: the page of a podcast's side-panel entry and the
// page the player's title opens for an episode.
class PodcastPageRegistrations {
public:
    static void registerWith(ShellPages& pages);
    static void registerWith(PlayerViewSlots& slots);
};
