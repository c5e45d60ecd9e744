// Dayloom on the desktop, against a private session bus the test starts and the
// fake notification service: reminders with no window, the window a tap opens,
// a second start handing over to the first, the login entry, the installed tree.
#include "app/App.h"
#include "app/BackgroundReminders.h"
#include "app/DesktopSession.h"
#include "background/BackgroundProgram.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Preferences.h"
#include "platform/AuthBackend.h"
#include "platform/DBusNotificationPresenter.h"
#include "platform/DataFolderLock.h"
#include "platform/DocumentStore.h"
#include "platform/LinkInbox.h"
#include "reminders/NotificationService.h"
#include "DesktopTest.h"
#include "support/PrivateBus.h"
#include "support/Await.h"
#include "support/TestSupport.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace dayloom;

namespace {

using test::runEventLoop;

// Adds nothing to test::DesktopTest, from which the session, the buses and the fake notification
// service used below come.
class DesktopSessionTest : public test::DesktopTest {};

// The weekly reminder of a routine, due `seconds` from now.
NotificationContent postReminderDueIn(int seconds, std::int64_t notificationId, const QString &name)
{
    // The weekday of the due moment picks both the per-day reminder id and the day the schedule
    // fires on.
    const LocalDateTime due = Clock::now().addSeconds(seconds);
    NotificationContent reminder;
    reminder.id = NotificationService::reminderId(notificationId, due.weekday());
    reminder.channelKey = QString::fromLatin1(NotificationService::kRoutineChannel);
    reminder.title = name;
    reminder.wakeUpScreen = true;
    // The payload carries the routine name. The hand-over test below checks that it reaches the
    // window program unchanged.
    reminder.payload = {{QStringLiteral("routine"), Value(name)}};
    // The schedule fires on the due weekday at the due time of day, in the local zone.
    EXPECT_TRUE(NotificationCenter::instance().post(
        reminder, NotificationSchedule::calendar(due.weekday(), due.hour(), due.minute(), due.second(),
                                                 NotificationCenter::localTimeZoneId(), true)));
    // Returned so the caller can compare what the window program receives against it.
    return reminder;
}

TEST_F(DesktopSessionTest, InTheBackgroundADueReminderIsShownAndItsTapOpensTheWindowOnTheRoutine)
{
    // A second routine, so that selectRoutine has to choose by id rather than take the only one
    // there is.
    Routine other;
    other.id = QStringLiteral("r-3");
    other.notificationId = 3;
    Routine morning;
    morning.id = QStringLiteral("r-12");
    morning.notificationId = 12;
    morning.name = QStringLiteral("Morning");

    // The routine's weekly reminder, due two seconds from now.
    const LocalDateTime due = Clock::now().addSeconds(2);
    NotificationContent reminder;
    reminder.id = NotificationService::reminderId(morning.notificationId, due.weekday());
    reminder.channelKey = QString::fromLatin1(NotificationService::kRoutineChannel);
    reminder.title = morning.name;
    reminder.wakeUpScreen = true;
    ASSERT_TRUE(NotificationCenter::instance().post(
        reminder, NotificationSchedule::calendar(due.weekday(), due.hour(), due.minute(), due.second(),
                                                 NotificationCenter::localTimeZoneId(), true)));

    // Started in background mode on the app bus. Running with no App means no window was made.
    auto s = session(background(), *appBus);
    ASSERT_EQ(s->start(), DesktopSession::Outcome::Running);
    EXPECT_EQ(s->app(), nullptr) << "the background has no window";
    // The fake records each notification shown. The ten-second wait covers the two seconds until
    // due.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.notified.empty(); }, 10000));
    ASSERT_EQ(fake.notified.size(), 1u);
    EXPECT_EQ(fake.notified[0].summary, QStringLiteral("Morning"));
    // The desktop-entry hint ties the notification to the dayloom entry. The "default" action is
    // what a click on its body invokes.
    EXPECT_EQ(fake.notified[0].appIcon, QStringLiteral("dayloom"));
    EXPECT_EQ(fake.notified[0].hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("dayloom"));
    EXPECT_TRUE(fake.notified[0].actions.contains(QStringLiteral("default")));
    EXPECT_EQ(s->app(), nullptr);
    // The repeating reminder waits for next week: one timer, aimed there.
    const auto next = NotificationCenter::instance().find(reminder.id);
    ASSERT_TRUE(next.has_value());
    // After firing, the one scheduled entry points exactly seven days on, at the same time of day.
    EXPECT_EQ(next->nextFire,
              LocalDateTime::fromFields(due.year(), due.month(), due.day() + 7, due.hour(), due.minute(), due.second()));

    // Invoking the default action, as a click does, must bring up a visible window in this same
    // session.
    fake.invokeAction(101);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->app() && s->app()->window() && s->app()->window()->isVisible(); },
                                10000));
    // openedFor keeps the notification the window opened for, matched here to the posted reminder
    // by id.
    ASSERT_TRUE(s->openedFor().has_value());
    EXPECT_EQ(s->openedFor()->id, reminder.id);
    // The launch decision of the new window reads that action and picks the routine.
    const std::optional<Routine> picked = NotificationService::selectRoutine(*s->openedFor(), {other, morning});
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->id, QStringLiteral("r-12"));
}

