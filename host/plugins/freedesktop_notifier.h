#pragma once

#include "platform/plugins/notifications_plugin.h"

#include <QDBusConnection>

// Desktop notifications through the notification service on the session bus.
class FreedesktopNotifier : public NotificationsPlugin {
public:
    explicit FreedesktopNotifier(QDBusConnection bus);

    QCoro::Task<void> setUp(QString appName) override;
    // A desktop without the service logs a warning and shows nothing.
    QCoro::Task<void> show(DesktopNotification notification) override;

    const QString& appName() const { return appName_; }

private:
    QDBusConnection bus_;
    QString appName_;
};
