#pragma once

#include "local_audio/manager/library_query_manager.h"

// All artist names in natural order.
class FindAllArtistsManager : public LibraryQueryManager<QStringList> {
protected:
    QCoro::Task<QStringList> query() override { return queries()->findAllArtists(); }
};

inline const Provider<FindAllArtistsManager> findAllArtistsManagerProvider{
    "findAllArtistsManagerProvider", Lifetime::autoDispose};
