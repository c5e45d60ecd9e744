// The run screen: start and resume, page moves, the timing record, the run's
// ending with its isolated failures, cancelling, saving for resume (also across
// a killed process), and the screen in a real offscreen scene.
#include "support/QmlFixture.h"
#include "RunnerFakes.h"
#include "support/Await.h"
#include "support/TestSupport.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Singleton.h"
#include "model/ActiveRun.h"
#include "platform/BoxStore.h"
#include "platform/KeepAwake.h"
#include "runner/AudioProvider.h"
#include "runner/CompleteRoutineScreenState.h"
#include "runner/FinishedRoutineState.h"
#include "runner/RunServices.h"
#include "ui/Navigator.h"
#include "ui/ThemeSwitcher.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QProcess>
#include <QQuickItem>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace dayloom;
using namespace dayloom::test;

namespace {

// Clock values are in microseconds, so one second is 1,000,000; runFor(30) advances the clock by
// 30,000,000.
constexpr std::int64_t kSecond = 1'000'000;

// What the run asked of the data, notification and study services.
struct ServiceLog {
    // This is the value getAccount hands back; for example, AccountMusicStartsWithTheRun sets
    // playBackgroundMusic here before starting.
    Account account;
    QStringList calls;                          // in order
    // Each entry is recorded only after the notify call did not throw. For example, {2, 95} means
    // step 2 was rescheduled with 95 seconds already run.
    std::vector<std::pair<int, std::int64_t>> notified; // (index, seconds)
    std::vector<CompletionStats> stats;
    std::vector<ValueMap> userData;
    // This holds a full logged call name such as "writeEndTime", "notify 2 paused" or "study
    // complete_routine"; the call with that name throws after it has been logged.
    QString failing;                            // a call that throws
};

// Builds a RunServices whose callbacks record into `log` instead of touching real data,
// notifications or study services. Every lambda captures `log` by reference, so the ServiceLog
// must outlive the returned services; the fixture keeps it as a member and resets RunServices in
// TearDown.
RunServices recordingServices(ServiceLog &log)
{
    RunServices s;
    // The name is appended before the throw, so a failed call still shows in `calls`;
    // CompletionFailuresAreIsolated relies on this.
    auto failIf = [&log](const QString &name) {
        log.calls << name;
        if (log.failing == name)
            throw std::runtime_error((name + " refused").toStdString());
    };
    // getAccount and writeUserData bypass failIf, so they never fail and never appear in `calls`.
    s.getAccount = [&log]() -> QCoro::Task<std::optional<Account>> { co_return log.account; };
    s.writeUserData = [&log](ValueMap map) -> QCoro::Task<void> {
        log.userData.push_back(map);
        co_return;
    };
    s.editStep = [failIf](Routine &, bool, RoutineStepPtr step) -> QCoro::Task<void> {
        failIf("editStep " + step->name);
        co_return;
    };
    // Stats are appended only after failIf returns, so a refused writeCompletionStats leaves
    // `stats` empty.
    s.writeCompletionStats = [failIf, &log](Routine, CompletionStats stats) -> QCoro::Task<void> {
        failIf("writeCompletionStats");
        log.stats.push_back(stats);
        co_return;
    };
    s.writeEndTime = [failIf](Routine &) -> QCoro::Task<void> {
        failIf("writeEndTime");
        co_return;
    };
    s.createNextStepNotification = [failIf, &log](int index, bool paused, QString, StepList, bool,
                                                  std::int64_t seconds) -> QCoro::Task<bool> {
        // The name has the form "notify 1", or "notify 1 paused" when paused, and can be matched
        // by `failing`.
        failIf(QStringLiteral("notify %1%2").arg(index).arg(paused ? " paused" : ""));
        log.notified.emplace_back(index, seconds);
        co_return true;
    };
    s.pauseTimerNotifications = [failIf]() -> QCoro::Task<void> {
        failIf("pauseTimerNotifications");
        co_return;
    };
    s.cancelProgressNotif = [failIf]() -> QCoro::Task<void> {
        failIf("cancelProgressNotif");
        co_return;
    };
    s.studyEvent = [failIf](QString event, std::optional<QString>, QString) -> QCoro::Task<bool> {
        failIf("study " + event);
        co_return true;
    };
    return s;
}

// Builds a routine with ids "s1".."sN", names "Step 1".."Step N" and the same minutes on each
// step. For example, routineOf(3) plans 15 minutes in all. With ids false the steps keep no id,
// and so they get no entries in the id-keyed stats maps.
Routine routineOf(int count, std::int64_t minutes = 5, bool ids = true)
{
    Routine r;
    r.id = QStringLiteral("routine-1");
    r.name = QStringLiteral("Morning");
    for (int i = 0; i < count; ++i) {
        RoutineStep s;
        s.name = QStringLiteral("Step %1").arg(i + 1);
        s.emoji = QStringLiteral("🌿");
        s.minutes = minutes;
        if (ids)
            s.id = QStringLiteral("s%1").arg(i + 1);
        r.steps->push_back(makeStep(s));
    }
    return r;
}

class RunScreenTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        devices = std::make_unique<RecordingDevices>();
        // Every run screen reads RunServices::instance(), so from here on all service calls land
        // in `services`.
        RunServices::instance() = recordingServices(services);
        BoxStore::instance().openBox(ActiveRunStore::kActiveRoutineBox);
        BoxStore::instance().openBox(ActiveRunStore::kCompletionStatsBox);
        // With live activities enabled, the run creates and updates an activity, and devices->live
        // records each payload.
        Singleton::instance().liveActivitiesSupported = true;
        themes = std::make_unique<ThemeSwitcher>(0);
        ThemeSwitcher::setCurrent(themes.get());
        nav = std::make_unique<Navigator>(nullptr);
        Navigator::setCurrent(nav.get());
    }
    void TearDown() override
    {
        // The QML scene goes first, then the run it shows, and then the navigator. KeepAwake is
        // switched off by hand because a started run enables it and the setting outlives the
        // fixture.
        fixture.reset();
        run.reset();
        nav.reset();
        Navigator::setCurrent(nullptr);
        ThemeSwitcher::setCurrent(nullptr);
        devices.reset();
        RunServices::reset();
        KeepAwake::enable(false);
        BoxStore::closeInstance();
        AppTest::TearDown();
    }
    // Replaces any earlier run, and settles so that start-up coroutines such as the account read
    // and the first save have finished. The new screen is built before the old one is destroyed.
    CompleteRoutineScreenState &start(Routine routine, std::optional<CompletionInfo> info = std::nullopt,
                                      bool guide = false)
    {
        CompleteRoutineScreenState::Inputs in;
        in.routine = std::move(routine);
        in.start = Timestamp::fromLocal(Clock::now());
        in.completionInfo = std::move(info);
        in.showGuide = guide;
        run = std::make_unique<CompleteRoutineScreenState>(std::move(in));
        settle();
        return *run;
    }
    // Lets coroutines and queued calls finish.
    void settle() { QTest::qWait(5); }
    // Runs the current card's stopwatch for s seconds.
    void runFor(std::int64_t s)
    {
        Clock::advance(s * kSecond);
        run->card(run->currentIndex())->stopwatch().refresh();
    }
    // Reads the run's own copy of the steps, which reorder and onDoLater rearrange, not the
    // routine passed to start().
    QString stepName(int i) const { return (*run->steps())[i]->name; }

    ServiceLog services;
    std::unique_ptr<RecordingDevices> devices;
    std::unique_ptr<ThemeSwitcher> themes;
    std::unique_ptr<Navigator> nav;
    std::unique_ptr<CompleteRoutineScreenState> run;
    std::unique_ptr<QmlFixture> fixture;
};

} // namespace

