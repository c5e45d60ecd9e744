// `dayloom list|start|complete` as a person or a script runs them: the built
// program on this test's data folder, once with nothing running there and once
// with a running Dayloom (on the private bus, and on its socket) doing the work.
#include "DesktopTest.h"

#include "app/App.h"
#include "app/Automation.h"
#include "core/Log.h"
#include "data/Database.h"
#include "model/ActiveRun.h"
#include "model/RoutineUtils.h"
#include "platform/BoxStore.h"
#include "platform/DataFolderLock.h"
#include "runner/CompleteRoutineScreenState.h"
#include "support/Await.h"
#include "ui/Navigator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>

using namespace dayloom;

namespace {

// Outcome of one run of the program: the exit code stays -1 until the run reports one, and stdout
// and stderr are kept as text.
struct Ran {
    int code = -1;
    QString out;
    QString err;
};

class AutomationTest : public test::DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        // A user past the onboarding with: Morning every day at 07:30, Evening
        // without a time, and two routines called Walk.
        AuthBackend::instance().signInAnonymously();
        // test::await blocks until the task finishes, so every routine exists before the program
        // runs.
        test::await(Database::createUser(*AuthBackend::instance().currentUser()));
        test::await(Database::writeUserData(ValueMap {{QStringLiteral("onboardingStep"), std::int64_t(4)}}));
        const QStringList everyDay {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
        // Morning has two steps on every weekday at 07:30; Evening and both Walks have one step
        // and no time. The duplicate Walk is there for the ambiguous-name case.
        add(QStringLiteral("Morning"), everyDay, LocalDateTime::fromFields(2024, 1, 1, 7, 30), 2);
        add(QStringLiteral("Evening"), {}, std::nullopt, 1);
        add(QStringLiteral("Walk"), {}, std::nullopt, 1);
        add(QStringLiteral("Walk"), {}, std::nullopt, 1);
        // The program opens the store itself: this process lets go of it.
        DocumentStore::closeInstance();
        AuthBackend::closeInstance();
    }
    void TearDown() override
    {
        // A test opens the box store itself, so it is closed here as well.
        BoxStore::closeInstance();
        DesktopTest::TearDown();
    }
    void add(const QString &name, QStringList weekdays, std::optional<LocalDateTime> time, int steps)
    {
        Routine r;
        r.name = name;
        r.weekdays = std::move(weekdays);
        // Only a timed routine gets a startTime, converted from the local date and time.
        if (time)
            r.startTime = Timestamp::fromLocal(*time);
        for (int i = 0; i < steps; ++i) {
            auto step = std::make_shared<RoutineStep>();
            // Steps are named after the routine and their index, e.g. "Morning 0" and "Morning 1".
            step->name = QStringLiteral("%1 %2").arg(name).arg(i);
            step->minutes = 5;
            r.steps->push_back(step);
        }
        ASSERT_TRUE(test::await(Database::createRoutine(r, false)));
    }
    // Reads the database again so the program's writes are seen, and returns the first routine
    // with that name. A missing name records a failure and returns a default Routine.
    static Routine stored(const QString &name)
    {
        for (const Routine &r : test::await(Database::getRoutines()))
            if (r.name == name)
                return r;
        ADD_FAILURE() << "no routine " << name.toStdString();
        return {};
    }
    // withBus chooses between reaching a running Dayloom over the private bus and over its socket.
    Ran dayloom(const QStringList &args, bool withBus = true)
    {
        Ran r;
        r.code = runSecondStart(args, withBus, &r.err, &r.out);
        return r;
    }
};

