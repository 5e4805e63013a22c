#pragma once

#include "common/data/audio.h"
#include "common/data/radio_station_record.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class Database;

// The user's radio library: starred stations by uuid and favourite tags by name. The sets
// come in the order they were stored in. Keeps nothing but the database and may be dropped
// while its jobs run.
class RadioDao {
public:
    explicit RadioDao(std::shared_ptr<Database> database);

    // The starred uuids.
    QCoro::Task<QStringList> getStarredStations();
    // The stored station as the directory would give it: NULL name as "", NULL bit rate and
    // clicks as 0.
    QCoro::Task<std::optional<RadioStationRecord>> getStationByUuid(QString uuid);
    // Inserts the station, or refreshes the ten columns it writes when its uuid is stored;
    // the other columns stay as they are. An absent uuid is stored as "".
    QCoro::Task<void> insertStarredStation(Audio station);
    QCoro::Task<void> deleteStarredStation(QString uuid);
    QCoro::Task<std::optional<QString>> getStationNameByUuid(QString uuid);
    QCoro::Task<std::optional<QString>> getStationImageByUuid(QString uuid);

    QCoro::Task<QStringList> getFavRadioTags();
    // A name already stored is left as it is.
    QCoro::Task<void> insertFavoriteRadioTag(QString name);
    QCoro::Task<void> deleteFavoriteRadioTag(QString name);

    // Empties both tables in one transaction.
    QCoro::Task<void> deleteRadioTables();

private:
    std::shared_ptr<Database> db_;
};
