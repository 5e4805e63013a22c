/*
 * Restores the window from the preferences at the start, writes later changes back, and runs an
 * orderly end when the window closes. The event handlers return at once and leave their writes to
 * detached tasks. From the first close request on, resize events are ignored and the close
 * sequence stores the size itself. A failure in one step of that sequence is caught there, so the
 * later steps still run.
 */
#include "app/window_size_to_settings_listener.h"

#include "common/data/preference_keys.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "platform/plugins/window_manager_plugin.h"
#include "player/service/player_service.h"
#include "settings/service/preferences_store.h"

using namespace Qt::StringLiterals;

namespace {
const QString tag = u"WindowSizeToSettingsListener"_s;

// Outside the coroutine: g++ 12 loses the coroutine when it catches before its first
// suspension.
void logFailure(const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
        Logger::e(std::current_exception(), tag);
    }
}
}  // namespace

// Holds the completer that the running sequence completes and closed waits on. It sits behind a
// shared pointer so that the sequence can keep its own hold on it.
struct WindowSizeToSettingsListener::Sequence {
    Completer<void> done;
};

// The lambda captures the player by value, so the stored function keeps the player alive.
WindowSizeToSettingsListener::WindowSizeToSettingsListener(
    std::shared_ptr<WindowManagerPlugin> window, std::shared_ptr<PreferencesStore> preferences,
    std::shared_ptr<PlayerService> player)
    : WindowSizeToSettingsListener(std::move(window), std::move(preferences),
                                   [player]() { return player->shutdown(); }) {}

WindowSizeToSettingsListener::WindowSizeToSettingsListener(
    std::shared_ptr<WindowManagerPlugin> window, std::shared_ptr<PreferencesStore> preferences,
    std::function<QCoro::Task<void>()> shutdownPlayer, Clock& clock)
    : window_(std::move(window)),
      preferences_(std::move(preferences)),
      shutdownPlayer_(std::move(shutdownPlayer)),
      clock_(clock) {}

WindowSizeToSettingsListener::~WindowSizeToSettingsListener() {
    *alive_ = false;
    // The constructors do not register the listener; whoever does can leave the removal to this
    // line.
    if (window_) window_->removeListener(this);
}

// A stored value of another type counts as missing: the text "true" gives the fallback.
bool WindowSizeToSettingsListener::flag(const QString& key, bool fallback) const {
    const auto value = preferences_->get(key);
    return value && value->typeId() == QMetaType::Bool ? value->toBool() : fallback;
}

QCoro::Task<void> WindowSizeToSettingsListener::init() {
    window_->setPreventClose(true);
    // Written just when the key is absent, so a stored false survives the next start.
    if (!preferences_->contains(PreferenceKeys::saveWindowSize)) {
        const QVariant yes(true);
        co_await preferences_->set(PreferenceKeys::saveWindowSize, yes);
    }
    // Full screen comes before maximised: with both flags stored, the window is made full screen
    // and maximize is not called.
    if (flag(PreferenceKeys::windowFullscreen, false)) {
        window_->setFullScreen(true);
    } else if (flag(PreferenceKeys::windowMaximized, false)) {
        window_->maximize();
    } else {
        // Takes whole and real numbers by way of a double and cuts the fraction, so a stored
        // 1280.7 gives 1280. A missing value or one of another type gives the setting's default.
        const auto number = [this](const Setting<qint64>& setting) {
            const auto v = preferences_->get(setting);
            if (!v || (v->typeId() != QMetaType::LongLong && v->typeId() != QMetaType::Int &&
                       v->typeId() != QMetaType::Double))
                return int(setting.defaultValue());
            return int(v->toDouble());
        };
        // The window plugin keeps the size within the minimum and the screen.
        window_->setSize(
            QSize(number(PreferenceKeys::windowWidth), number(PreferenceKeys::windowHeight)));
    }
}