TEST_F(RunScreenTest, StartCopiesTheStepsAndOpensTheLiveActivity)
{
    Log::Capture log;
    Routine routine = routineOf(3);
    const RoutineStepPtr original = (*routine.steps)[0];
    start(routine);
    // The pointers differ but the ids match, so the run works on copies of the caller's steps.
    EXPECT_NE((*run->steps())[0], original); // the run's own copies
    EXPECT_EQ((*run->steps())[0]->id, original->id);
    EXPECT_EQ(run->elapsedSeconds(), (std::vector<std::int64_t> {0, 0, 0}));
    EXPECT_EQ(run->currentIndex(), 0);
    // The clock has not moved, so the expected end is the current time plus the first step's five
    // minutes.
    EXPECT_EQ(run->scheduledEnd().micros(), Clock::now().addMinutes(5).micros());
    EXPECT_FALSE(run->completionStats().quitStep.has_value());
    EXPECT_TRUE(run->isStarted());

    // The activity id is the start time in milliseconds as a decimal string: the microseconds
    // divided by 1000.
    const QString id = QString::number(Clock::now().micros() / 1000);
    EXPECT_TRUE(log.contains("activity id == " + id));
    EXPECT_EQ(run->liveActivityId(), id);
    ASSERT_EQ(devices->live.payloads.size(), 2u); // created, then updated for step 0
    // 300 is step 0's five minutes in seconds, with none of them run yet.
    EXPECT_EQ(devices->live.payloads[1].value("stepAllSeconds").toInt(), 300);
    EXPECT_EQ(devices->live.payloads[1].value("stepSecondsLeft").toInt(), 300);
    EXPECT_TRUE(KeepAwake::isEnabled());
}

