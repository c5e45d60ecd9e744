/*
 * Tests the routine screen state: a routine stored through Database is opened by id, and the tests
 * check the time range and step count left today, check and hold toggles on step cards, voice
 * reminder switches, starting a run, quick edits and sharing, partly through QML screens. The
 * fixture pins the clock and the 24-hour format, stores routines, and reads the stored documents
 * back to see what the screen wrote. After each write deliver() must run so store snapshots reach
 * the open screen. The screen is dropped in TearDown before the shared singleton is reset.
 */
#include "AuthoringTest.h"

#include "authoring/CreateStepScreenState.h"
#include "authoring/RoutineScreenState.h"
#include "authoring/StepCardState.h"
#include "core/Singleton.h"
#include "model/DateHelper.h"
#include "platform/ShareSheet.h"
#include "runner/CompleteRoutineScreenState.h"
#include "support/QmlFixture.h"

namespace dayloom {
namespace {

// A stored routine "Morning" with steps of 10, 15 and 5 minutes, shown on a
// routine screen. Now is 2024-03-14 12:00 with the 24-hour clock.
class RoutineScreenTest : public test::AuthoringTest {
protected:
    // Pins now at 12:00 so time ranges start at "12:00"; "Hm" gives 24-hour text, and clearing the
    // share history makes the share counts start at zero.
    void SetUp() override
    {
        AuthoringTest::SetUp();
        setNow(2024, 3, 14, 12, 0);
        Singleton::instance().hourFormat = HourFormat(QStringLiteral("Hm"));
        ShareSheet::instance().resetHistory();
    }
    void TearDown() override
    {
        // The screen goes first, while the singleton and the base fixture it was opened under are
        // still in place.
        screen.reset();
        Singleton::reset();
        AuthoringTest::TearDown();
    }

    // Returns the routine as passed to createRoutine; callers read its id afterwards.
    Routine save(Routine r)
    {
        run(Database::createRoutine(r, false));
        return r;
    }
    // Three steps of 10, 15 and 5 minutes, 30 in all, so the full range is 12:00 to 12:30.
    Routine morning(QStringList voiceReminders = {})
    {
        Routine r = routine(QStringLiteral("Morning"), 3, {"Monday", "Thursday"});
        const std::int64_t minutes[] {10, 15, 5};
        for (int i = 0; i < 3; ++i)
            (*r.steps)[i]->minutes = minutes[i];
        r.voiceReminders = std::move(voiceReminders);
        return save(r);
    }
    RoutineScreenState &open(const Routine &r)
    {
        // A new screen replaces any earlier one; deliver() lets the stored routine reach it before
        // the test reads it.
        screen = std::make_unique<RoutineScreenState>();
        screen->setRoutineId(*r.id);
        deliver();
        return *screen;
    }
    // The raw stored document, so tests see what was written rather than what the screen shows.
    ValueMap storedRoutine(const Routine &r) { return data(QStringLiteral("users/%1/routines/%2").arg(uid(), *r.id)); }
    QString uid() { return auth().currentUser()->uid; }
    // A step counts as done only if completedAt is set and falls on today's local date.
    static bool doneToday(const Value &step)
    {
        const Value at = step.toMap().value("completedAt");
        return !at.isNull() && DateHelper::isToday(at.toTimestamp().toLocal());
    }
    // The stored routine with one step completed today (by position).
    Routine withDone(Routine r, std::initializer_list<int> done)
    {
        // Thirty minutes before now, 11:30, is still today; editRoutine writes it and deliver()
        // passes it to the open screen.
        for (int i : done)
            (*r.steps)[i]->completedAt = Clock::now().addMinutes(-30);
        run(Database::editRoutine(r, false));
        deliver();
        return r;
    }

