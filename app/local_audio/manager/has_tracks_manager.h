#pragma once

#include "local_audio/manager/library_query_manager.h"

// Whether the library has at least one title.
class HasTracksManager : public LibraryQueryManager<bool> {
protected:
    QCoro::Task<bool> query() override { return service()->hasTracks(); }
};

inline const Provider<HasTracksManager> hasTracksManagerProvider{"hasTracksManagerProvider",
                                                                 Lifetime::autoDispose};
