#pragma once

class ShellPages;

// Plugs the library into the shell: the library page under "localAudio", the views of the
// side panel's pinned albums, and play-anywhere for the side panel's and the shared views'
// play buttons.
// The start-up calls it before the shell is shown.
class LocalAudioPages {
public:
    static void registerWith(ShellPages& pages);
};
