#pragma once

#include "platform/clock.h"
#include "platform/plugins/window_listener.h"

#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

#include <qcoro/qcorotask.h>

class PlayerService;
class PreferencesStore;
class WindowManagerPlugin;

// The player did not shut down in time; the window is destroyed all the same.
class ShutdownTimeoutException : public std::runtime_error {
public:
    ShutdownTimeoutException() : std::runtime_error("PlayerService.shutdown timed out") {}
};

// Restores the window as it was left, records its normal-state size and its maximised and
// full-screen flags in the preferences, and runs the shutdown sequence when the user closes
// the window: hide, store the size, shut the player down (bounded), destroy the window.
class WindowSizeToSettingsListener : public WindowListener {
public:
    static constexpr std::chrono::milliseconds shutdownLimit{5000};

    WindowSizeToSettingsListener(std::shared_ptr<WindowManagerPlugin> window,
                                 std::shared_ptr<PreferencesStore> preferences,
                                 std::shared_ptr<PlayerService> player);
    // With the player's shutdown as a function (tests), and the clock that bounds it.
    WindowSizeToSettingsListener(std::shared_ptr<WindowManagerPlugin> window,
                                 std::shared_ptr<PreferencesStore> preferences,
                                 std::function<QCoro::Task<void>()> shutdownPlayer,
                                 Clock& clock = Clock::instance());
    ~WindowSizeToSettingsListener() override;

    QCoro::Task<void> init();
    // While it answers true, a full screen entered is not the window's own (the video's) and
    // is not stored.
    void setFullScreenNotOwn(std::function<bool()> check) { fullScreenNotOwn_ = std::move(check); }

    void onWindowResized() override;
    void onWindowEnterFullScreen() override;
    void onWindowLeaveFullScreen() override;
    void onWindowMaximize() override;
    void onWindowUnmaximize() override;
    void onWindowClose() override;

    bool isClosing() const { return closing_; }
    // The running close sequence, for tests; completes at once when none runs.
    QCoro::Task<void> closed();

private:
    bool flag(const QString& key, bool fallback) const;
    void storeFlag(const QString& key, bool value);
    QCoro::Task<void> storeSize();
    QCoro::Task<void> shutdownSequence();

    std::shared_ptr<WindowManagerPlugin> window_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::function<QCoro::Task<void>()> shutdownPlayer_;
    Clock& clock_;
    std::function<bool()> fullScreenNotOwn_;
    bool closing_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    struct Sequence;
    std::shared_ptr<Sequence> sequence_;
};
