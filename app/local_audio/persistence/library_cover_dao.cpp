/*
 * Stores album art and reads it back in batches. Cover requests go to a loader that collects album
 * ids and hands them to one query on the database thread, while the other operations are jobs of
 * their own. The loader's read function holds the database and not the DAO, so a running read does
 * not need the DAO to live on.
 */
#include "local_audio/persistence/library_cover_dao.h"

#include "common/persistence/database.h"
#include "common/persistence/tables.h"

using namespace Qt::StringLiterals;

namespace {

// Covers are read this many to a query: the first ones are then decoded while the rest of a
// grid's covers (some 20 KiB each) are still being read.
constexpr int kCoversPerRead = 16;

// An album without an art row has no entry in the result.
QCoro::Task<QHash<qint64, std::optional<QByteArray>>> readCovers(std::shared_ptr<Database> db,
                                                                 QList<qint64> albumIds) {
    return db->run([albumIds = std::move(albumIds)](SqlConnection& c) {
        QHash<qint64, std::optional<QByteArray>> covers;
        covers.reserve(albumIds.size());
        // The ids travel as one JSON argument, so the SQL text is the same for one album or
        // sixteen.
        c.query(u"SELECT album, picture_data FROM album_art_table WHERE album"_s + sqlInJsonSet,
                {sqlJsonSet(albumIds)},
                [&](SqlStatement& st) { covers.insert(st.integer(0), st.blob(1)); });
        return covers;
    });
}

}  // namespace

// The loader's closure copies db_, so db_ must stay declared before covers_ in the class.
LibraryCoverDao::LibraryCoverDao(std::shared_ptr<Database> database)
    : db_(std::move(database)),
      covers_([db = db_](QList<qint64> albumIds) { return readCovers(db, std::move(albumIds)); },
              kCoversPerRead) {}

QCoro::Task<std::optional<QByteArray>> LibraryCoverDao::getAlbumCover(qint64 albumId) {
    return covers_.load(albumId);
}

QCoro::Task<std::optional<QString>> LibraryCoverDao::findPathOfFirstTrackInAlbum(qint64 albumId) {
    return db_->run([albumId](SqlConnection& c) -> std::optional<QString> {
        const auto rows = c.select<TrackTableData>(u"album = ?"_s, {albumId}, u"LIMIT 1"_s);
        if (rows.isEmpty()) return std::nullopt;
        return rows.first().path;
    });
}

QCoro::Task<void> LibraryCoverDao::addAlbumCover(qint64 albumId, QByteArray data,
                                                 QString mimeType) {
    return db_->transaction(
        [albumId, data = std::move(data), mimeType = std::move(mimeType)](SqlConnection& c) {
            AlbumArtTableCompanion art;
            art.pictureData = data;
            art.pictureMimeType = mimeType;
            // No changed row means that the album has no art yet, and only then is a row inserted.
            if (c.update(art, u"album = ?"_s, {albumId}) == 0)
                c.insert(AlbumArtTableCompanion::insert(albumId, data, mimeType),
                         InsertMode::insertOrReplace);
        });
}
