#pragma once

class ShellPages;

// Plugs the page that adds content by hand into the shell ("newCustomContent"), framed by
// dividers in the side panel.
class CustomContentPages {
public:
    static void registerWith(ShellPages& pages);
};