TEST_F(RunScreenTest, ResumeAddsTheTimeAwayToTheSavedStep)
{
    struct Case { QString stepId; int index; };
    // "gone" names no step of the routine, so the resume falls back to index 0 while still adding
    // the time away.
    for (const Case &c : {Case {"s2", 1}, Case {"gone", 0}}) {
        CompletionInfo info;
        info.stepId = c.stepId;
        info.closedTime = Clock::now().addMicros(-100 * kSecond);
        info.stepTime = 40;
        CompletionStats saved;
        saved.stepTimes.insert("s1", 61);
        info.completionStats = saved;
        start(routineOf(3), info);
        EXPECT_EQ(run->currentIndex(), c.index) << c.stepId.toStdString();
        // 140 = the saved 40 seconds + the 100 seconds between closedTime and now.
        EXPECT_EQ(run->elapsedSeconds()[c.index], 140);
        EXPECT_EQ(run->completionStats().stepTimes.value("s1"), 61);
        EXPECT_EQ(run->card(c.index)->shownSeconds(), 140);
        // Created with the resumed seconds; creation and first update both name step 0.
        ASSERT_GE(devices->live.payloads.size(), 2u);
        // The payload before the last one is the creation, which carries the resumed seconds.
        const ValueMap created = devices->live.payloads[devices->live.payloads.size() - 2];
        EXPECT_EQ(created.value("startedSeconds").toInt(), 140);
        EXPECT_EQ(devices->live.payloads.back().value("routineCurrentStep").toInt(), 0);
    }
}

TEST_F(RunScreenTest, CompletingAndSkippingRecordTheRun)
{
    Singleton::instance().playKachingAfterStep = true;
    // Trace: 30 s on step 0, then skip, so s1 is only in skippedSteps; 95 s on step 1, then
    // complete, so s2 = 95; 95 s on step 2, then skip; back to step 2 and complete it.
    start(routineOf(4));
    runFor(30);
    run->onSkip(0);
    settle();
    EXPECT_EQ(run->currentIndex(), 1);
    runFor(95);
    run->onComplete(1);
    settle();
    EXPECT_EQ(run->completionStats().stepTimes.value("s2"), 95);
    EXPECT_EQ(run->completionStats().skippedSteps.value("s1"), 0);
    EXPECT_TRUE((*run->steps())[1]->completedAt.has_value());
    EXPECT_EQ(run->currentIndex(), 2);
    runFor(95);
    run->onSkip(2);
    settle();
    EXPECT_EQ(run->completionStats().skippedSteps.value("s3"), 1);
    EXPECT_FALSE((*run->steps())[2]->completedAt.has_value());

    // Back to the skipped step and complete it: it leaves the skipped map.
    run->onPrevious(3);
    settle();
    EXPECT_EQ(run->currentIndex(), 2);
    run->onComplete(2);
    settle();
    EXPECT_FALSE(run->completionStats().skippedSteps.contains("s3"));
    EXPECT_TRUE(run->completionStats().stepTimes.contains("s3"));

    EXPECT_TRUE(services.calls.contains("editStep Step 1"));
    EXPECT_TRUE(services.calls.contains("study skip_step"));
    // Every move notifies for the step moved to, with that step's seconds. Returning to step 2
    // carries its 95 seconds already run, and completing it moves on to 3 with 0.
    const auto expectedNotified = std::vector<std::pair<int, std::int64_t>> {{1, 0}, {2, 0}, {3, 0}, {2, 95}, {3, 0}};
    EXPECT_EQ(services.notified, expectedNotified);
    ASSERT_FALSE(services.userData.empty());
    // The first user-data write switches off the run's guide.
    EXPECT_EQ(services.userData[0].value("showCompleteRoutineGuide").toBool(true), false);
    // One kaching per completed step, none for skips.
    EXPECT_EQ(devices->audio.calls.count("kaching.mp3:play"), 2);
    // The live activity follows the step moved to, from that step's own seconds.
    EXPECT_EQ(devices->live.payloads.back().value("routineCurrentStep").toInt(), 3);
    // 300 is step 3's full five minutes, because that step has not run yet.
    EXPECT_EQ(devices->live.payloads.back().value("stepSecondsLeft").toInt(), 300);
}

TEST_F(RunScreenTest, StepsWithoutIdsLeaveNoEntries)
{
    // Steps without ids are still completed and skipped, and the run finishes after the last one,
    // but neither stats map gets an entry.
    start(routineOf(2, 5, false));
    runFor(70);
    run->onComplete(0);
    settle();
    run->onSkip(1);
    settle();
    EXPECT_TRUE(run->completionStats().stepTimes.isEmpty());
    EXPECT_TRUE(run->completionStats().skippedSteps.isEmpty());
    EXPECT_TRUE(run->finished());
}

