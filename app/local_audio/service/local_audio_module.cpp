#include "local_audio/service/local_audio_module.h"

#include "common/persistence/database.h"
#include "local_audio/persistence/local_audio_dao.h"
#include "local_audio/service/local_audio_service.h"
#include "local_audio/service/local_cover_service.h"
#include "platform/service_registry.h"
#include "settings/service/settings_service.h"

void LocalAudioModule::registerServices(ServiceRegistry& registry) {
    registry.registerFactory<LocalAudioDao>(
        [&registry]() { return std::make_shared<LocalAudioDao>(registry.get<Database>()); });
    registry.registerLazySingleton<LocalAudioService>([&registry]() {
        return std::make_shared<LocalAudioService>(registry.get<LocalAudioDao>(), registry.get<SettingsService>());
    });
    registry.registerLazySingleton<LocalCoverService>(
        [&registry]() { return std::make_shared<LocalCoverService>(registry.get<LocalAudioDao>()); });
}
