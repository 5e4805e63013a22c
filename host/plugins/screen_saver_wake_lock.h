#pragma once

#include "platform/plugins/wake_lock_plugin.h"

#include <QDBusConnection>

#include <optional>

// Keeps the screen awake through the screen saver's inhibit call on the session bus. A
// desktop without the service logs a warning and stays as it is.
class ScreenSaverWakeLock : public WakeLockPlugin {
public:
    explicit ScreenSaverWakeLock(QDBusConnection bus);
    ~ScreenSaverWakeLock() override;

    QCoro::Task<void> enable() override;
    QCoro::Task<void> disable() override;
    bool enabled() const override { return cookie_.has_value(); }

private:
    QDBusConnection bus_;
    std::optional<uint> cookie_;
};
