#pragma once

#include "platform/clock.h"

#include <QString>

#include <memory>

#include <qcoro/qcorotask.h>

class NotificationsPlugin;

// Shows desktop notifications for what happens in the background (new podcast episodes).
class NotificationsService {
public:
    // How long a notification server may take to answer before the notification is given up.
    static constexpr Millis timeout = std::chrono::seconds(5);

    explicit NotificationsService(std::shared_ptr<NotificationsPlugin> notifier);

    // One notification with `message` as its title and nothing else, with a new identifier and
    // sound. Never throws: a missing, failing or slow server is only logged.
    QCoro::Task<void> notify(QString message);

private:
    std::shared_ptr<NotificationsPlugin> notifier_;
};
