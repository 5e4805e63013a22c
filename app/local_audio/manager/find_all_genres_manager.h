#pragma once

#include "local_audio/manager/library_query_manager.h"

// All genre names in natural order.
class FindAllGenresManager : public LibraryQueryManager<QStringList> {
protected:
    QCoro::Task<QStringList> query() override { return queries()->findAllGenres(); }
};

inline const Provider<FindAllGenresManager> findAllGenresManagerProvider{
    "findAllGenresManagerProvider", Lifetime::autoDispose};
