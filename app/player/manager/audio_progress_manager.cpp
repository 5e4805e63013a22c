/*
 * Publishes state around awaited store calls; a QPointer taken beforehand tells whether the
 * manager still exists afterwards.
 */
#include "player/manager/audio_progress_manager.h"

#include <QPointer>

#include <algorithm>

QCoro::Task<void> AudioProgressManager::toggleAudiosProgress(QList<Audio> audios, bool value) {
    QPointer<AudioProgressManager> self(this);
    AudioProgressState toggling = state();
    toggling.isToggling = true;
    toggling.hasMissingDuration = false;
    setState(toggling);
    // Worked out before the list is moved from below; only switching on can set it, when at least
    // one audio has no duration.
    const bool missingDuration =
        value &&
        std::any_of(audios.cbegin(), audios.cend(), [](const Audio& a) { return !a.durationMs(); });
    const auto store = service();
    std::exception_ptr failure;
    try {
        co_await store->toggleAudiosProgress(std::move(audios), value);
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached after a failure too, so isToggling is false again before the exception is rethrown.
    if (self && self->mounted()) {
        setState(AudioProgressState{store->lastPositions(), false, missingDuration});
    }
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<void> AudioProgressManager::clearAll() {
    QPointer<AudioProgressManager> self(this);
    co_await service()->clearAllLastPositions();
    if (!self || !self->mounted()) co_return;
    AudioProgressState next = state();
    next.lastPositions.clear();
    setState(next);
}