TEST_F(RunScreenTest, TheLastStepCompletesTheRun)
{
    // A saved run is stored beforehand so the test can check that completion removes it.
    ActiveRunStore::save("routine-1", "s1", *routineOf(1).steps, Clock::now(), 3, Clock::now(), {});
    start(routineOf(1));
    AudioProvider::instance().initialize();
    // Audio is playing before completion so the test can check that completion stops it.
    test::await(AudioProvider::instance().play());
    runFor(65);
    run->onComplete(0);
    settle();
    EXPECT_TRUE(run->finished());
    EXPECT_TRUE(run->isPaused());
    EXPECT_FALSE(AudioProvider::instance().isPlaying());
    EXPECT_FALSE(ActiveRunStore::hasSavedRun());
    EXPECT_EQ(run->routine().completions.size(), 1u);
    ASSERT_EQ(services.stats.size(), 1u);
    EXPECT_EQ(services.stats[0].stepTimes.value("s1"), 65);
    // Only calls with these prefixes are kept, which drops notify and editStep; the list then
    // fixes the order of the completion steps.
    const QStringList order = services.calls.filter(QRegularExpression("^(cancelProgress|pauseTimer|write|study)"));
    EXPECT_EQ(order, (QStringList {"cancelProgressNotif", "pauseTimerNotifications", "writeCompletionStats",
                                   "writeEndTime", "study complete_routine"}));
    EXPECT_TRUE(LiveActivityCenter::activeIds().isEmpty());
    EXPECT_FALSE(KeepAwake::isEnabled());
}

TEST_F(RunScreenTest, CompletionFailuresAreIsolated)
{
    struct Case { QString failing; QString line; bool endTimeWritten; };
    // Each case refuses one completion call and expects its logged error line. A refused
    // writeCompletionStats is the only case where writeEndTime is never called.
    const std::vector<Case> cases {
        {"cancelProgressNotif", "Error handling notifications: cancelProgressNotif refused", true},
        {"writeCompletionStats", "Error handling data operations: writeCompletionStats refused", false},
        {"writeEndTime", "Error handling data operations: writeEndTime refused", true},
        {"study complete_routine", "Error in regular routine completion: study complete_routine refused", true},
    };
    for (const Case &c : cases) {
        // Assigning a fresh ServiceLog clears the earlier case's calls and stats as well as its
        // failing name.
        services = {};
        services.failing = c.failing;
        Log::Capture log;
        start(routineOf(1));
        // Skipping the only step ends the run, which runs the completion sequence.
        run->onSkip(0);
        settle();
        EXPECT_TRUE(log.contains(c.line)) << c.failing.toStdString();
        EXPECT_EQ(services.calls.contains("writeEndTime"), c.endTimeWritten) << c.failing.toStdString();
        // Even with a failed service, the routine holds exactly one new completion.
        EXPECT_EQ(run->routine().completions.size(), 1u);
        // Only a failed study event keeps the run from its finish.
        EXPECT_EQ(run->finished(), c.failing != "study complete_routine");
    }
}

TEST_F(RunScreenTest, DoLaterMovesTheStepToTheEndWithItsSeconds)
{
    start(routineOf(3));
    runFor(20);
    // After 20 s on step 0, Do later moves Step 1 to the end with its 20 seconds. Index 0 then
    // holds Step 2, which becomes current from 0 seconds.
    run->onDoLater(0);
    settle();
    EXPECT_EQ(run->currentIndex(), 0);
    EXPECT_EQ(stepName(0), "Step 2");
    EXPECT_EQ(stepName(2), "Step 1");
    EXPECT_EQ(run->elapsedSeconds(), (std::vector<std::int64_t> {0, 0, 20}));
    EXPECT_EQ(run->card(2)->shownSeconds(), 20); // the card follows its step
    EXPECT_TRUE(run->card(0)->active());
    EXPECT_FALSE(run->card(2)->active());
    // The notification is rescheduled for index 0, now Step 2, with 0 seconds run.
    EXPECT_EQ(services.notified.back(), (std::pair<int, std::int64_t> {0, 0}));
}

TEST_F(RunScreenTest, ReorderingKeepsTheCurrentStepInView)
{
    start(routineOf(3));
    // Moving the current step from 0 to 2 makes 2 the current index, so the same step stays
    // current.
    run->reorder(0, 2);
    settle();
    EXPECT_EQ(run->currentIndex(), 2);
    EXPECT_EQ(stepName(2), "Step 1");

    start(routineOf(3));
    run->onComplete(0);
    settle();
    ASSERT_EQ(run->currentIndex(), 1);
    // Step 1 moves from above the current step to below it, so the current Step 2 shifts up from
    // index 1 to 0.
    run->reorder(0, 1); // step 0 below the current step 1
    settle();
    EXPECT_EQ(run->currentIndex(), 0);
    EXPECT_EQ(stepName(0), "Step 2");

    // A step inserted above the current one pushes it down from 0 to 1.
    run->reorder(2, 0); // a later step above the current one
    settle();
    EXPECT_EQ(run->currentIndex(), 1);
    EXPECT_EQ(stepName(1), "Step 2");
}