TEST_F(AutomationTest, WithNothingRunningTheCommandLineWorksOnTheDataFolder)
{
    const Ran json = dayloom({"list", "--json"});
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    const QJsonObject answer = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(answer.value("status").toString(), "ok");
    const QJsonArray routines = answer.value("routines").toArray();
    QStringList names;
    for (const QJsonValue &r : routines)
        names << r.toObject().value("name").toString();
    // The timed Morning comes first, then the untimed routines in the order they were created.
    EXPECT_EQ(names, QStringList({"Morning", "Evening", "Walk", "Walk"})) << "the next to start first";
    const auto next = LocalDateTime::parseIso(routines[0].toObject().value("next").toString());
    ASSERT_TRUE(next.has_value());
    // next falls at 07:30 local time, lies in the future and is at most one day away.
    EXPECT_EQ(next->hour() * 60 + next->minute(), 7 * 60 + 30);
    EXPECT_TRUE(next->isAfter(Clock::now()));
    EXPECT_LE(next->microsSince(Clock::now()), kMicrosPerDay);
    // A routine without a time has a null next.
    EXPECT_TRUE(routines[1].toObject().value("next").isNull());

    const Ran text = dayloom({"list"});
    ASSERT_EQ(text.code, 0);
    const QStringList lines = text.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].contains("\tMorning\t")) << lines[0].toStdString();
    // Text lines are tab-separated; an untimed routine shows "no time" and, until it is done, "to
    // do".
    EXPECT_TRUE(lines[1].endsWith("\tEvening\tno time\tto do")) << lines[1].toStdString();

    // The lower-case "evening" still matches Evening, as the reply's quoted name shows.
    const Ran done = dayloom({"complete", "evening"});
    EXPECT_EQ(done.code, 0) << done.err.toStdString();
    EXPECT_EQ(done.out.trimmed(), QStringLiteral("completed \u201CEvening\u201D"));
    EXPECT_TRUE(Utils::completedToday(stored("Evening")));
    EXPECT_FALSE(Utils::completedToday(stored("Morning")));
    // Lets go of the store again after stored() opened it, so the next runs can open it
    // themselves.
    DocumentStore::closeInstance();
    AuthBackend::closeInstance();

    // An interrupted run of Morning waits for the window: completing it here would count it twice.
    const Routine morning = stored("Morning");
    // Both boxes are opened before ActiveRunStore::save writes the interrupted run into them.
    for (const char *box : {"activeRoutine", "completionStats"})
        BoxStore::instance().openBox(QString::fromLatin1(box));
    ActiveRunStore::save(*morning.id, QStringLiteral("s0"), *morning.steps, Clock::now(), 40, Clock::now(), CompletionStats {});
    // Everything is closed so the program can take the data folder.
    BoxStore::closeInstance();
    DocumentStore::closeInstance();
    AuthBackend::closeInstance();

    const struct {
        QStringList args;
        int code;
        const char *says;
    } cases[] = {
        {{"complete", "Evening"}, 5, "already done today"},
        {{"complete", morning.id.value_or("")}, 5, "interrupted run"},
        {{"complete", "Nap"}, 3, "no routine"},
        {{"complete", "Walk"}, 4, "2 routines are called"},
        {{"start", "Evening"}, 6, "not running"},
        {{"complete"}, 2, "takes one routine"},
        {{"list", "all"}, 2, "takes no arguments"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Ran r = dayloom(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.says))) << r.err.toStdString();
        // The --json form must end with the same code and report a status other than "ok".
        const Ran j = dayloom(c.args + QStringList {"--json"});
        EXPECT_EQ(j.code, c.code);
        EXPECT_NE(QJsonDocument::fromJson(j.out.toUtf8()).object().value("status").toString(), "ok");
    }
    // Evening still has one completion after the refused repeat.
    EXPECT_EQ(stored("Evening").completions.size(), 1u);
}

TEST_F(AutomationTest, TheBackgroundRemindersHandOverToADayloomThatAnswers)
{
    // The login start: `dayloom --background` runs as dayloom-background, which
    // reads no routines.
    std::unique_ptr<QProcess> background = startSecond({"--background"}, true);
    // Kills the background process if the test ends while it still runs.
    const auto end = qScopeGuard([&] {
        if (background->state() != QProcess::NotRunning) {
            background->kill();
            background->waitForFinished(5000);
        }
    });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The wait ends only when taking the lock fails with an error saying another process
            // holds it; a successful lock or any other holder means keep waiting.
            try {
                DataFolderLock probe(dataDir());
                return false;
            } catch (const DataFolderLockError &e) {
                return e.heldElsewhere();
            }
        },
        15000))
        << "the background never took the data folder";

    // The list is answered by the background instance, which holds the folder.
    const Ran listed = dayloom({"list"});
    EXPECT_EQ(listed.code, 0) << listed.err.toStdString();
    EXPECT_EQ(listed.out.trimmed().split('\n').size(), 4);
    // Once handed over, it answers at once and still ends when asked.
    EXPECT_EQ(dayloom({"complete", "Evening"}).code, 0);
    EXPECT_TRUE(Utils::completedToday(stored("Evening")));
    // --quit asks the background to end, and it must exit with code 0.
    EXPECT_EQ(dayloom({"--quit"}).code, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return background->state() == QProcess::NotRunning; }, 15000));
    EXPECT_EQ(background->exitCode(), 0);
}

