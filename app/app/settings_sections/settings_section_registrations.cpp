/*
 * Fills the settings page's table of sections: two page groups register their own, then the
 * podcast, radio and online-reporting sections are set here by index as factories.
 */
#include "app/settings_sections/settings_section_registrations.h"

#include "custom_content/view/podcast_section.h"
#include "custom_content/view/radio_section.h"
#include "local_audio/view/local_audio_pages.h"
#include "platform/state/state_scope.h"
#include "player/view/expose_online_section.h"
#include "settings/view/settings_page.h"
#include "settings/view/settings_pages.h"
#include "settings/view/settings_sections.h"

void SettingsSectionRegistrations::registerWith(SettingsSections& sections) {
    SettingsPages::registerWith(sections);
    LocalAudioPages::registerWith(sections);
    // The root scope is looked up when a factory runs, so these three registrations do not need it
    // yet.
    sections.set(SettingsPage::podcastIndex, [] { return new PodcastSection(StateScope::root()); });
    sections.set(SettingsPage::radioIndex, [] { return new RadioSection(StateScope::root()); });
    sections.set(SettingsPage::exposeOnlineIndex,
                 [] { return new ExposeOnlineSection(StateScope::root()); });
}
