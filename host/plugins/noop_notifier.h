#pragma once

#include "platform/plugins/notifications_plugin.h"

// Notifications where the desktop has no notification service: nothing is shown.
class NoopNotifier : public NotificationsPlugin {
public:
    QCoro::Task<void> setUp(QString) override { co_return; }
    QCoro::Task<void> show(DesktopNotification) override { co_return; }
};