TEST_F(RunScreenTest, PauseResetAndAddTime)
{
    start(routineOf(2));
    runFor(100);
    // 200 = 300 planned − 100 run; startedSeconds keeps the 100 seconds already run.
    run->onPauseToggle(0, true);
    settle();
    EXPECT_TRUE(run->isPaused());
    EXPECT_FALSE(run->card(0)->active());
    EXPECT_TRUE(services.calls.contains("pauseTimerNotifications"));
    EXPECT_EQ(devices->live.payloads.back().value("isPaused").toBool(), true);
    EXPECT_EQ(devices->live.payloads.back().value("stepSecondsLeft").toInt(), 200);
    EXPECT_EQ(devices->live.payloads.back().value("startedSeconds").toInt(), 100);

    // The stopwatch is started by hand before unpausing; the resumed notification then carries the
    // 100 seconds already run.
    run->card(0)->stopwatch().start();
    run->onPauseToggle(0, false);
    settle();
    EXPECT_EQ(services.notified.back(), (std::pair<int, std::int64_t> {0, 100}));

    run->onPauseToggle(0, true);
    // A reset on a paused step also clears the pause and restarts the stopwatch from 0.
    run->onReset(0);
    settle();
    EXPECT_FALSE(run->isPaused());
    EXPECT_EQ(run->elapsedSeconds()[0], 0);
    EXPECT_TRUE(run->card(0)->stopwatch().isRunning());
    EXPECT_EQ(services.notified.back(), (std::pair<int, std::int64_t> {0, 0}));
    EXPECT_EQ(devices->live.payloads.back().value("startedSeconds").toInt(), 0);

    run->card(0)->addMinute();
    settle();
    EXPECT_EQ((*run->steps())[0]->minutes, 6);
    // 11 = step 0's new 6 minutes + step 1's 5; 360 = 6 × 60.
    EXPECT_EQ(run->minutesLeft(), 11);
    EXPECT_EQ(devices->live.payloads.back().value("stepAllSeconds").toInt(), 360);
}

TEST_F(RunScreenTest, TicksRecordSecondsAndSpeakReminders)
{
    Routine routine = routineOf(2);
    // "half" asks for a spoken reminder at the halfway point: 150 of step 1's 300 seconds.
    routine.voiceReminders = {"half"};
    start(routine);
    runFor(150);
    EXPECT_EQ(run->elapsedSeconds()[0], 150);
    EXPECT_EQ(run->lastTickSeconds(), 150);
    EXPECT_EQ(run->elapsedText(), "02:30 min.");
    // The 150 seconds left are spoken as 2 minutes.
    EXPECT_EQ(devices->speech.said, QStringList {"Step 1 is halfway done, 2 minutes left"});
    EXPECT_EQ(run->minutesLeft(), 8);
}

TEST_F(RunScreenTest, TheRunIsSavedAtItsStartAtEveryStepAndWhenLeavingTheForeground)
{
    using Saved = std::pair<QString, std::int64_t>; // the current step and its seconds
    // Returns an empty id with −1 seconds when nothing is saved, so "no saved run" can never equal
    // a real saved pair.
    const auto savedAt = [] {
        const auto read = ActiveRunStore::read();
        return read.run ? Saved(read.run->info.stepId, read.run->info.stepTime) : Saved(QString(), -1);
    };
    // Trace: saved at start with s1 at 0; saved on moving to s2 at 0; 40 s later becoming active
    // does not save; becoming inactive saves s2 at 40, with closedTime now and s1's 10 seconds in
    // the stats.
    start(routineOf(3));
    // Saved as it starts and as it moves: a process killed mid-run loses nothing.
    EXPECT_EQ(savedAt(), Saved("s1", 0));
    runFor(10);
    run->onComplete(0);
    settle();
    EXPECT_EQ(savedAt(), Saved("s2", 0));
    runFor(40);
    run->onApplicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(savedAt(), Saved("s2", 0));
    run->onApplicationStateChanged(Qt::ApplicationInactive);
    const auto read = ActiveRunStore::read();
    ASSERT_TRUE(read.run.has_value()) << read.error.toStdString();
    EXPECT_EQ(read.run->routineId, "routine-1");
    EXPECT_EQ(read.run->info.stepId, "s2");
    EXPECT_EQ(read.run->info.stepTime, 40);
    EXPECT_EQ(read.run->info.closedTime.micros(), Clock::now().micros());
    EXPECT_EQ(read.run->info.completionStats->stepTimes.value("s1"), 10);
    ASSERT_TRUE(read.run->steps.has_value());
    EXPECT_EQ((*read.run->steps)->size(), 3u);
}

