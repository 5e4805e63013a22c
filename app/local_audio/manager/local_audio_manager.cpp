/*
 * Runs the library load through the audio service, either as the provider's build or on request
 * with an optional new directory. Both ways report progress as the loading state and end in a
 * state holding the failed imports and a fresh load id.
 */
#include "local_audio/manager/local_audio_manager.h"

#include "local_audio/service/local_audio_service.h"
#include "platform/service_registry.h"

#include <QPointer>

#include <atomic>

namespace {

// Each finished load gets its own id, so two loads with the same failures still differ.
std::uint64_t nextLoadId() {
    static std::uint64_t id = 0;
    return ++id;
}

}  // namespace

std::unique_ptr<LocalAudioManager> LocalAudioManager::fromServices(ServiceRegistry& services) {
    return std::make_unique<LocalAudioManager>(LazyService<LocalAudioService>::in(services));
}

std::function<void(double)> LocalAudioManager::progressCallback() {
    // The service holds this callback during the load and may call it after the manager is gone;
    // the guarded pointer turns such calls into nothing.
    QPointer<LocalAudioManager> self(this);
    return [self](double progress) {
        if (self) self->setLoading(progress);
    };
}

QCoro::Task<LocalAudioState> LocalAudioManager::build(Ref&) {
    auto service = service_.get();
    LocalAudioInitOptions options;
    options.updateProgress = progressCallback();
    auto loading = service->init(false, std::move(options));
    const LocalAudioInitResult result = co_await std::move(loading);
    co_return LocalAudioState{result.failedImports, nextLoadId()};
}

QCoro::Task<LocalAudioState> LocalAudioManager::initAudios(std::optional<QString> directory) {
    QPointer<LocalAudioManager> self(this);
    setLoading(0.0);
    std::optional<LocalAudioState> value;
    std::exception_ptr error;
    // Unlike build, which lets an exception leave the coroutine, this keeps it and puts it into
    // the state itself.
    try {
        auto service = service_.get();
        LocalAudioInitOptions options;
        options.newDirectory = std::move(directory);
        options.updateProgress = progressCallback();
        auto loading = service->init(true, std::move(options));
        const LocalAudioInitResult result = co_await std::move(loading);
        value = LocalAudioState{result.failedImports, nextLoadId()};
    } catch (...) {
        error = std::current_exception();
    }
    // Without the manager only the return value is left: the result, or a default state after a
    // failure.
    if (!self) co_return value.value_or(LocalAudioState{});
    if (value) {
        setData(*value);
        co_return *value;
    }
    setError(error);
    // The caller gets a default state rather than an exception, so the failure shows only in the
    // manager's error.
    co_return LocalAudioState{};
}
