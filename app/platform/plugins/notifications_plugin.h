#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// The desktop's notifications.
class NotificationsPlugin {
public:
    virtual ~NotificationsPlugin() = default;
    // Records the application's name; shown notifications carry it.
    virtual QCoro::Task<void> setUp(QString appName) = 0;
    // Shows a notification; a desktop without the service shows nothing.
    virtual QCoro::Task<void> show(QString title, QString body) = 0;
};
