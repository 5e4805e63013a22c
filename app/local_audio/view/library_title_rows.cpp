/*
 * Passes the requested ids on to the database query that finds their tracks.
 */
#include "local_audio/view/library_title_rows.h"

#include "local_audio/persistence/library_query_dao.h"

QCoro::Task<QList<std::optional<Audio>>> LibraryTitleRows::titles(QList<qint64> ids) const {
    return queries_->findTracksByIds(std::move(ids));
}
