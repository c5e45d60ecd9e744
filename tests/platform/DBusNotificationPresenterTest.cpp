// The desktop presenter against a fake notification service on a private bus
// that this test starts and stops itself (never the session's bus).
#include "platform/DBusNotificationPresenter.h"
#include "core/Log.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QTest>
#include <gtest/gtest.h>

namespace dayloom {
namespace {

// Each test gets its own private bus with two connections: one where the fake notification service
// serves, and one used by the presenter under test.
class DBusNotificationPresenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // scripts/setup installs dbus-daemon; its absence is a broken set-up, not a skip.
        ASSERT_TRUE(bus.started()) << "dbus-daemon could not be started";
        serviceBus = std::make_unique<QDBusConnection>(bus.connect(QStringLiteral("fake-service")));
        appBus = std::make_unique<QDBusConnection>(bus.connect(QStringLiteral("app")));
        ASSERT_TRUE(serviceBus->isConnected() && appBus->isConnected());
        // The fake records each Notify and close call it receives, and it can emit signals as the
        // service does.
        ASSERT_TRUE(fake.serveOn(*serviceBus));
    }
    void emitSignal(const char *name, const QVariantList &args) { fake.emitSignal(name, args); }

    test::PrivateBus bus;
    test::FakeNotificationService fake;
    std::unique_ptr<QDBusConnection> serviceBus;
    std::unique_ptr<QDBusConnection> appBus;
};

TEST_F(DBusNotificationPresenterTest, ShowsReplacesClosesAndReportsTaps)
{
    DBusNotificationPresenter presenter(*appBus);
    std::vector<ReceivedAction> taps;
    QObject::connect(&presenter, &NotificationPresenter::activated,
                     [&](const ReceivedAction &a) { taps.push_back(a); });
    NotificationChannel channel;
    channel.key = QStringLiteral("routine_notifications");

    NotificationContent reminder;
    reminder.id = 125;
    reminder.channelKey = channel.key;
    reminder.title = QStringLiteral("Morning");
    reminder.category = NotificationCategory::Alarm;
    presenter.show(reminder, channel);
    // Calls travel over the bus asynchronously, so the test waits up to five seconds for the fake
    // to record them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.notified.size() == 1; }, 5000));
    const test::NotifyCall &first = fake.notified[0];
    // A first notification replaces nothing, so replacesId is 0.
    EXPECT_EQ(first.replacesId, 0u);
    EXPECT_EQ(first.summary, QStringLiteral("Morning"));
    EXPECT_EQ(first.body, QString());
    EXPECT_TRUE(first.actions.contains(QStringLiteral("default")));
    // The alarm category is sent with urgency 2 and no timeout.
    EXPECT_EQ(first.hints.value(QStringLiteral("urgency")).toInt(), 2);
    EXPECT_EQ(first.timeout, 0) << "an alarm stays until dismissed";
    // The desktop shows the app's icon and groups it under the installed entry.
    EXPECT_EQ(first.appIcon, QStringLiteral("dayloom"));
    EXPECT_EQ(first.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("dayloom"));

    // Another program's notification is not ours to report.
    emitSignal("ActionInvoked", {QVariant::fromValue<uint>(999), QStringLiteral("default")});
    // The streak has no category, so it gets urgency 1 and the default timeout of -1; its channel
    // key differs from the channel passed in.
    NotificationContent streak;
    streak.id = 12345;
    streak.channelKey = QStringLiteral("reminder_schedule");
    streak.body = QStringLiteral("Keep your streak");
    presenter.show(streak, channel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.notified.size() == 2; }, 5000));
    EXPECT_EQ(fake.notified[1].hints.value(QStringLiteral("urgency")).toInt(), 1);
    EXPECT_EQ(fake.notified[1].timeout, -1);
    EXPECT_EQ(fake.notified[1].body, QStringLiteral("Keep your streak"));

    reminder.title = QStringLiteral("Morning again");
    presenter.show(reminder, channel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.notified.size() == 3; }, 5000));
    // The fake hands out ids from 101, so the first notification is 101 and the streak is 102;
    // showing id 125 again asks to replace 101.
    EXPECT_EQ(fake.notified[2].replacesId, 101u) << "the same id replaces the notification on screen";

    // A tap on 101 is reported with the app's own id, its channel key and the latest title shown
    // for it.
    emitSignal("ActionInvoked", {QVariant::fromValue<uint>(101), QStringLiteral("default")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !taps.empty(); }, 5000));
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].id, 125);
    EXPECT_EQ(taps[0].channelKey, QStringLiteral("routine_notifications"));
    EXPECT_EQ(taps[0].title, QStringLiteral("Morning again"));

    // Closing by the app's id 12345 closes the streak's id, 102.
    presenter.close(12345);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.closed.empty(); }, 5000));
    EXPECT_EQ(fake.closed, std::vector<uint> {102});
}

TEST_F(DBusNotificationPresenterTest, AppPresenterFollowsTheServiceAppearingAndLeaving)
{
    const QString service = QString::fromLatin1(DBusNotificationPresenter::kService);
    // The service name is released so the presenter starts with no notification service present.
    ASSERT_TRUE(serviceBus->unregisterService(service));
    DesktopNotificationPresenter presenter(*appBus);
    NotificationChannel channel;
    channel.key = QStringLiteral("routine_notifications");
    NotificationContent reminder;
    reminder.id = 7;
    reminder.channelKey = channel.key;
    reminder.title = QStringLiteral("Morning");

    Log::Capture log;
    presenter.show(reminder, channel);
    // With no service, the notification is logged as exactly one line instead.
    EXPECT_EQ(log.lines().count("notification 7 on routine_notifications: Morning - "), 1) << log.lines().join("\n").toStdString();

    // A notification daemon that starts later is used from then on.
    ASSERT_TRUE(serviceBus->registerService(service));
    // The presenter is given time to notice the name appearing on the bus.
    ASSERT_TRUE(QTest::qWaitFor([&] { return presenter.serviceUp(); }, 5000));
    presenter.show(reminder, channel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.notified.size() == 1; }, 5000));
    EXPECT_EQ(fake.notified[0].summary, QStringLiteral("Morning"));

    // And one that stops is no longer called.
    ASSERT_TRUE(serviceBus->unregisterService(service));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !presenter.serviceUp(); }, 5000));
    presenter.show(reminder, channel);
    EXPECT_EQ(log.lines().count("notification 7 on routine_notifications: Morning - "), 2);
    // A short wait gives any stray call time to arrive before the test checks that none did.
    QTest::qWait(50);
    EXPECT_EQ(fake.notified.size(), 1u);
}

} // namespace
} // namespace dayloom
