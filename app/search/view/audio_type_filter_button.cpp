/*
 * Builds the switch and ties it to the search state: the watch passes on later sources, while the
 * direct call at the end gives the new switcher the source held now.
 */
#include "search/view/audio_type_filter_button.h"

#include "platform/state/state_scope.h"
#include "search/manager/search_manager.h"
#include "search/view/audio_type_filter_switcher.h"

QWidget* AudioTypeFilterButton::create(StateScope& scope, OverlayMode mode, QWidget* parent) {
    switch (mode) {
        case OverlayMode::popup:
            break;
    }
    auto* switcher = new AudioTypeFilterSwitcher(scope, parent);
    auto& manager = scope.watch(searchManagerProvider, switcher, [switcher](const SearchState& s) {
        switcher->setAudioType(s.audioType);
    });
    switcher->setAudioType(manager.state().audioType);
    return switcher;
}