TEST_F(AutomationTest, ARunningDayloomStartsTheRunInItsWindowAndRefusesWhatWouldCountTwice)
{
    // The session runs in this process as the background, with no App and no window until one is
    // needed.
    auto s = session(background(), *appBus);
    ASSERT_EQ(s->start(), DesktopSession::Outcome::Running);
    ASSERT_EQ(s->app(), nullptr);
    // Its lock, as main takes it: the commands go to the running Dayloom.
    DataFolderLock lock(dataDir());

    // Both transports must give the same four-line list.
    for (const bool withBus : {true, false}) {
        const Ran listed = dayloom({"list"}, withBus);
        EXPECT_EQ(listed.code, 0) << (withBus ? "bus: " : "socket: ") << listed.err.toStdString();
        EXPECT_EQ(listed.out.trimmed().split('\n').size(), 4);
    }

    const Ran started = dayloom({"start", "Morning"});
    ASSERT_EQ(started.code, 0) << started.err.toStdString();
    EXPECT_EQ(started.out.trimmed(), QStringLiteral("started \u201CMorning\u201D"));
    ASSERT_NE(s->app(), nullptr) << "the window opens for the run";
    Navigator &nav = s->app()->navigator();
    // The run screen is on top, and its state is read from the "state" property of the last row.
    ASSERT_EQ(nav.topName(), CompleteRoutineScreenState::kRouteName);
    auto *run = qobject_cast<CompleteRoutineScreenState *>(
        nav.data(nav.index(nav.rowCount() - 1), Navigator::PropertiesRole).toMap().value("state").value<QObject *>());
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->routine().name, QStringLiteral("Morning"));
    EXPECT_EQ(run->stepCount(), 2);
    EXPECT_TRUE(stored("Morning").startToEnd.contains("0")) << "the run's start is written";

    const struct {
        QStringList args;
        int code;
    } refused[] = {{{"start", "Evening"}, 5}, {{"start", "Morning"}, 5}, {{"complete", "Morning"}, 5}};
    for (const auto &c : refused) {
        const Ran r = dayloom(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
    }
    // The refusals pushed no second run screen.
    EXPECT_EQ(nav.routeNames().count(CompleteRoutineScreenState::kRouteName), 1);

    // Another routine can be completed meanwhile, over the bus or as a desktop action.
    const Ran done = dayloom({"complete", "Evening", "--json"});
    ASSERT_EQ(done.code, 0) << done.out.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(done.out.toUtf8()).object().value("status").toString(), "ok");
    EXPECT_TRUE(Utils::completedToday(stored("Evening")));

    // The log is captured before sending, so the action's reply line cannot be missed.
    Log::Capture log;
    InstanceRequest action;
    action.kind = InstanceRequest::Kind::Action;
    action.action = QString::fromLatin1(Automation::kCompleteAction);
    action.parameter = {QStringLiteral("Evening")};
    // Sent as a desktop action over a separate bus connection, with the routine name as its
    // parameter.
    ASSERT_TRUE(InstanceClient::sendOverBus(s->server().address(), action, bus.connect(QStringLiteral("desktop"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.containsPrefix("complete-routine: "); }, 10000));
    // The action path refuses because Evening was already completed by the command above, so its
    // completions stay at one.
    EXPECT_TRUE(log.contains(QStringLiteral("complete-routine: \u201CEvening\u201D is already done today")));
    EXPECT_EQ(stored("Evening").completions.size(), 1u);
}

} // namespace
