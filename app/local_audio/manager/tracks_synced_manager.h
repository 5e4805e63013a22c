#pragma once

#include "local_audio/manager/library_query_manager.h"

// Whether the library matches the music folder; the library page offers a rescan when it turns
// false.
class TracksSyncedManager : public LibraryQueryManager<bool> {
protected:
    QCoro::Task<bool> query() override { return service()->areTracksSynced(); }
};

inline const Provider<TracksSyncedManager> tracksSyncedManagerProvider{
    "tracksSyncedManagerProvider", Lifetime::keepAlive};
