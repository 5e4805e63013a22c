#pragma once

#include "local_audio/manager/library_query_manager.h"

// Whether the library has at least one title.
class HasTracksManager : public LibraryQueryManager<bool> {
public:
    explicit HasTracksManager(LazyService<LocalAudioService> service)
        : service_(std::move(service)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<HasTracksManager> fromServices(ServiceRegistry& services) {
        return std::make_unique<HasTracksManager>(LazyService<LocalAudioService>::in(services));
    }

protected:
    QCoro::Task<bool> query() override { return service_->hasTracks(); }

private:
    LazyService<LocalAudioService> service_;
};

inline const Provider<HasTracksManager> hasTracksManagerProvider{
    "hasTracksManagerProvider", Lifetime::autoDispose, &HasTracksManager::fromServices};
