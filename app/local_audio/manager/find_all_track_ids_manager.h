#pragma once

#include "local_audio/manager/library_query_manager.h"

// The row ids of all titles, by title in natural order: what the titles tab holds of a
// library of any size (the rows' text is fetched by page, as shown).
class FindAllTrackIdsManager : public LibraryQueryManager<QList<qint64>> {
protected:
    QCoro::Task<QList<qint64>> query() override { return queries()->findAllTrackIds(); }
};

inline const Provider<FindAllTrackIdsManager> findAllTrackIdsManagerProvider{
    "findAllTrackIdsManagerProvider", Lifetime::autoDispose};
