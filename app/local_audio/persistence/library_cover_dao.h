#pragma once

#include "platform/batch_loader.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class Database;

// The albums' art as the library stores it, and the title file a cover can be read from.
// Every operation is one job on the database thread, except that the covers asked for in one
// event-loop turn are read together. Keeps nothing but the database and may be dropped while
// its jobs run.
class LibraryCoverDao {
public:
    explicit LibraryCoverDao(std::shared_ptr<Database> database);

    // Read with the other covers asked for in the same turn: a grid coming into sight reads
    // the covers of its cells with one query.
    QCoro::Task<std::optional<QByteArray>> getAlbumCover(qint64 albumId);
    QCoro::Task<std::optional<QString>> findPathOfFirstTrackInAlbum(qint64 albumId);
    // Stores the album's art: a new row, or new bytes and type for the existing one.
    QCoro::Task<void> addAlbumCover(qint64 albumId, QByteArray data, QString mimeType);

private:
    std::shared_ptr<Database> db_;
    BatchLoader<qint64, std::optional<QByteArray>> covers_;
};