TEST_F(DesktopSessionTest, ASnoozedReminderComesBackOnceTenMinutesLaterEvenAfterARestart)
{
    Routine morning;
    morning.id = QStringLiteral("r-12");
    morning.notificationId = 12;
    morning.name = QStringLiteral("Morning");
    // A Tuesday routine with the clock one minute before its time, so the weekly reminder is
    // planned but not yet due.
    morning.weekdays = {QStringLiteral("Tuesday")};
    morning.startTime = Timestamp::fromLocal(LocalDateTime::fromFields(2024, 3, 5, 7, 30));
    setNow(2024, 3, 5, 7, 29); // a Tuesday, just before the routine's time
    test::await(NotificationService::createWeeklyNotification(morning, false));
    // The per-day id the weekly reminder is stored under, with Tuesday as day 2.
    const std::int64_t id = NotificationService::reminderId(12, 2);

    auto s = session(background(), *appBus);
    ASSERT_EQ(s->start(), DesktopSession::Outcome::Running);
    // Delivery is driven by hand after moving the clock; deliverDue returns how many reminders it
    // delivered.
    setNow(2024, 3, 5, 7, 30);
    ASSERT_EQ(NotificationCenter::instance().deliverDue(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.notified.size() == 1; }, 10000));
    // Actions come as key and label pairs: the default open, and snooze.
    EXPECT_EQ(fake.notified[0].actions, QStringList({"default", "Open", "snooze", "Snooze 10 min"}));

    // Snoozing schedules a separate entry under snoozedId(id), 600 seconds from the moved clock,
    // and opens no window.
    fake.invokeAction(101, QStringLiteral("snooze"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return NotificationCenter::instance().find(NotificationCenter::snoozedId(id)).has_value(); }, 10000));
    EXPECT_EQ(s->app(), nullptr) << "snoozing opens nothing";
    EXPECT_EQ(NotificationCenter::instance().find(NotificationCenter::snoozedId(id))->nextFire,
              Clock::now().addSeconds(600));

    // A restart, and the next launch re-planning the routine reminders, keep it.
    s.reset();
    NotificationCenter::closeInstance();
    NotificationCenter::instance().setPresenter(std::make_unique<DesktopNotificationPresenter>(*appBus));
    NotificationService::initialize();
    s = session(background(), *appBus);
    ASSERT_EQ(s->start(), DesktopSession::Outcome::Running);
    test::await(NotificationService::syncNotifs({morning}, false));
    // At one second short of ten minutes nothing is due; at the ten-minute mark exactly one
    // reminder is.
    setNow(2024, 3, 5, 7, 39, 59);
    EXPECT_EQ(NotificationCenter::instance().deliverDue(), 0);
    setNow(2024, 3, 5, 7, 40);
    EXPECT_EQ(NotificationCenter::instance().deliverDue(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.notified.size() == 2; }, 10000));
    EXPECT_EQ(fake.notified[1].summary, QStringLiteral("Morning"));
    EXPECT_TRUE(fake.notified[1].actions.contains(QStringLiteral("snooze")));
    // Once delivered, the snoozed entry is gone, while the weekly one under id remains.
    EXPECT_FALSE(NotificationCenter::instance().find(NotificationCenter::snoozedId(id))) << "it comes back once";
    EXPECT_TRUE(NotificationCenter::instance().find(id)) << "the weekly reminder stays";

    // A tap on it opens the window on the routine, as the reminder's own tap does.
    fake.invokeAction(102);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->app() != nullptr; }, 10000));
    ASSERT_TRUE(s->openedFor().has_value());
    EXPECT_EQ(s->openedFor()->id, id);
    const std::optional<Routine> picked = NotificationService::selectRoutine(*s->openedFor(), {morning});
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->id, morning.id);
}

