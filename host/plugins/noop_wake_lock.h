#pragma once

#include "platform/plugins/wake_lock_plugin.h"

// A wake lock where the desktop has no screen saver service: the screen does as it likes.
class NoopWakeLock : public WakeLockPlugin {
public:
    QCoro::Task<void> enable() override { co_return; }
    QCoro::Task<void> disable() override { co_return; }
    bool enabled() const override { return false; }
};
