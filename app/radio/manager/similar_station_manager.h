#pragma once

#include "common/data/audio.h"
#include "radio/manager/radio_connected_manager.h"

#include <optional>

// The station found for the next-station button and command; loading while a search runs,
// none at first.
class SimilarStationManager : public RadioConnectedManager<std::optional<Audio>> {
public:
    // The station found, or none when none was found or the search failed (the failure
    // stays in the state). Never throws.
    QCoro::Task<std::optional<Audio>> findSimilarStation(Audio station);

protected:
    QCoro::Task<std::optional<Audio>> ask(RadioManager&) override;
};

inline const Provider<SimilarStationManager> similarStationManagerProvider{
    "similarStationManagerProvider", Lifetime::autoDispose};