TEST_F(DesktopSessionTest, ClosingTheWindowKeepsDayloomWhileBackgroundRemindersAreOn)
{
    // No background arguments, so the session opens a window at start.
    auto s = session({}, *appBus);
    ASSERT_EQ(s->start(), DesktopSession::Outcome::Running);
    ASSERT_NE(s->app(), nullptr);
    QQuickWindow *window = s->app()->window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isExposed(); }, 5000));
    // With background reminders on, closing only hides the window and does not end the loop with
    // 0, unlike the close with the preference off below.
    EXPECT_EQ(runEventLoop([&] { window->close(); }), 7) << "closing the window did not end Dayloom";
    EXPECT_FALSE(window->isVisible());

    // Activated again (a second start, the desktop): the same window comes back.
    ASSERT_TRUE(InstanceClient::sendOverBus(s->server().address(), InstanceRequest::activate(),
                                            bus.connect(QStringLiteral("other"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, 5000));

    // With the preference off, closing the window ends Dayloom as usual.
    s->reminders().setEnabled(false);
    EXPECT_EQ(runEventLoop([&] { window->close(); }), 0);
}

TEST_F(DesktopSessionTest, ASecondStartHandsItsArgumentsToTheFirstAndEnds)
{
    // This process holds the data folder lock, so the second starts below find Dayloom running and
    // hand over to it.
    DataFolderLock lock(dataDir());
    // Listening as the home shell does, so a received link is handed on at once.
    QList<QUrl> opened;
    QObject listener;
    QObject::connect(&LinkInbox::instance(), &LinkInbox::linkOpened, &listener, [&](const QUrl &link) { opened << link; });
    // Run once with the session on the bus and once without, so the hand-over is checked over both
    // the bus and the local socket.
    for (const bool withBus : {true, false}) {
        SCOPED_TRACE(withBus ? "over the bus" : "over the socket");
        auto s = session(background(), withBus ? std::optional(*appBus) : std::nullopt);
        ASSERT_EQ(s->start(), DesktopSession::Outcome::Running);
        ASSERT_EQ(s->app(), nullptr);

        QString output;
        // The second start exits 0 after handing its link on. The link reaches LinkInbox and,
        // being a link, opens the window in the background session.
        EXPECT_EQ(runSecondStart({QStringLiteral("dayloom://routine?id=r-12")}, withBus, &output), 0) << output.toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 10000));
        EXPECT_EQ(opened.takeFirst(), QUrl(QStringLiteral("dayloom://routine?id=r-12")));
        ASSERT_NE(s->app(), nullptr) << "a link opens the window";
        EXPECT_TRUE(s->app()->window()->isVisible());

        // A login start while Dayloom runs has nothing to add.
        EXPECT_EQ(runSecondStart({QStringLiteral("--background")}, withBus, &output), 0);

        // The entry's "Quit" action ends the running one, window or not.
        std::unique_ptr<QProcess> quitter;
        // The quit must be served while the first session's loop runs, which then ends with 0. The
        // quitting process itself then exits 0 too.
        EXPECT_EQ(runEventLoop([&] { quitter = startSecond({QStringLiteral("--quit")}, withBus); }, 15000), 0);
        ASSERT_TRUE(quitter->waitForFinished(10000));
        EXPECT_EQ(quitter->exitCode(), 0);
    }
}

TEST_F(DesktopSessionTest, ASecondStartWithNobodyAnsweringSaysWhyAndFails)
{
    DataFolderLock lock(dataDir()); // held, but no instance listens
    QString output;
    // With the lock held and no listener, the second start has nobody to hand to. It exits 1 and
    // names the folder that is held.
    EXPECT_EQ(runSecondStart({}, false, &output), 1);
    EXPECT_TRUE(output.contains(QStringLiteral("Dayloom is already running with the data folder ") + dataDir()))
        << output.toStdString();
}