    std::unique_ptr<RoutineScreenState> screen;
};

TEST_F(RoutineScreenTest, TimeLineAndStartFollowTheStepsLeftToday)
{
    const Routine r = morning();
    RoutineScreenState &s = open(r);
    ASSERT_TRUE(s.ready());
    EXPECT_EQ(s.name(), "Morning");
    EXPECT_EQ(s.timeRange(), "12:00 to 12:30");
    EXPECT_EQ(s.stepsTitle(), "3 Steps");
    EXPECT_TRUE(s.canStart());

    // Step 1 done takes its 15 minutes off: 10 + 5 minutes gives 12:15.
    withDone(r, {1});
    EXPECT_EQ(s.timeRange(), "12:00 to 12:15");
    EXPECT_FALSE(s.allDone());

    // Unticking makes the step remaining again and moves the end by its minutes.
    run(s.checkStep(1, false));
    deliver();
    EXPECT_EQ(s.timeRange(), "12:00 to 12:30");
    EXPECT_FALSE(doneToday(storedRoutine(r).value("steps").toList()[1]));

    // All done leaves no minutes, so both ends are 12:00 and the run cannot start; startRun() then
    // leaves the route stack at Home.
    withDone(r, {0, 1, 2});
    EXPECT_EQ(s.timeRange(), "12:00 to 12:00");
    EXPECT_TRUE(s.allDone());
    EXPECT_FALSE(s.canStart());
    run(s.startRun());
    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
}

TEST_F(RoutineScreenTest, ARoutineWithoutStepsShowsThePlaceholderAndCannotStart)
{
    const Routine r = save(routine(QStringLiteral("Empty"), 0));
    RoutineScreenState &s = open(r);
    EXPECT_FALSE(s.hasSteps());
    // With no steps, allDone() is true because no step is left.
    EXPECT_TRUE(s.allDone());
    EXPECT_FALSE(s.canStart());
    EXPECT_EQ(s.stepsTitle(), "0 Steps");
    run(s.startRun());
    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
}

TEST_F(RoutineScreenTest, AnUnknownIdShowsTheBlankRoutineAndWritesNothingOnLeaving)
{
    morning();
    RoutineScreenState &s = open(Routine::blank());
    EXPECT_FALSE(s.found());
    EXPECT_EQ(s.name(), "");
    EXPECT_FALSE(s.canStart());
    // A switch change on the blank routine is not written when leaving.
    s.setHalftimeReminder(true);
    s.leave();
    deliver();
    EXPECT_FALSE(doc(QStringLiteral("users/%1/routines/-1").arg(uid())).exists());
}

TEST_F(RoutineScreenTest, LastSevenDaysAreOldestFirstAndCountByAppDay)
{
    // Slots run from six days ago to today: the completion six days back at 03:00 falls before the
    // 04:00 day start, so it counts for the day before the window and slot 0 stays false; the one
    // four days back fills slot 2, and today's at 04:30 fills slot 6.
    Routine r = routine(QStringLiteral("Morning"), 1);
    // Six days ago at 03:00 still belongs to the app day before it (days start at 04:00).
    r.completions = {Timestamp::fromLocal(LocalDateTime::fromFields(2024, 3, 8, 3, 0)),
                     Timestamp::fromLocal(LocalDateTime::fromFields(2024, 3, 10, 9, 0)),
                     Timestamp::fromLocal(LocalDateTime::fromFields(2024, 3, 14, 4, 30))};
    r = save(r);
    RoutineScreenState &s = open(r);
    EXPECT_EQ(s.lastSevenDays(), (std::vector<bool> {false, false, true, false, false, false, true}));
}

TEST_F(RoutineScreenTest, CheckingOffAndHoldingWriteTheStepAndTodaysCompletion)
{
    const Routine r = morning();
    RoutineScreenState &s = open(r);

    // The check button of the first step.
    s.card(0)->check();
    deliver();
    ValueList steps = storedRoutine(r).value("steps").toList();
    EXPECT_TRUE(doneToday(steps[0]));
    EXPECT_FALSE(doneToday(steps[1]));
    // Only one step is done, so the routine gets no completion yet.
    EXPECT_TRUE(storedRoutine(r).value("completions").toList().empty());

    // Holding the other two: twenty-one ticks of a held press toggle the step.
    for (int i : {1, 2}) {
        StepCardState *card = s.card(i);
        card->holdStarted();
        for (int t = 0; t < 21; ++t)
            card->tick();
        deliver();
    }
    steps = storedRoutine(r).value("steps").toList();
    for (const Value &step : steps)
        EXPECT_TRUE(doneToday(step));
    // Once the third step is done, exactly one completion for today is written, not one per step.
    EXPECT_EQ(storedRoutine(r).value("completions").toList().size(), 1u);
    EXPECT_TRUE(s.allDone());
    EXPECT_TRUE(s.card(2)->done());

    // A hold let go early changes nothing.
    StepCardState *card = s.card(0);
    // Ten ticks and then holdEnded() stop short of the toggle.
    card->holdStarted();
    for (int t = 0; t < 10; ++t)
        card->tick();
    card->holdEnded();
    deliver();
    EXPECT_TRUE(doneToday(storedRoutine(r).value("steps").toList()[0]));

    // Unticking one again removes today's completion.
    s.card(0)->check();
    deliver();
    EXPECT_FALSE(doneToday(storedRoutine(r).value("steps").toList()[0]));
    EXPECT_TRUE(storedRoutine(r).value("completions").toList().empty());
}

struct VoiceCase {
    const char *name;
    // Reminders stored on the routine before the screen opens.
    QStringList stored;
    // Switch value the test sets on the screen.
    bool halftime;
    bool end;
    // Reminder list expected in the store after leaving.
    QStringList written;
};

TEST_F(RoutineScreenTest, VoiceSwitchesAreWrittenOnlyOnLeavingInTheirOrder)
{
    // The second case stores "end" before "half", yet expected lists put "half" before "end", so
    // the switches and not the stored order decide what is written.
    const VoiceCase cases[] {{"both on", {}, true, true, {"half", "end"}},
                             {"both off", {"end", "half"}, false, false, {}},
                             {"only the end", {"half"}, false, true, {"end"}}};
    for (const VoiceCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Routine r = morning(c.stored);
        RoutineScreenState &s = open(r);
        EXPECT_EQ(s.halftimeReminder(), c.stored.contains("half"));
        EXPECT_EQ(s.endReminder(), c.stored.contains("end"));
        s.setHalftimeReminder(c.halftime);
        s.setEndReminder(c.end);
        deliver();
        // Setting the switches writes nothing yet: the stored count is still the starting one.
        EXPECT_EQ(storedRoutine(r).value("voiceReminders").toList().size(), std::size_t(c.stored.size())) << "written early";
        s.leave();
        deliver();
        QStringList written;
        const ValueList stored = storedRoutine(r).value("voiceReminders").toList();
        for (const Value &v : stored)
            written << v.toString();
        EXPECT_EQ(written, c.written);
    }
}

TEST_F(RoutineScreenTest, LeavingThroughTheNavigatorWritesTheSwitches)
{
    const Routine r = morning();
    test::QmlFixture ui;
    // A bare route stack, so pushing through the navigator creates the real screen.
    ui.loadInline("RouteStack {}");
    nav->push("Routine", "RoutineScreen", {{"routineId", *r.id}}, Transition::None);
    QQuickItem *toggle = nullptr;
    // Polls up to 40 times, 25 ms each, until the switch has been created and shown.
    for (int i = 0; i < 40 && !(toggle && toggle->isVisible()); ++i) {
        ui.settle(25);
        toggle = ui.find("halftimeSwitch");
    }
    ASSERT_TRUE(toggle && toggle->isVisible());
    ui.tap(toggle);
    ui.settle(50);
    // The tap alone writes nothing.
    EXPECT_TRUE(storedRoutine(r).value("voiceReminders").toList().empty());
    nav->pop();
    // Waits until the popped screen is gone, since leaving is what writes the switches.
    for (int i = 0; i < 40 && ui.find("halftimeSwitch"); ++i)
        ui.settle(25);
    deliver();
    const ValueList written = storedRoutine(r).value("voiceReminders").toList();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].toString(), "half");
}

