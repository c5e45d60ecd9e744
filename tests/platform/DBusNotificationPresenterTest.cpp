// The desktop presenter against a fake notification service on a private bus
// that this test starts and stops itself (never the session's bus).
#include "platform/DBusNotificationPresenter.h"
#include "core/Log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace dayloom {
namespace {

struct NotifyCall {
    QString appName;
    uint replacesId;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int timeout;
};

// Answers Notify with increasing ids and records every call.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    std::vector<NotifyCall> notified;
    std::vector<uint> closed;

public slots:
    uint Notify(const QString &appName, uint replacesId, const QString &, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout)
    {
        notified.push_back({appName, replacesId, summary, body, actions, hints, timeout});
        return replacesId != 0 ? replacesId : static_cast<uint>(100 + notified.size());
    }
    void CloseNotification(uint id) { closed.push_back(id); }
};

class DBusNotificationPresenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        daemon.setProgram(QStringLiteral("dbus-daemon"));
        daemon.setArguments({QStringLiteral("--config-file=/usr/share/dbus-1/session.conf"), QStringLiteral("--nofork"),
                             QStringLiteral("--print-address=1"),
                             QStringLiteral("--address=unix:path=") + dir.filePath(QStringLiteral("bus"))});
        daemon.start();
        // scripts/setup installs dbus-daemon; its absence is a broken set-up, not a skip.
        ASSERT_TRUE(daemon.waitForStarted(5000)) << "dbus-daemon could not be started";
        QByteArray address;
        while (!address.contains('\n') && daemon.waitForReadyRead(5000))
            address += daemon.readAllStandardOutput();
        ASSERT_FALSE(address.trimmed().isEmpty());
        serviceBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QString::fromUtf8(address.trimmed()), QStringLiteral("fake-service")));
        appBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QString::fromUtf8(address.trimmed()), QStringLiteral("app")));
        ASSERT_TRUE(serviceBus->isConnected() && appBus->isConnected());
        ASSERT_TRUE(serviceBus->registerObject(QString::fromLatin1(DBusNotificationPresenter::kPath), &fake,
                                               QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(serviceBus->registerService(QString::fromLatin1(DBusNotificationPresenter::kService)));
    }
    void TearDown() override
    {
        serviceBus.reset();
        appBus.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-service"));
        QDBusConnection::disconnectFromBus(QStringLiteral("app"));
        if (daemon.state() != QProcess::NotRunning) {
            daemon.kill();
            daemon.waitForFinished(5000);
        }
    }
    void emitSignal(const char *name, const QVariantList &args)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(DBusNotificationPresenter::kPath),
                                                         QStringLiteral("org.freedesktop.Notifications"),
                                                         QString::fromLatin1(name));
        signal.setArguments(args);
        serviceBus->send(signal);
    }

    QTemporaryDir dir;
    QProcess daemon;
    FakeNotificationService fake;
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.notified.size() == 1; }, 5000));
    const NotifyCall &first = fake.notified[0];
    EXPECT_EQ(first.replacesId, 0u);
    EXPECT_EQ(first.summary, QStringLiteral("Morning"));
    EXPECT_EQ(first.body, QString());
    EXPECT_TRUE(first.actions.contains(QStringLiteral("default")));
    EXPECT_EQ(first.hints.value(QStringLiteral("urgency")).toInt(), 2);
    EXPECT_EQ(first.timeout, 0) << "an alarm stays until dismissed";

    // Another program's notification is not ours to report.
    emitSignal("ActionInvoked", {QVariant::fromValue<uint>(999), QStringLiteral("default")});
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
    EXPECT_EQ(fake.notified[2].replacesId, 101u) << "the same id replaces the notification on screen";

    emitSignal("ActionInvoked", {QVariant::fromValue<uint>(101), QStringLiteral("default")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !taps.empty(); }, 5000));
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].id, 125);
    EXPECT_EQ(taps[0].channelKey, QStringLiteral("routine_notifications"));
    EXPECT_EQ(taps[0].title, QStringLiteral("Morning again"));

    presenter.close(12345);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.closed.empty(); }, 5000));
    EXPECT_EQ(fake.closed, std::vector<uint> {102});
}

TEST_F(DBusNotificationPresenterTest, AppPresenterFollowsTheServiceAppearingAndLeaving)
{
    const QString service = QString::fromLatin1(DBusNotificationPresenter::kService);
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
    EXPECT_EQ(log.lines().count("notification 7 on routine_notifications: Morning - "), 1) << log.lines().join("\n").toStdString();

    // A notification daemon that starts later is used from then on.
    ASSERT_TRUE(serviceBus->registerService(service));
    ASSERT_TRUE(QTest::qWaitFor([&] { return presenter.serviceUp(); }, 5000));
    presenter.show(reminder, channel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.notified.size() == 1; }, 5000));
    EXPECT_EQ(fake.notified[0].summary, QStringLiteral("Morning"));

    // And one that stops is no longer called.
    ASSERT_TRUE(serviceBus->unregisterService(service));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !presenter.serviceUp(); }, 5000));
    presenter.show(reminder, channel);
    EXPECT_EQ(log.lines().count("notification 7 on routine_notifications: Morning - "), 2);
    QTest::qWait(50);
    EXPECT_EQ(fake.notified.size(), 1u);
}

} // namespace
} // namespace dayloom

#include "DBusNotificationPresenterTest.moc"