TEST_F(DesktopSessionTest, ThePreferenceWritesAndRemovesTheLoginEntry)
{
    // The entry is kept under the test's data folder.
    const AutostartEntry entry(QDir(dataDir()).filePath(QStringLiteral("config/autostart")),
                               QStringLiteral("dayloom.desktop"), QStringLiteral("/usr/bin/dayloom"),
                               {QStringLiteral("--background")});
    BackgroundReminders reminders(entry);
    int changes = 0;
    // Counts enabledChanged, to check that each setEnabled call signals exactly once.
    QObject::connect(&reminders, &BackgroundReminders::enabledChanged, [&] { ++changes; });
    EXPECT_TRUE(reminders.enabled()) << "on by default";
    // Enabled by default, apply writes the entry, whose Exec line runs the program with
    // --background.
    ASSERT_TRUE(reminders.apply());
    EXPECT_TRUE(entry.isInstalled());
    EXPECT_TRUE(entry.contents().contains("\nExec=/usr/bin/dayloom --background\n"));

    // Disabling removes the file and stores the choice, so a new BackgroundReminders over the same
    // entry reads it as off.
    reminders.setEnabled(false);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(QFile::exists(entry.path()));
    EXPECT_FALSE(BackgroundReminders(entry).enabled()) << "the choice is kept";

    // A login start left over from before the preference went off ends at once.
    auto s = session(background(), *appBus, entry);
    // A background start with the preference off ends Done at once, and the entry is still absent
    // afterwards.
    EXPECT_EQ(s->start(), DesktopSession::Outcome::Done);
    EXPECT_FALSE(QFile::exists(entry.path()));

    // Enabling again reinstalls the entry and counts as the second change.
    reminders.setEnabled(true);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(entry.isInstalled());
}

