#pragma once

#include "local_audio/manager/library_query_manager.h"

// All titles, by title in natural order.
class FindAllTracksManager : public LibraryQueryManager<QList<Audio>> {
protected:
    QCoro::Task<QList<Audio>> query() override { return service()->findAllTracks(); }
};

inline const Provider<FindAllTracksManager> findAllTracksManagerProvider{"findAllTracksManagerProvider", Lifetime::autoDispose};
