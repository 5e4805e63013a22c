#pragma once

#include "local_audio/manager/library_query_manager.h"

// Whether the library matches the music folder; the library page offers a rescan when it turns
// false.
class TracksSyncedManager : public LibraryQueryManager<bool> {
public:
    explicit TracksSyncedManager(LazyService<LocalAudioService> service)
        : service_(std::move(service)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<TracksSyncedManager> fromServices(ServiceRegistry& services) {
        return std::make_unique<TracksSyncedManager>(LazyService<LocalAudioService>::in(services));
    }

protected:
    QCoro::Task<bool> query() override { return service_->areTracksSynced(); }

private:
    LazyService<LocalAudioService> service_;
};

inline const Provider<TracksSyncedManager> tracksSyncedManagerProvider{
    "tracksSyncedManagerProvider", Lifetime::keepAlive, &TracksSyncedManager::fromServices};
