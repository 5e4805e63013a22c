#pragma once

class ShellPages;
class StateScope;

// Plugs the library into the shell: the library page under "localAudio", the pinned albums
// and the playlists of the side panel with their views, the library's loading flag for its
// side-panel icon, and the side panel's play buttons through play-anywhere.
class LocalAudioPages {
public:
    static void registerWith(ShellPages& pages, StateScope& scope);
};
