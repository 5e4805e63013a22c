#pragma once

struct PlayerViewSlots;
class SettingsSections;
class ShellPages;

// Plugs the library into the shell and the player: the library page under "localAudio", the
// side panel's playlists, pinned albums and loading flag, and the player's album covers and
// album lookup, and the settings page's library section. The shell calls them before it is
// shown.
class LocalAudioPages {
public:
    static void registerWith(ShellPages& pages);
    static void registerWith(PlayerViewSlots& slots);
    static void registerWith(SettingsSections& sections);
};
