#pragma once

class SettingsSections;

// Every section of the settings page: those of the settings themselves, the library's, and
// those that reach the podcasts, the radio, the exports and the scrobbling, which live here.
class SettingsSectionRegistrations {
public:
    static void registerWith(SettingsSections& sections);
};