TEST_F(RunScreenTest, CancelStoresTheQuitStepAndLeavesTwoRoutes)
{
    nav->push("Home", "ControlsGallery", {}, Transition::None);
    CompleteRoutineScreenState::Inputs in;
    in.routine = routineOf(3);
    // The raw pointer is handed to the navigator as the route's state. The QPointer below shows
    // that the state is gone once the cancel completes.
    auto *state = new CompleteRoutineScreenState(std::move(in));
    nav->push(CompleteRoutineScreenState::kRouteName, "CompleteRoutineScreen",
              {{"state", QVariant::fromValue<QObject *>(state)}}, Transition::None);
    settle();
    state->onComplete(0);
    settle();
    // The run is saved on purpose before cancelling, so the test can check that confirming the
    // cancel removes the saved run.
    state->saveForResume();
    // cancel() only pushes the confirmation sheet: Home, the run and the sheet make three routes.
    state->cancel();
    settle();
    EXPECT_EQ(nav->routeNames().size(), 3);
    EXPECT_TRUE(nav->topIsSheet());
    QPointer<CompleteRoutineScreenState> watched(state);
    state->confirmCancel();
    // The wait covers the route transitions after confirmCancel before the stack is checked.
    QTest::qWait(600);
    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
    EXPECT_TRUE(watched.isNull());
    ASSERT_EQ(services.stats.size(), 1u);
    // The step that was current when the run was cancelled (s2, after completing s1) is stored as
    // quitStep.
    EXPECT_EQ(services.stats[0].quitStep, QString("s2"));
    EXPECT_FALSE(services.stats[0].wasCancelled);
    EXPECT_FALSE(ActiveRunStore::hasSavedRun());
    EXPECT_FALSE(KeepAwake::isEnabled());
}

// The last step pushes the finish screen with the routine (its new completion
// included) and the run's record. Should the push not happen (a failed study
// event), the run stays on screen: neither its step buttons nor its cancel store
// a second record.
TEST_F(RunScreenTest, AnEndedRunPushesTheFinishScreenAndStoresOneRecord)
{
    struct Case { QString failing; QString top; };
    // In the failing case, study complete_routine throws, so the finish screen is never pushed;
    // with nothing failing it is pushed.
    for (const Case &c : {Case {"study complete_routine", CompleteRoutineScreenState::kRouteName},
                          Case {"", FinishedRoutineState::kRouteName}}) {
        services = {};
        services.failing = c.failing;
        // navigate resets the stack to Home, and the wait lets the earlier case's routes close.
        nav->navigate("Home", "ControlsGallery");
        QTest::qWait(600);
        auto *state = new CompleteRoutineScreenState({routineOf(2), {}, {}, std::nullopt, false});
        nav->push(CompleteRoutineScreenState::kRouteName, "CompleteRoutineScreen",
                  {{"state", QVariant::fromValue<QObject *>(state)}}, Transition::None);
        settle();
        state->onComplete(0);
        settle();
        state->onSkip(1);
        settle();
        EXPECT_EQ(nav->topName(), c.top) << c.failing.toStdString();
        ASSERT_EQ(services.stats.size(), 1u) << c.failing.toStdString();
        if (c.failing.isEmpty()) {
            // The top route's properties hold the FinishedRoutineState that the run pushed.
            const QVariantMap props = nav->data(nav->index(nav->rowCount() - 1), Navigator::PropertiesRole).toMap();
            auto *finish = qobject_cast<FinishedRoutineState *>(props.value("state").value<QObject *>());
            ASSERT_NE(finish, nullptr);
            EXPECT_EQ(finish->routine().completions.size(), 1u);
            EXPECT_EQ(finish->routine().id, QString("routine-1"));
            // One entry per step, each step's planned 5 minutes.
            EXPECT_EQ(finish->minutesChoice(), (std::vector<std::int64_t> {5, 5}));
            continue;
        }
        // On the ended run that is still shown, more presses and a confirmed cancel add no second
        // record and set no quitStep.
        state->onComplete(1);
        state->onSkip(1);
        settle();
        EXPECT_EQ(services.stats.size(), 1u);
        state->confirmCancel();
        QTest::qWait(600);
        EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
        EXPECT_EQ(services.stats.size(), 1u);
        EXPECT_FALSE(services.stats[0].quitStep.has_value());
    }
}

