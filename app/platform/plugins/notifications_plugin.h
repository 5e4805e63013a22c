#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// One desktop notification. A desktop that numbers its notifications itself ignores the
// identifier.
struct DesktopNotification {
    QString identifier;
    QString title;
    // Plain text; a notifier whose desktop reads markup escapes it.
    QString body;
    bool silent = false;
};

// The desktop's notifications.
class NotificationsPlugin {
public:
    virtual ~NotificationsPlugin() = default;
    // Records the application's name; shown notifications carry it.
    virtual QCoro::Task<void> setUp(QString appName) = 0;
    // Shows a notification; a desktop without the service shows nothing.
    virtual QCoro::Task<void> show(DesktopNotification notification) = 0;
};