TEST_F(DesktopSessionTest, TheBackgroundProgramHandsEveryRequestForAWindowOn)
{
    // A fresh BackgroundProgram at the session address each time. The nullopt means no login entry
    // is managed.
    const auto program = [&] {
        return std::make_unique<BackgroundProgram>(DesktopSession::address(), *appBus, std::nullopt);
    };
    // A tapped reminder: the window program is asked to open on it.
    const NotificationContent reminder = postReminderDueIn(1, 12, QStringLiteral("Morning"));
    auto tapped = program();
    ASSERT_EQ(tapped->start(), BackgroundProgram::Outcome::Running);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.notified.empty(); }, 10000));
    EXPECT_EQ(fake.notified[0].summary, QStringLiteral("Morning"));
    EXPECT_EQ(fake.notified[0].hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("dayloom"));
    // A tap ends the program's loop with 0. It leaves a window request behind instead of opening a
    // window in this process.
    EXPECT_EQ(runEventLoop([&] { fake.invokeAction(101); }, 5000), 0) << "the tap ends the loop";
    ASSERT_TRUE(tapped->windowRequest().has_value());
    EXPECT_EQ(tapped->server(), nullptr) << "later starts wait for the window program";
    // The request's arguments parse back into the tapped notification, with its id, channel, title
    // and payload, and are not background-only, so the window program starts with a window.
    const StartArguments opened = StartArguments::parse(tapped->windowRequest()->arguments);
    ASSERT_TRUE(opened.notification.has_value());
    EXPECT_FALSE(opened.backgroundOnly());
    EXPECT_EQ(opened.notification->id, reminder.id);
    EXPECT_EQ(opened.notification->channelKey, reminder.channelKey);
    EXPECT_EQ(opened.notification->title, reminder.title);
    EXPECT_EQ(opened.notification->payload, reminder.payload);
    tapped.reset();

    // A second start or the desktop: links, activation (with its token), quit.
    const struct {
        InstanceRequest request;
        QStringList arguments;
        QString token;
    } cases[] = {{InstanceRequest::open({QStringLiteral("dayloom://routine?id=r-12")}),
                  {QStringLiteral("dayloom://routine?id=r-12")}, {}},
                 {InstanceRequest::activate({{QStringLiteral("activation-token"), QStringLiteral("t-1")}}), {},
                  QStringLiteral("t-1")},
                 {[] {
                      InstanceRequest r;
                      r.kind = InstanceRequest::Kind::Action;
                      r.action = QStringLiteral("open-link");
                      r.parameter = {QStringLiteral("dayloom://routine?id=r-3")};
                      return r;
                  }(),
                  {QStringLiteral("dayloom://routine?id=r-3")}, {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // A fresh program for each case, since every request ends its loop.
        auto asked = program();
        ASSERT_EQ(asked->start(), BackgroundProgram::Outcome::Running);
        QDBusConnection other = bus.connect(QStringLiteral("other"));
        EXPECT_EQ(runEventLoop([&] { InstanceClient::sendOverBus(DesktopSession::address(), c.request, other); }, 5000), 0);
        ASSERT_TRUE(asked->windowRequest().has_value());
        EXPECT_EQ(asked->windowRequest()->arguments, c.arguments);
        EXPECT_EQ(asked->windowRequest()->activationToken, c.token);
    }
    auto quitting = program();
    ASSERT_EQ(quitting->start(), BackgroundProgram::Outcome::Running);
    InstanceRequest quit;
    quit.kind = InstanceRequest::Kind::Action;
    quit.action = QStringLiteral("quit");
    // Quit ends the loop with 0 and leaves no window request, so no window program follows.
    EXPECT_EQ(runEventLoop([&] { InstanceClient::sendOverBus(DesktopSession::address(), quit, bus.connect("q")); }, 5000), 0);
    EXPECT_FALSE(quitting->windowRequest().has_value());
}

TEST_F(DesktopSessionTest, TheBackgroundProgramFollowsThePreferenceAndTheLoginEntry)
{
    const AutostartEntry entry(QDir(dataDir()).filePath(QStringLiteral("config/autostart")),
                               QStringLiteral("dayloom.desktop"), QStringLiteral("/usr/bin/dayloom"),
                               {QStringLiteral("--background")});
    {
        // With the preference at its default, starting installs the login entry. This program is
        // destroyed at the end of the block, before the next one is made.
        BackgroundProgram program(DesktopSession::address(), *appBus, entry);
        ASSERT_EQ(program.start(), BackgroundProgram::Outcome::Running);
        EXPECT_TRUE(entry.isInstalled()) << "the entry names the window program";
    }
    // With the preference off, start ends Done without running and removes the entry.
    Preferences::setValue(BackgroundProgram::kPreferenceKey, false);
    BackgroundProgram program(DesktopSession::address(), *appBus, entry);
    EXPECT_EQ(program.start(), BackgroundProgram::Outcome::Done);
    EXPECT_FALSE(QFile::exists(entry.path()));
}

// The programs as built: the login start runs the small background program,
// which draws nothing, shows a due reminder, and becomes the window program
// (the same process) when a window is asked for.
TEST_F(DesktopSessionTest, ALoginStartRunsTheBackgroundProgramWhichBecomesTheWindowOnDemand)
{
    postReminderDueIn(3, 12, QStringLiteral("Morning"));
    NotificationCenter::closeInstance(); // the started program shows it, not this one
    // Runs the built program with --background on the bus and returns without waiting for it to
    // finish.
    std::unique_ptr<QProcess> started = startSecond({QStringLiteral("--background")}, true);
    ASSERT_TRUE(started->waitForStarted(5000));
    // The child's /proc entries give the executable it runs and every file it has mapped.
    const QString exe = QStringLiteral("/proc/%1/exe").arg(started->processId());
    const QString maps = QStringLiteral("/proc/%1/maps").arg(started->processId());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.notified.empty(); }, 15000)) << started->readAllStandardError().toStdString();
    EXPECT_EQ(fake.notified[0].summary, QStringLiteral("Morning"));
    // The login start runs the separate background binary, not the window binary.
    EXPECT_EQ(QFileInfo(exe).symLinkTarget(), QStringLiteral(DAYLOOM_BACKGROUND_BINARY));
    QFile mapped(maps);
    ASSERT_TRUE(mapped.open(QIODevice::ReadOnly));
    const QByteArray libraries = mapped.readAll();
    // No Qt Gui or Quick library among the mapped files shows that nothing for drawing was loaded.
    EXPECT_FALSE(libraries.contains("libQt6Gui")) << "nothing for drawing is loaded";
    EXPECT_FALSE(libraries.contains("libQt6Quick"));

    // Activated: the same process is the window program now, listening in its place.
    EXPECT_EQ(runSecondStart({}, true, nullptr), 0);
    // Same process id, new exe: the process replaced its own image with the window binary rather
    // than starting another. The window program then takes the session's bus name.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(exe).symLinkTarget() == QStringLiteral(DAYLOOM_BINARY); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return appBus->interface()->isServiceRegistered(DesktopSession::address().busName); },
                                15000));
    EXPECT_EQ(started->state(), QProcess::Running);
    QString output;
    // A --quit over the bus ends it with exit code 0.
    EXPECT_EQ(runSecondStart({QStringLiteral("--quit")}, true, &output), 0) << output.toStdString();
    ASSERT_TRUE(started->waitForFinished(15000));
    EXPECT_EQ(started->exitCode(), 0) << started->readAllStandardError().toStdString();
}