TEST_F(RunScreenTest, ScreenShowsHeaderAndRefusesBack)
{
    struct Case { int steps; int index; QString left; bool markers; };
    // Markers are shown up to 18 steps and a counter from 19. Steps left counts from the resumed
    // index: 18 steps resumed at s3 (index 2) show 16 left.
    for (const Case &c : {Case {1, 0, "1 step left", true}, Case {18, 2, "16 steps left", true},
                          Case {19, 0, "19 steps left", false}}) {
        CompletionInfo info;
        info.stepId = QStringLiteral("s%1").arg(c.index + 1);
        // closedTime is now, so the resume adds no time away and only selects the step.
        info.closedTime = Clock::now();
        auto *state = new CompleteRoutineScreenState({routineOf(c.steps), {}, {}, info, false});
        fixture = std::make_unique<QmlFixture>();
        nav->push(CompleteRoutineScreenState::kRouteName, "CompleteRoutineScreen",
                  {{"state", QVariant::fromValue<QObject *>(state)}}, Transition::None);
        fixture->loadInline("RouteStack {}");
        fixture->settle(50);
        EXPECT_EQ(fixture->text("stepsLeft"), c.left);
        EXPECT_EQ(fixture->find("stepMarkers")->isVisible(), c.markers);
        EXPECT_EQ(fixture->find("stepCounter")->isVisible(), !c.markers);
        if (!c.markers) {
            EXPECT_EQ(fixture->text("stepCounter"), "Step 1 out of 19");
        }
        // The run's route refuses back, so the top route is unchanged.
        EXPECT_FALSE(nav->back());
        EXPECT_EQ(nav->topName(), CompleteRoutineScreenState::kRouteName);
        if (c.steps == 1) {
            EXPECT_FALSE(fixture->find("doLaterButton")->isVisible());
            EXPECT_FALSE(fixture->find("previousButton")->isVisible());
        }
        // Leaving for Home and settling closes this case's run before the next case replaces the
        // fixture.
        nav->navigate("Home", "ControlsGallery");
        fixture->settle(600);
    }
}

// The run from the keyboard alone: Tab walks the header's and the current
// step's buttons (each named for screen readers, with a ring around the focused
// one), Enter presses the focused one, Space completes the current step and
// Escape asks whether to cancel, a second Escape taking the question back.
TEST_F(RunScreenTest, TheRunCanBeWalkedWithKeysAlone)
{
    // Accessibility must be active for queryAccessibleInterface to return the buttons' interfaces.
    QAccessible::setActive(true);
    nav->push("Home", "ControlsGallery", {}, Transition::None);
    auto *state = new CompleteRoutineScreenState({routineOf(3), {}, {}, std::nullopt, false});
    fixture = std::make_unique<QmlFixture>();
    nav->push(CompleteRoutineScreenState::kRouteName, "CompleteRoutineScreen",
              {{"state", QVariant::fromValue<QObject *>(state)}}, Transition::None);
    fixture->loadInline("RouteStack { anchors.fill: parent }");
    QQuickWindow *window = fixture->window();
    window->requestActivate();
    fixture->settle(50);
    auto key = [&](Qt::Key k, int settleMs = 30) {
        QTest::keyClick(window, k);
        fixture->settle(settleMs);
    };
    // Walks up the parents to the first item named "page…"; an item under no page counts as the
    // header.
    auto pageOf = [](QQuickItem *item) {
        for (; item; item = item->parentItem())
            if (item->objectName().startsWith("page"))
                return item->objectName();
        return QString("header");
    };

    // One round of Tab: every stop is a named button of the header or of page 0.
    QStringList stops;
    // Up to 20 Tabs; the walk stops when focus returns to a stop already seen, which means one
    // full round.
    for (int i = 0; i < 20; ++i) {
        key(Qt::Key_Tab);
        QQuickItem *focused = window->activeFocusItem();
        ASSERT_NE(focused, nullptr);
        if (stops.contains(focused->objectName()))
            break;
        stops << focused->objectName();
        SCOPED_TRACE(focused->objectName().toStdString());
        // Only the current page's buttons may be reached: page 1, the next step, must take no
        // focus.
        EXPECT_NE(pageOf(focused), "page1");
        QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(focused);
        ASSERT_NE(a11y, nullptr);
        EXPECT_TRUE(a11y->role() == QAccessible::Button || a11y->role() == QAccessible::CheckBox);
        EXPECT_FALSE(a11y->text(QAccessible::Name).isEmpty());
        QQuickItem *ring = nullptr;
        for (QQuickItem *child : focused->childItems())
            if (child->objectName() == "focusRing")
                ring = child;
        ASSERT_NE(ring, nullptr);
        EXPECT_TRUE(ring->isVisible());
    }
    for (const char *stop : {"musicButton", "closeButton", "rescheduleButton", "resetButton", "addTimeButton",
                             "doLaterButton", "startPauseButton", "completeButton", "skipButton"})
        EXPECT_TRUE(stops.contains(stop)) << stop << " not reached: " << stops.join(", ").toStdString();

    // Enter on the checkmark completes step 1.
    while (window->activeFocusItem()->objectName() != "completeButton")
        key(Qt::Key_Tab);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window->activeFocusItem())->text(QAccessible::Name), "Complete step");
    // The longer settle covers the move to the next page.
    key(Qt::Key_Return, 300);
    EXPECT_EQ(state->currentIndex(), 1);
    EXPECT_TRUE(state->completionStats().stepTimes.contains("s1"));

    // Space completes the current step, wherever the focus is.
    key(Qt::Key_Space, 300);
    EXPECT_EQ(state->currentIndex(), 2);
    EXPECT_TRUE(state->completionStats().stepTimes.contains("s2"));

    // Escape asks; Escape again closes the question and the run goes on.
    key(Qt::Key_Escape, 400);
    EXPECT_TRUE(nav->topIsSheet());
    key(Qt::Key_Escape, 400);
    EXPECT_EQ(nav->topName(), CompleteRoutineScreenState::kRouteName);
    EXPECT_FALSE(state->stopped());

    key(Qt::Key_Space, 400);
    // A Space on the last step ends the run and pushes the finish screen, with one record holding
    // all three step times.
    EXPECT_EQ(nav->topName(), FinishedRoutineState::kRouteName);
    ASSERT_EQ(services.stats.size(), 1u);
    EXPECT_EQ(services.stats[0].stepTimes.size(), 3);
}

