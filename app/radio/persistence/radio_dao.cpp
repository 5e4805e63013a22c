/*
 * Runs the radio library's reads and writes as jobs on the database. Each method hands over a
 * lambda that owns copies of its arguments, and rows come back as plain lists, records or
 * optionals. Station writes update an existing row, tag writes ignore one, and the list reads rely
 * on both keeping the row's place.
 */
#include "radio/persistence/radio_dao.h"

#include "common/persistence/database.h"

using namespace Qt::StringLiterals;

RadioDao::RadioDao(std::shared_ptr<Database> database) : db_(std::move(database)) {}

QCoro::Task<QStringList> RadioDao::getStarredStations() {
    return db_->run([](SqlConnection& c) {
        QStringList uuids;
        // New rows get a rowid above the largest one, so this is the order of starring. Stations
        // A, B and C get 1, 2 and 3; unstarring B and starring it again gives it 4, and the list
        // reads A, C, B.
        for (const auto& row : c.select<StarredStationTableData>({}, {}, u"ORDER BY rowid"_s))
            uuids.append(row.uuid);
        return uuids;
    });
}

QCoro::Task<std::optional<RadioStationRecord>> RadioDao::getStationByUuid(QString uuid) {
    return db_->run([uuid](SqlConnection& c) -> std::optional<RadioStationRecord> {
        const auto rows = c.select<StarredStationTableData>(u"uuid = ?"_s, {uuid});
        if (rows.isEmpty()) return std::nullopt;
        const StarredStationTableData& row = rows.first();
        return RadioStationRecord{
            .stationuuid = row.uuid,
            .name = row.name.value_or(QString()),
            .urlResolved = row.urlResolved,
            .homepage = row.homepage,
            .favicon = row.favicon,
            .tags = row.tags,
            .language = row.language,
            .codec = row.codec,
            .bitrate = row.bitrate.value_or(0),
            .clickcount = row.clickCount.value_or(0),
        };
    });
}

QCoro::Task<void> RadioDao::insertStarredStation(Audio station) {
    StarredStationTableCompanion row =
        StarredStationTableCompanion::insert(station.uuid().value_or(QString()));
    // The record field names differ from the columns (title to name, website to homepage, imageUrl
    // to favicon). getStationByUuid reads the same columns back, so keep both lists in step.
    row.name = station.title();
    row.urlResolved = station.url();
    row.homepage = station.website();
    row.favicon = station.imageUrl();
    row.tags = station.radioTags();
    row.language = station.language();
    row.codec = station.codec();
    row.bitrate = station.bitRate();
    row.clickCount = station.clicks();
    return db_->run(
        [row = std::move(row)](SqlConnection& c) { c.insert(row, InsertMode::upsert); });
}

QCoro::Task<void> RadioDao::deleteStarredStation(QString uuid) {
    return db_->run([uuid](SqlConnection& c) {
        c.deleteWhere(StarredStationTable::info, u"uuid = ?"_s, {uuid});
    });
}

QCoro::Task<std::optional<QString>> RadioDao::getStationNameByUuid(QString uuid) {
    return db_->run([uuid](SqlConnection& c) -> std::optional<QString> {
        const auto rows = c.select<StarredStationTableData>(u"uuid = ?"_s, {uuid});
        // A missing row and a row whose name is NULL both give none; callers cannot tell them
        // apart.
        return rows.isEmpty() ? std::nullopt : rows.first().name;
    });
}

QCoro::Task<std::optional<QString>> RadioDao::getStationImageByUuid(QString uuid) {
    return db_->run([uuid](SqlConnection& c) -> std::optional<QString> {
        const auto rows = c.select<StarredStationTableData>(u"uuid = ?"_s, {uuid});
        return rows.isEmpty() ? std::nullopt : rows.first().favicon;
    });
}

QCoro::Task<QStringList> RadioDao::getFavRadioTags() {
    return db_->run([](SqlConnection& c) {
        QStringList names;
        for (const auto& row : c.select<FavoriteRadioTagTableData>({}, {}, u"ORDER BY rowid"_s))
            names.append(row.name);
        return names;
    });
}

QCoro::Task<void> RadioDao::insertFavoriteRadioTag(QString name) {
    FavoriteRadioTagTableCompanion row = FavoriteRadioTagTableCompanion::insert(std::move(name));
    // Ignoring a duplicate keeps the tag's rowid, and with it the tag's place in getFavRadioTags.
    return db_->run(
        [row = std::move(row)](SqlConnection& c) { c.insert(row, InsertMode::insertOrIgnore); });
}

QCoro::Task<void> RadioDao::deleteFavoriteRadioTag(QString name) {
    return db_->run([name](SqlConnection& c) {
        c.deleteWhere(FavoriteRadioTagTable::info, u"name = ?"_s, {name});
    });
}

QCoro::Task<void> RadioDao::deleteRadioTables() {
    // In one transaction a failure of the second delete also undoes the first.
    return db_->transaction([](SqlConnection& c) {
        c.deleteWhere(StarredStationTable::info);
        c.deleteWhere(FavoriteRadioTagTable::info);
    });
}