TEST_F(RoutineScreenTest, StartingRunsOnlyTheRemainingStepsInOrder)
{
    const Routine r = withDone(morning(), {1});
    RoutineScreenState &s = open(r);
    s.setEndReminder(true);
    // Not awaited; the loop below polls for the run screen instead.
    s.start(); // ends only when the run is closed
    for (int i = 0; i < 20 && nav->topName() != CompleteRoutineScreenState::kRouteName; ++i)
        deliver();
    ASSERT_EQ(nav->topName(), CompleteRoutineScreenState::kRouteName);
    auto *runState = qobject_cast<CompleteRoutineScreenState *>(
        nav->data(nav->index(nav->rowCount() - 1), Navigator::PropertiesRole).toMap().value("state").value<QObject *>());
    ASSERT_NE(runState, nullptr);
    // Step 1 was done, so only steps 0 and 2 run, in their order.
    ASSERT_EQ(runState->stepCount(), 2);
    EXPECT_EQ((*runState->steps())[0]->name, "step 0");
    EXPECT_EQ((*runState->steps())[1]->name, "step 2");
    // The end switch set just before starting travels with the run's routine.
    EXPECT_EQ(runState->routine().voiceReminders, QStringList {"end"});

    deliver();
    const ValueMap stored = storedRoutine(r);
    // Starting also stores the switches and records the start in the account counters.
    EXPECT_EQ(stored.value("voiceReminders").toList().size(), 1u);
    EXPECT_TRUE(stored.value("startToEnd").toMap().contains("0"));
    const Account account = *run(Database::getAccount());
    EXPECT_EQ(account.routineStarts, 1);
    EXPECT_EQ(account.coreFeatureUsed, 1);
}

