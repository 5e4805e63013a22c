/*
 * An atomic switch that a low-priority thread reads at its first run of each work type.
 */
#include "local_audio/service/background_work.h"

#include <atomic>

namespace {
std::atomic<bool> lowPriorityLowersNice{true};
}  // namespace

void BackgroundWork::setLowersPriority(bool value) {
    lowPriorityLowersNice.store(value);
}

bool BackgroundWork::lowersPriority() {
    return lowPriorityLowersNice.load();
}
