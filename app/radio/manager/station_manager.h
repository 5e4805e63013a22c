#pragma once

#include "common/data/audio.h"
#include "radio/manager/radio_connected_manager.h"

#include <QString>

#include <optional>

// One station by uuid for its page and card: the starred one, else the directory's; none
// for a uuid the directory does not know.
class StationManager : public RadioConnectedManager<std::optional<Audio>> {
public:
    explicit StationManager(QString uuid) : uuid_(std::move(uuid)) {}

protected:
    QCoro::Task<std::optional<Audio>> ask(RadioManager& radio) override {
        return radio.getAudioByUUID(uuid_);
    }

private:
    QString uuid_;
};

inline const Family<StationManager, QString> stationManagerProvider{"stationManagerProvider",
                                                                    Lifetime::autoDispose};
