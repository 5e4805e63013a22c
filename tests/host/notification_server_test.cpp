/*
 * Sends messages through the notifications service and the notifier, once to a recording server on
 * a private bus and once with no bus. The first test compares what arrived with what was sent; the
 * second expects the call to end with a warning in the log and no exception.
 */
#include "fake_notification_server.h"
#include "notifications/service/notifications_service.h"
#include "platform/async.h"
#include "plugins/freedesktop_notifier.h"
#include "private_bus.h"
#include "support/log_capture.h"

#include <QDBusConnection>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(NotificationServerTest, TheMessageArrivesAsTheSummaryExactlyAsWritten) {
    PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "dbus-daemon is not available";
    QDBusConnection serverSide = bus.connect(u"notification-server"_s);
    FakeNotificationServer server;
    // The object is exported before the name is claimed, so whoever sees the name also finds
    // something that answers.
    ASSERT_TRUE(serverSide.registerObject(u"/org/freedesktop/Notifications"_s, &server,
                                          QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serverSide.registerService(u"org.freedesktop.Notifications"_s));

    auto notifier = std::make_shared<FreedesktopNotifier>(bus.connect(u"notification-client"_s));
    awaitSync(notifier->setUp(u"org.brimwell.Tavelune"_s));
    NotificationsService service(notifier);
    // The tag and the entity would come out changed if the text were escaped or stripped on its
    // way.
    const QString message = u"New episode available: <b>Bold</b> &amp; more"_s;
    awaitSync(service.notify(message));

    ASSERT_EQ(server.shown.size(), 1);
    EXPECT_EQ(server.shown[0].appName, u"org.brimwell.Tavelune"_s);
    EXPECT_EQ(server.shown[0].summary, message);
    EXPECT_TRUE(server.shown[0].body.isEmpty());
    // A missing hint would be an invalid QVariant, which does not equal false, so the hint must
    // really have been sent.
    EXPECT_EQ(server.shown[0].hints.value(u"suppress-sound"_s), QVariant(false));
}

TEST(NotificationServerTest, WithoutABusNotifyEndsQuietly) {
    LogCapture logs;
    // No connection was opened under this name, so this one is not connected.
    auto notifier = std::make_shared<FreedesktopNotifier>(QDBusConnection(u"no-bus"_s));
    NotificationsService service(notifier);
    EXPECT_NO_THROW(awaitSync(service.notify(u"Anyone there?"_s)));
    EXPECT_FALSE(logs.messages(ReportType::warning).empty());
}

}  // namespace