TEST_F(RoutineScreenTest, QuickEditWritesTheHoldersStepsHoweverTheEditorCloses)
{
    const Routine r = morning();
    RoutineScreenState &s = open(r);

    // Saved: the renamed step is stored.
    auto edit = s.quickEdit(1);
    // The quick edit is a pending task that finishes when the editor closes; meanwhile the holder
    // carries all three steps.
    ASSERT_EQ(nav->topName(), CreateStepScreenState::kRouteName);
    EXPECT_EQ(steps.steps->size(), 3u);
    auto *editor = qobject_cast<CreateStepScreenState *>(
        nav->data(nav->index(nav->rowCount() - 1), Navigator::PropertiesRole).toMap().value("state").value<QObject *>());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->name(), "step 1");
    editor->setName(QStringLiteral("Stretch"));
    editor->save();
    // Awaiting it after save() writes the renamed step and then clears the holder.
    run(std::move(edit));
    deliver();
    EXPECT_EQ(storedRoutine(r).value("steps").toList()[1].toMap().value("name").toString(), "Stretch");
    EXPECT_TRUE(steps.steps->empty()) << "the holder is reset";

    // Dismissed: the unchanged steps are written back over what the store holds.
    auto dismissed = s.quickEdit(0);
    // The stored steps are emptied directly in the store before the editor is dismissed.
    store().update(DocPath::parse(QStringLiteral("users/%1/routines/%2").arg(uid(), *r.id)),
                   {{"steps", ValueList {}}});
    nav->pop();
    // Dismissing still writes: the three steps come back, with the earlier rename and step 0's own
    // id.
    run(std::move(dismissed));
    deliver();
    const ValueList written = storedRoutine(r).value("steps").toList();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[1].toMap().value("name").toString(), "Stretch");
    EXPECT_EQ(written[0].toMap().value("id").toString(), "s0");
}

