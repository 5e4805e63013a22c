#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class Database;

// The albums' art as the library stores it, and the title file a cover can be read from.
// Every operation is one job on the database thread. Keeps nothing but the database and
// may be dropped while its jobs run.
class LibraryCoverDao {
public:
    explicit LibraryCoverDao(std::shared_ptr<Database> database);

    QCoro::Task<std::optional<QByteArray>> getAlbumCover(qint64 albumId);
    QCoro::Task<std::optional<QString>> findPathOfFirstTrackInAlbum(qint64 albumId);
    // Stores the album's art: a new row, or new bytes and type for the existing one.
    QCoro::Task<void> addAlbumCover(qint64 albumId, QByteArray data, QString mimeType);

private:
    std::shared_ptr<Database> db_;
};
