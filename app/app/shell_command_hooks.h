#pragma once

#include "common/data/audio.h"
#include "common/data/audio_type.h"

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

// What the keyboard commands need of features that plug into the shell: the search sets
// the audio type it searches, the radio finds a station like the current one. The feature
// registers one instance in the ServiceRegistry; without it the command skips that step.
struct ShellCommandHooks {
    // SearchManager.setAudioType.
    std::function<void(AudioType)> setSearchAudioType;
    // SimilarStationManager.findSimilarStation: a similar station, or nullopt.
    std::function<QCoro::Task<std::optional<Audio>>(Audio station)> findSimilarStation;

    // The registered hooks, or null.
    static std::shared_ptr<ShellCommandHooks> registered();
};
