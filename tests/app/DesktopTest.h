#pragma once

// Dayloom on the desktop against a private session bus the test starts, with
// the fake notification service on it, and the built program as a second start.
#include "app/BackgroundReminders.h"
#include "app/DesktopSession.h"
#include "core/Clock.h"
#include "platform/AuthBackend.h"
#include "platform/DBusNotificationPresenter.h"
#include "platform/DocumentStore.h"
#include "platform/LinkInbox.h"
#include "reminders/NotificationService.h"
#include "support/PrivateBus.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace dayloom::test {

// Runs the application's event loop as main does: answers 0 when something
// ended it (closing the last window) and 7 when it still ran after `ms`.
inline int runEventLoop(const std::function<void()> &action, int ms = 1500)
{
    QTimer::singleShot(0, action);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    guard.start(ms);
    return QGuiApplication::exec();
}

class DesktopTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Reminders fall due on the real clock here.
        Clock::useSystem();
        ASSERT_TRUE(bus.started()) << "dbus-daemon could not be started";
        ASSERT_TRUE(fake.serveOn(bus.connect(QStringLiteral("notifications"))));
        appBus = std::make_unique<QDBusConnection>(bus.connect(QStringLiteral("app")));
        DocumentStore::closeInstance();
        AuthBackend::closeInstance();
        NotificationCenter::closeInstance();
        NotificationService::initialize();
        NotificationCenter::instance().setPresenter(std::make_unique<DesktopNotificationPresenter>(*appBus));
        LinkInbox::instance().reset();
    }
    void TearDown() override
    {
        NotificationCenter::closeInstance();
        DocumentStore::closeInstance();
        AuthBackend::closeInstance();
        QGuiApplication::setQuitOnLastWindowClosed(true);
        AppTest::TearDown();
    }
    std::unique_ptr<DesktopSession> session(StartArguments args, std::optional<QDBusConnection> onBus,
                                            std::optional<AutostartEntry> entry = std::nullopt)
    {
        return std::make_unique<DesktopSession>(std::move(args), false, std::move(onBus),
                                                std::make_unique<BackgroundReminders>(std::move(entry)));
    }
    static StartArguments background()
    {
        StartArguments a;
        a.background = true;
        return a;
    }
    // Starts the built dayloom with `args` on this test's data folder.
    std::unique_ptr<QProcess> startSecond(const QStringList &args, bool withBus)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DAYLOOM_DATA_DIR"), dataDir());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(dataDir()).filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (withBus)
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        else
            env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->start(QStringLiteral(DAYLOOM_BINARY), args);
        return process;
    }
    // Runs it to its end; answers its exit code.
    int runSecondStart(const QStringList &args, bool withBus, QString *output, QString *standardOutput = nullptr)
    {
        std::unique_ptr<QProcess> process = startSecond(args, withBus);
        QProcess &second = *process;
        // The first instance answers on this thread: keep its event loop turning.
        if (!QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 20000)) {
            second.kill();
            second.waitForFinished(5000);
            return -2;
        }
        if (output)
            *output = QString::fromUtf8(second.readAllStandardError());
        if (standardOutput)
            *standardOutput = QString::fromUtf8(second.readAllStandardOutput());
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }

    PrivateBus bus;
    FakeNotificationService fake;
    std::unique_ptr<QDBusConnection> appBus;
};

} // namespace dayloom::test
