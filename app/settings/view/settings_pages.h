#pragma once

class SettingsSections;
class ShellPages;

// Plugs the settings page into the shell under "settings", with the back button's reset of
// its section index.
class SettingsPages {
public:
    static void registerWith(ShellPages& pages);
    // The sections that need nothing above the settings: theme, resources, lyrics, about.
    static void registerWith(SettingsSections& sections);
};
