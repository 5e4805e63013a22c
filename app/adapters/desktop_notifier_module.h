#pragma once

#include <QString>

#include <memory>

#include <qcoro/qcorotask.h>

class NotificationsPlugin;

// Sets the platform's desktop notifier up with the application's identifier.
class DesktopNotifierModule {
public:
    static const QString appName;
    QCoro::Task<std::shared_ptr<NotificationsPlugin>> create() const;
};
