/*
 * Turns a relative jump into an absolute seek, dropping the fraction: 12.7 s plus 5 gives 17 s.
 */
#include "player/manager/position_manager.h"

QCoro::Task<void> PositionManager::seekInSeconds(int seconds) {
    const std::optional<Duration> position = state();
    if (!position) co_return;
    const qint64 target = position->count() / 1'000'000 + seconds;
    if (target < 0) co_return;
    co_await seek(std::chrono::seconds(target));
}
