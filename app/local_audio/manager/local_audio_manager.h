#pragma once

#include "local_audio/data/local_audio_state.h"
#include "platform/lazy_service.h"
#include "platform/state/state_scope.h"

#include <QString>

#include <memory>
#include <optional>

class LocalAudioService;

// The library load: loading (with its progress) until LocalAudioService::init returns,
// then the failed imports of that load. Every library query manager waits for it and
// starts over when a new load begins.
class LocalAudioManager : public AsyncManager<LocalAudioState> {
public:
    explicit LocalAudioManager(LazyService<LocalAudioService> service)
        : service_(std::move(service)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<LocalAudioManager> fromServices(ServiceRegistry& services);

    // A forced rescan of the stored folder, or of `directory` (stored as the new music
    // folder). Never throws: a failure becomes the error state and the result is then a
    // state without failed imports.
    QCoro::Task<LocalAudioState> initAudios(std::optional<QString> directory = std::nullopt);

protected:
    QCoro::Task<LocalAudioState> build(Ref& ref) override;

private:
    std::function<void(double)> progressCallback();

    LazyService<LocalAudioService> service_;
};

inline const Provider<LocalAudioManager> localAudioManagerProvider{
    "localAudioManagerProvider", Lifetime::keepAlive, &LocalAudioManager::fromServices};