TEST_F(RoutineScreenTest, SharingMakesTheLinkOnceAndThenReusesIt)
{
    const Routine r = morning();
    RoutineScreenState &s = open(r);
    // The first share creates a link, stores it on the routine and opens the sheet with the
    // routine name and link.
    run(s.shareRoutine());
    deliver();
    const QString link = storedRoutine(r).value("shareLink").toString();
    ASSERT_FALSE(link.isEmpty());
    EXPECT_FALSE(s.loading());
    EXPECT_EQ(ShareSheet::instance().lastText(),
              "Here's the link to 'Morning', a routine I made on the Dayloom app: " + link);

    // Renamed meanwhile: the second share keeps the link and refreshes the shared copy.
    Routine renamed = r;
    renamed.name = QStringLiteral("Early morning");
    renamed.shareLink = link;
    // The rename keeps the link on the stored routine.
    run(Database::editRoutine(renamed, false));
    deliver();
    run(s.shareRoutine());
    deliver();
    // The second share leaves the link as it was, opens the sheet a second time with the new name,
    // and updates the shared copy under sharedRoutines.
    EXPECT_EQ(storedRoutine(r).value("shareLink").toString(), link);
    EXPECT_EQ(ShareSheet::instance().count(), 2);
    EXPECT_EQ(ShareSheet::instance().lastText(),
              "Here's the link to 'Early morning', a routine I made on the Dayloom app: " + link);
    EXPECT_EQ(data(QStringLiteral("sharedRoutines/%1").arg(*r.id)).value("name").toString(), "Early morning");
}

TEST_F(RoutineScreenTest, ASignedOutShareOpensNoSheetAndEndsLoading)
{
    const Routine r = morning();
    RoutineScreenState &s = open(r);
    auth().signOut();
    run(s.shareRoutine());
    // No sheet opens; loading ends and a notice is set instead.
    EXPECT_FALSE(s.loading());
    EXPECT_EQ(ShareSheet::instance().count(), 0);
    EXPECT_FALSE(s.notice().isEmpty());
}

TEST_F(RoutineScreenTest, TheScreenShowsTheRoutineAndChecksOffFromItsCards)
{
    // Two steps of routine()'s default length; the range 12:00 to 12:10 shows they total 10
    // minutes.
    Routine r = routine(QStringLiteral("Morning"), 2);
    r.trigger = QStringLiteral("Waking up");
    r = save(r);
    test::QmlFixture ui;
    ui.load("RoutineScreen", {{"routineId", *r.id}});
    // The screen shows once the account and the routines have arrived.
    for (int i = 0; i < 40 && !ui.find("routineName")->isVisible(); ++i)
        ui.settle(25);
    ui.settle(50);
    EXPECT_EQ(ui.text("routineName"), "Morning");
    EXPECT_EQ(ui.text("timeRange"), "12:00 to 12:10");
    EXPECT_EQ(ui.text("routineTrigger"), "Waking up");
    EXPECT_EQ(ui.text("stepsTitle"), "2 Steps");
    EXPECT_FALSE(ui.find("allStepsDone")->isVisible());
    QList<QQuickItem *> checks = ui.findAll("stepCardCheck");
    ASSERT_EQ(checks.size(), 2);
    // Tapping the first card's check writes the step; settle, deliver, settle lets the tap run,
    // the write reach the state, and the labels update.
    ui.tap(checks[0]);
    ui.settle(50);
    deliver();
    ui.settle(50);
    EXPECT_TRUE(doneToday(storedRoutine(r).value("steps").toList()[0]));
    // Five minutes remain once the first step is done, so the end moves to 12:05.
    EXPECT_EQ(ui.text("timeRange"), "12:00 to 12:05");
}

} // namespace
} // namespace dayloom
