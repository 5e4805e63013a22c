#pragma once

class ShellPages;

// Plugs the settings page into the shell under "settings", with the back button's reset of
// its section index.
class SettingsPages {
public:
    static void registerWith(ShellPages& pages);
};
