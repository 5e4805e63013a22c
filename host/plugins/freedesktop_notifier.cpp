/*
 * Sends notifications as D-Bus calls to the desktop's notification service. setUp() stores the
 * application name that show() sends along, so it belongs first. The reply is awaited without
 * blocking the thread, and an error reply is only logged.
 */
#include "plugins/freedesktop_notifier.h"

#include "platform/logger.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>

#include <qcoro/qcorodbuspendingcall.h>

using namespace Qt::StringLiterals;

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection bus) : bus_(std::move(bus)) {}

QCoro::Task<void> FreedesktopNotifier::setUp(QString appName) {
    appName_ = std::move(appName);
    co_return;
}

QCoro::Task<void> FreedesktopNotifier::show(DesktopNotification notification) {
    auto call = QDBusMessage::createMethodCall(u"org.freedesktop.Notifications"_s,
                                               u"/org/freedesktop/Notifications"_s,
                                               u"org.freedesktop.Notifications"_s, u"Notify"_s);
    // Servers may read markup in the body: outside texts go in escaped. The summary is
    // plain text by the protocol.
    QVariantMap hints;
    hints.insert(u"suppress-sound"_s, notification.silent);
    // The argument order and the exact integer types form the signature of Notify. Id 0 asks for a
    // new notification instead of replacing one, and a timeout of -1 leaves the duration to the
    // server.
    call << appName_ << uint(0) << QString() << notification.title
         << notification.body.toHtmlEscaped() << QStringList() << hints << int(-1);
    QDBusPendingCall pending = bus_.asyncCall(call);
    const QDBusMessage reply = co_await pending;
    if (reply.type() == QDBusMessage::ErrorMessage)
        Logger::w(u"Notification not shown: "_s + reply.errorMessage(), u"FreedesktopNotifier"_s);
}
