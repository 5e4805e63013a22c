#include "local_audio/persistence/library_cover_dao.h"

#include "common/persistence/database.h"
#include "common/persistence/tables.h"

using namespace Qt::StringLiterals;

LibraryCoverDao::LibraryCoverDao(std::shared_ptr<Database> database) : db_(std::move(database)) {}

QCoro::Task<std::optional<QByteArray>> LibraryCoverDao::getAlbumCover(qint64 albumId) {
    return db_->run([albumId](SqlConnection& c) -> std::optional<QByteArray> {
        const auto rows = c.select<AlbumArtTableData>(u"album = ?"_s, {albumId}, u"LIMIT 1"_s);
        if (rows.isEmpty()) return std::nullopt;
        return rows.first().pictureData;
    });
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
            if (c.update(art, u"album = ?"_s, {albumId}) == 0)
                c.insert(AlbumArtTableCompanion::insert(albumId, data, mimeType),
                         InsertMode::insertOrReplace);
        });
}
