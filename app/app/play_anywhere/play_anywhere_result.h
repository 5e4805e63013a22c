#pragma once

#include "common/data/audio.h"
#include "common/navigation/play_anywhere_param.h"

#include <QList>

#include <memory>

// What one play-anywhere request found. Two results are equal only when they hold the very
// same list, so every new lookup is a change that observers see, even for the same page.
class PlayAnywhereResult {
public:
    PlayAnywhereResult(QList<Audio> audios, PlayAnywhereParam param)
        : audios_(std::make_shared<const QList<Audio>>(std::move(audios))),
          param_(std::move(param)) {}

    const QList<Audio>& audios() const { return *audios_; }
    const PlayAnywhereParam& param() const { return param_; }

    bool operator==(const PlayAnywhereResult& other) const {
        return audios_ == other.audios_ && param_ == other.param_;
    }

private:
    std::shared_ptr<const QList<Audio>> audios_;
    PlayAnywhereParam param_;
};
