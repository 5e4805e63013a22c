/*
 * Shows a message as a desktop notification on a best-effort basis: the wait has a time limit, and
 * a failure to show it is logged instead of reaching the caller.
 */
#include "notifications/service/notifications_service.h"

#include "platform/async.h"
#include "platform/logger.h"
#include "platform/plugins/notifications_plugin.h"

#include <QUuid>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {
class NotificationTimeoutException : public std::runtime_error {
public:
    NotificationTimeoutException() : std::runtime_error("the notification server did not answer") {}
};
const QString tag = u"NotificationsService"_s;
}  // namespace

NotificationsService::NotificationsService(std::shared_ptr<NotificationsPlugin> notifier)
    : notifier_(std::move(notifier)) {}

QCoro::Task<void> NotificationsService::notify(QString message) {
    DesktopNotification notification;
    // A new random identifier for each call, so even equal messages get different ones.
    notification.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    notification.title = std::move(message);
    notification.silent = false;
    try {
        auto shown = notifier_->show(std::move(notification));
        const NotificationTimeoutException timeoutError;
        // If the plugin does not answer in time, timeoutError is thrown at the co_await and its
        // text is logged by the first handler below.
        auto bounded = withTimeout(std::move(shown), timeout, timeoutError);
        co_await std::move(bounded);
    } catch (const std::exception& error) {
        Logger::w(u"Notification not shown: "_s + QString::fromUtf8(error.what()), tag);
    } catch (...) {
        // Something not derived from std::exception has no what() text to log.
        Logger::w(u"Notification not shown"_s, tag);
    }
}