TEST(StartArgumentsTest, ReadsBackgroundQuitAndLinks)
{
    // Unknown flags are dropped, and the other non-flag arguments are kept as links in their
    // order.
    const StartArguments a = StartArguments::parse({"--background", "dayloom://routine?id=1", "--unknown",
                                                    "https://dayloom.page.link/refer?code=x"});
    EXPECT_TRUE(a.background);
    EXPECT_FALSE(a.quit);
    EXPECT_EQ(a.links, QStringList({"dayloom://routine?id=1", "https://dayloom.page.link/refer?code=x"}));
    EXPECT_TRUE(StartArguments::parse({"--quit"}).quit);
    EXPECT_FALSE(StartArguments::parse({}).background);
    // backgroundOnly holds only for --background alone; a link or --quit beside it makes it false.
    EXPECT_TRUE(StartArguments::parse({"--background"}).backgroundOnly());
    EXPECT_FALSE(a.backgroundOnly());
    EXPECT_FALSE(StartArguments::parse({"--background", "--quit"}).backgroundOnly());
    // A notification handed on by the background program; one that is not JSON is none.
    EXPECT_FALSE(StartArguments::parse({"--notification={broken"}).notification.has_value());
    // JSON after --notification= is parsed into the notification's fields and is not taken as a
    // link. Numbers in the payload come back as 64-bit integers.
    const auto tapped = StartArguments::parse({R"(--notification={"id":7,"channelKey":"c","title":null,"body":"b","payload":{"k":1},"buttonKeyPressed":""})"});
    ASSERT_TRUE(tapped.notification.has_value());
    EXPECT_EQ(tapped.notification->id, 7);
    EXPECT_EQ(tapped.notification->body, QStringLiteral("b"));
    EXPECT_EQ(tapped.notification->payload, (ValueMap {{QStringLiteral("k"), Value(std::int64_t(1))}}));
    EXPECT_TRUE(tapped.links.isEmpty());
}

// The tree `cmake --install` makes: the program, a valid desktop entry that
// starts it and opens Dayloom links, the icon in the theme's sizes, the licences.
TEST(InstalledTree, HasValidDesktopEntriesIconsAndLicences)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    QProcess install;
    // The real cmake --install into a temporary prefix, allowed up to two minutes.
    install.start(QStringLiteral(DAYLOOM_CMAKE), {QStringLiteral("--install"), QStringLiteral(DAYLOOM_BUILD_DIR),
                                                  QStringLiteral("--prefix"), prefix.path()});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    const QDir root(prefix.path());

    const QFileInfo program(root.filePath(QStringLiteral("bin/dayloom")));
    EXPECT_TRUE(program.isExecutable());
    // The login start runs the background program found beside it.
    EXPECT_TRUE(QFileInfo(root.filePath(QStringLiteral("bin/dayloom-background"))).isExecutable());
    const QString entry = root.filePath(QStringLiteral("share/applications/dayloom.desktop"));
    // An empty result means the validator found no problem with the entry.
    EXPECT_EQ(test::desktopEntryProblems(entry), QString());
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Exec quotes the installed path and ends with %U, so the desktop passes URLs to it. MimeType
    // registers the two URL schemes it handles.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"") + program.filePath() + QStringLiteral("\" %U\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nMimeType=x-scheme-handler/dayloom;x-scheme-handler/glanceboard;\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=dayloom\n")));

    // Each hicolor size folder must hold a PNG of exactly that size. A missing file loads as an
    // empty image and fails the comparison.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QImage icon(root.filePath(QStringLiteral("share/icons/hicolor/%1x%1/apps/dayloom.png").arg(size)));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
    }
    EXPECT_TRUE(QFileInfo::exists(root.filePath(QStringLiteral("share/icons/hicolor/scalable/apps/dayloom.svg"))));
    for (const char *doc : {"Nunito-OFL.txt", "PTMono-LICENSE.txt", "copyright"})
        EXPECT_TRUE(QFileInfo::exists(root.filePath(QStringLiteral("share/doc/dayloom/") + QString::fromLatin1(doc)))) << doc;

    // The login entry the preference writes for the installed program is valid too.
    const AutostartEntry login(root.filePath(QStringLiteral("autostart")), QStringLiteral("dayloom.desktop"),
                               program.filePath(), {QStringLiteral("--background")});
    ASSERT_TRUE(login.install());
    EXPECT_EQ(test::desktopEntryProblems(login.path()), QString());
}

} // namespace