TEST_F(RunScreenTest, MusicButtonTogglesAndRemembersTheChoice)
{
    start(routineOf(2));
    run->toggleMusic();
    settle();
    EXPECT_TRUE(run->musicPlaying());
    // Each toggle writes the choice to user data. The false check uses a default of true, so a
    // missing key fails it.
    EXPECT_EQ(services.userData.back().value("playBackgroundMusic").toBool(), true);
    run->toggleMusic();
    EXPECT_FALSE(run->musicPlaying());
    EXPECT_EQ(services.userData.back().value("playBackgroundMusic").toBool(true), false);
}

TEST_F(RunScreenTest, AccountMusicStartsWithTheRun)
{
    // The account read at start turns on music, which loops the background track.
    services.account.playBackgroundMusic = true;
    start(routineOf(2));
    EXPECT_TRUE(AudioProvider::instance().isPlaying());
    EXPECT_TRUE(devices->audio.calls.contains("emptyfood.mp3:loop"));
}

// A run saved when the app went inactive survives the process being killed:
// step 2 at 40 s, resumed 100 s later, shows 140 s.
TEST_F(RunScreenTest, KilledProcessResumesWithTheTimeAway)
{
    // The same test binary runs as the child, with DAYLOOM_RUN_CHILD holding the parent's data
    // folder. The child saves the run at s2 with 40 s, prints "saved" and waits to be killed.
    if (qEnvironmentVariableIsSet("DAYLOOM_RUN_CHILD")) {
        // The child writes into the parent's data folder.
        BoxStore::closeInstance();
        qputenv("DAYLOOM_DATA_DIR", qgetenv("DAYLOOM_RUN_CHILD"));
        BoxStore::instance().openBox(ActiveRunStore::kActiveRoutineBox);
        BoxStore::instance().openBox(ActiveRunStore::kCompletionStatsBox);
        start(routineOf(3));
        run->onComplete(0);
        settle();
        runFor(40);
        run->onApplicationStateChanged(Qt::ApplicationInactive);
        std::printf("saved\n");
        std::fflush(stdout);
        for (;;)
            QTest::qWait(100); // killed by the parent
    }
    // The parent closes its store before the child writes and reopens it after the kill, so it
    // reads what the child left.
    BoxStore::closeInstance();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DAYLOOM_RUN_CHILD", dataDir());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=RunScreenTest.KilledProcessResumesWithTheTimeAway"});
    ASSERT_TRUE(child.waitForStarted());
    // Waits up to 20 s for "saved", or for the child to exit, which keeps a crashed child from
    // hanging the test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return child.readAllStandardOutput().contains("saved") || child.state() == QProcess::NotRunning; }, 20000));
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished();

    BoxStore::instance().openBox(ActiveRunStore::kActiveRoutineBox);
    BoxStore::instance().openBox(ActiveRunStore::kCompletionStatsBox);
    const auto read = ActiveRunStore::read();
    ASSERT_TRUE(read.run.has_value()) << read.error.toStdString();
    // The clock is set 100 s after the saved closedTime, so the resumed step shows 40 + 100 = 140
    // seconds.
    Clock::setFixed(read.run->info.closedTime.addMicros(100 * kSecond));
    Routine routine = routineOf(3);
    routine.steps = *read.run->steps;
    start(routine, read.run->info);
    EXPECT_EQ(run->currentIndex(), 1);
    EXPECT_EQ(run->elapsedSeconds()[1], 140);
    EXPECT_EQ(run->card(1)->shownSeconds(), 140);
    EXPECT_TRUE(run->completionStats().stepTimes.contains("s1"));
}