void WindowSizeToSettingsListener::onWindowResized() {
    if (closing_) return;
    QSize size;
    try {
        size = window_->size();
    } catch (...) {
        Logger::e(std::current_exception(), tag);
        return;
    }
    if (closing_ || !flag(PreferenceKeys::saveWindowSize, true)) return;
    // The data goes in as parameters and not as captures: the lambda object dies at the end of
    // this statement, while parameters are copied into the coroutine's frame and outlast the
    // suspensions.
    [](std::shared_ptr<PreferencesStore> prefs, std::shared_ptr<bool> alive,
       QSize size) -> QCoro::Task<void> {
        const QVariant height(qint64(size.height())), width(qint64(size.width()));
        co_await prefs->set(PreferenceKeys::windowHeight, height);
        // The flag is shared, so it can still be read after the destructor has cleared it.
        if (!*alive) co_return;
        co_await prefs->set(PreferenceKeys::windowWidth, width);
    }(preferences_, alive_, size);
}

void WindowSizeToSettingsListener::storeFlag(const QString& key, bool value) {
    detachLogged(preferences_->set(key, QVariant(value)), tag);
}

void WindowSizeToSettingsListener::onWindowEnterFullScreen() {
    // The video's full screen must not come back at the next start, so the stored flag stays as it
    // was.
    if (fullScreenNotOwn_ && fullScreenNotOwn_()) return;
    storeFlag(PreferenceKeys::windowFullscreen, true);
}
void WindowSizeToSettingsListener::onWindowLeaveFullScreen() {
    storeFlag(PreferenceKeys::windowFullscreen, false);
}
void WindowSizeToSettingsListener::onWindowMaximize() {
    storeFlag(PreferenceKeys::windowMaximized, true);
}
void WindowSizeToSettingsListener::onWindowUnmaximize() {
    storeFlag(PreferenceKeys::windowMaximized, false);
}

void WindowSizeToSettingsListener::onWindowClose() {
    // A second close request during shutdown does nothing.
    if (closing_) return;
    // Raised before the sequence starts, so resize events during the shutdown no longer write a
    // size.
    closing_ = true;
    sequence_ = std::make_shared<Sequence>();
    detachLogged(shutdownSequence(), tag);
}

QCoro::Task<void> WindowSizeToSettingsListener::closed() {
    if (!sequence_) co_return;
    auto done = sequence_->done.future();
    co_await done;
}

// Stores a size just for the normal state; the size of a maximised or full-screen window would
// replace the one to go back to. The stored flags decide this, not the window, which has been told
// to hide by then.
QCoro::Task<void> WindowSizeToSettingsListener::storeSize() {
    if (!flag(PreferenceKeys::saveWindowSize, true) ||
        flag(PreferenceKeys::windowMaximized, false) ||
        flag(PreferenceKeys::windowFullscreen, false) || (fullScreenNotOwn_ && fullScreenNotOwn_()))
        co_return;
    const QSize size = window_->size();
    // An empty size is not written, so the last usable one stays in the preferences.
    if (size.width() <= 0 || size.height() <= 0) co_return;
    const QVariant height(qint64(size.height())), width(qint64(size.width()));
    co_await preferences_->set(PreferenceKeys::windowHeight, height);
    co_await preferences_->set(PreferenceKeys::windowWidth, width);
}

QCoro::Task<void> WindowSizeToSettingsListener::shutdownSequence() {
    // Everything the sequence needs is held here: the listener may go before it ends.
    auto window = window_;
    auto sequence = sequence_;
    logFailure([&] { window->hide(); });
    try {
        co_await storeSize();
    } catch (...) {
        // Not worth a report: the window is going anyway.
    }
    try {
        // A stuck engine or database write must not keep the application from quitting.
        auto shutdown = shutdownPlayer_();
        const Millis limit = shutdownLimit;
        const ShutdownTimeoutException timeout;
        // Waits at most 5000 ms. A player that fails or runs over the limit ends in the log below,
        // and the sequence goes on to destroy the window.
        co_await withTimeout(std::move(shutdown), limit, timeout, clock_);
    } catch (...) {
        Logger::e(std::current_exception(), tag);
    }
    logFailure([&] { window->destroy(); });
    // Reached after a failed step too, since each is caught on its own; without it a caller
    // waiting in closed would never go on.
    sequence->done.complete();
}
