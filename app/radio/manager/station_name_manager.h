/*
 * Serves one stored name per uuid: the family makes a manager for each uuid, which hands it to
 * RadioManager when asked; without a stored name the state is none.
 */
#pragma once

#include "radio/manager/radio_connected_manager.h"

#include <QString>

#include <optional>

// The stored name of a starred station (side panel, cards).
class StationNameManager : public RadioConnectedManager<std::optional<QString>> {
public:
    explicit StationNameManager(QString uuid) : uuid_(std::move(uuid)) {}

protected:
    QCoro::Task<std::optional<QString>> ask(RadioManager& radio) override {
        return radio.getStationNameByUUID(uuid_);
    }

private:
    QString uuid_;
};

inline const Family<StationNameManager, QString> stationNameManagerProvider{
    "stationNameManagerProvider", Lifetime::autoDispose};
