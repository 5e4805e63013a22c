/*
 * Serves one stored image URL per uuid: the family makes a manager for each uuid, which passes it
 * to RadioManager when asked; without a stored image the state is none.
 */
#pragma once

#include "radio/manager/radio_connected_manager.h"

#include <QString>

#include <optional>

// The stored image URL of a starred station (side panel, cards).
class StationImageManager : public RadioConnectedManager<std::optional<QString>> {
public:
    explicit StationImageManager(QString uuid) : uuid_(std::move(uuid)) {}

protected:
    QCoro::Task<std::optional<QString>> ask(RadioManager& radio) override {
        return radio.getStationImageByUUID(uuid_);
    }

private:
    QString uuid_;
};

inline const Family<StationImageManager, QString> stationImageManagerProvider{
    "stationImageManagerProvider", Lifetime::autoDispose};
