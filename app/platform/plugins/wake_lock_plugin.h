#pragma once

#include <qcoro/qcorotask.h>

// Keeps the screen awake (while a video plays).
class WakeLockPlugin {
public:
    virtual ~WakeLockPlugin() = default;
    virtual QCoro::Task<void> enable() = 0;
    virtual QCoro::Task<void> disable() = 0;
    virtual bool enabled() const = 0;
};
