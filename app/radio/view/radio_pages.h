#pragma once

struct PlayerViewSlots;
class ShellPages;

// Plugs the radio into the shell and the player: the radio page under "radio", the side
// panel's starred stations with their pictures, names and pages, and the player's station
// page and history tab. The shell calls them before it is shown.
class RadioPages {
public:
    static constexpr int sidePanelIconSize = 38;

    static void registerWith(ShellPages& pages);
    static void registerWith(PlayerViewSlots& slots);
};
