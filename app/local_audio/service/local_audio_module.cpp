/*
 * Wires the library's DAOs and services into the registry. Each lambda looks up what it needs only
 * when it runs, so Database and SettingsService may be registered after this, but before the first
 * lookup that reaches them. The DAOs all work over the registry's Database, and the two services
 * get theirs through the registry too.
 */
#include "local_audio/service/local_audio_module.h"

#include "common/persistence/database.h"
#include "local_audio/persistence/library_collections_dao.h"
#include "local_audio/persistence/library_cover_dao.h"
#include "local_audio/persistence/library_import_dao.h"
#include "local_audio/persistence/library_query_dao.h"
#include "local_audio/persistence/library_tag_dao.h"
#include "local_audio/service/local_audio_service.h"
#include "local_audio/service/local_cover_service.h"
#include "platform/service_registry.h"
#include "settings/service/settings_service.h"

// The lambdas hold the registry by reference, so it must stay in place for as long as lookups can
// run them.
void LocalAudioModule::registerServices(ServiceRegistry& registry) {
    registry.registerFactory<LibraryImportDao>(
        [&registry]() { return std::make_shared<LibraryImportDao>(registry.get<Database>()); });
    // One for all: the reads a grid's cells ask for in one turn are gathered into one query.
    registry.registerLazySingleton<LibraryQueryDao>(
        [&registry]() { return std::make_shared<LibraryQueryDao>(registry.get<Database>()); });
    registry.registerFactory<LibraryCollectionsDao>([&registry]() {
        return std::make_shared<LibraryCollectionsDao>(registry.get<Database>());
    });
    registry.registerFactory<LibraryCoverDao>(
        [&registry]() { return std::make_shared<LibraryCoverDao>(registry.get<Database>()); });
    registry.registerFactory<LibraryTagDao>(
        [&registry]() { return std::make_shared<LibraryTagDao>(registry.get<Database>()); });
    // The factories give this service import and tag DAO objects of its own, shared with no other
    // lookup.
    registry.registerLazySingleton<LocalAudioService>([&registry]() {
        return std::make_shared<LocalAudioService>(
            registry.get<LibraryImportDao>(), registry.get<SettingsService>(), LocalAudioScanner(),
            registry.get<LibraryTagDao>());
    });
    registry.registerLazySingleton<LocalCoverService>([&registry]() {
        return std::make_shared<LocalCoverService>(registry.get<LibraryCoverDao>());
    });
}
