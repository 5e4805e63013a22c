#pragma once

class ServiceRegistry;

// The library's entries of the service registry: its five DAOs (import, queries, tags,
// collections, covers) built anew on each lookup over the one Database, LocalAudioService
// and LocalCoverService created once on first lookup. Needs Database and SettingsService registered
// (looked up lazily).
class LocalAudioModule {
public:
    static void registerServices(ServiceRegistry& registry);
};
