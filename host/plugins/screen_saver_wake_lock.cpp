/*
 * Keeps the inhibit cookie the desktop's screen saver hands out: enable() asks for it, disable()
 * and the destructor give it back, and having a cookie is what counts as enabled. Both coroutines
 * send their call asynchronously and suspend until the reply, so the event loop runs on meanwhile.
 * A failed request leaves the cookie unset, and a later enable() asks again.
 */
#include "plugins/screen_saver_wake_lock.h"

#include "platform/logger.h"

#include <QDBusMessage>
#include <QDBusPendingCall>

#include <qcoro/qcorodbuspendingcall.h>

using namespace Qt::StringLiterals;

namespace {
QDBusMessage screenSaverCall(const QString& method) {
    return QDBusMessage::createMethodCall(u"org.freedesktop.ScreenSaver"_s,
                                          u"/org/freedesktop/ScreenSaver"_s,
                                          u"org.freedesktop.ScreenSaver"_s, method);
}
const QString tag = u"ScreenSaverWakeLock"_s;
}  // namespace

ScreenSaverWakeLock::ScreenSaverWakeLock(QDBusConnection bus) : bus_(std::move(bus)) {}

ScreenSaverWakeLock::~ScreenSaverWakeLock() {
    if (cookie_ && bus_.isConnected()) {
        auto call = screenSaverCall(u"UnInhibit"_s);
        call << *cookie_;
        // A destructor cannot await, so the release is sent without waiting for its reply.
        bus_.call(call, QDBus::NoBlock);
    }
}

QCoro::Task<void> ScreenSaverWakeLock::enable() {
    if (cookie_) co_return;
    auto call = screenSaverCall(u"Inhibit"_s);
    call << u"Tavelune"_s << u"Playing a video"_s;
    QDBusPendingCall pending = bus_.asyncCall(call);
    const QDBusMessage reply = co_await pending;
    // An error carries no cookie and neither does an empty reply; checking both keeps constFirst()
    // off an empty list.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        Logger::w(u"The screen may go dark: "_s + reply.errorMessage(), tag);
        co_return;
    }
    cookie_ = reply.arguments().constFirst().toUInt();
}

QCoro::Task<void> ScreenSaverWakeLock::disable() {
    if (!cookie_) co_return;
    auto call = screenSaverCall(u"UnInhibit"_s);
    call << *cookie_;
    // Cleared before the wait, so a second disable() in the meantime returns at once instead of
    // releasing the same cookie twice.
    cookie_.reset();
    QDBusPendingCall pending = bus_.asyncCall(call);
    const QDBusMessage reply = co_await pending;
    if (reply.type() == QDBusMessage::ErrorMessage)
        Logger::w(u"Could not release the screen: "_s + reply.errorMessage(), tag);
}
