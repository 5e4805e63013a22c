#pragma once

#include "local_audio/manager/library_query_manager.h"

// All titles of the library, by title in natural order: what the add-titles field of a
// playlist page chooses from. Dropped when no such field is shown.
class FindAllTracksManager : public LibraryQueryManager<QList<Audio>> {
protected:
    QCoro::Task<QList<Audio>> query() override { return queries()->findAllTracks(); }
};

inline const Provider<FindAllTracksManager> findAllTracksManagerProvider{
    "findAllTracksManagerProvider", Lifetime::autoDispose};
