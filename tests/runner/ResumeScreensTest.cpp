// The screens around a run other than the finish screen: continuing an
// interrupted run, a step's notes, the check-in streak, the great-job screen
// and a checklist row, each against the real store in an offscreen scene.
#include "EndingsTest.h"

#include "core/Log.h"
#include "core/Singleton.h"
#include "model/DateHelper.h"
#include "platform/KeepAwake.h"
#include "runner/CompleteRoutineScreenState.h"
#include "runner/ContinueRoutineScreenState.h"
#include "runner/GreatJobScreenState.h"
#include "runner/StreakScreenState.h"
#include "runner/SubtaskButtonState.h"
#include "runner/WriteNoteScreenState.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace dayloom;
using namespace dayloom::test;

namespace {

// Microseconds in one minute, as used with addMicros.
constexpr std::int64_t kMinute = 60'000'000;

class ResumeScreensTest : public EndingsTest {
protected:
    // A stored routine of three steps (s0, s1, s2) held by the provider.
    std::shared_ptr<Routine> selectStored(const QString &uid)
    {
        // The routine helper gives steps with ids s0, s1 and s2; the provider is only set after
        // the routine is stored.
        auto r = std::make_shared<Routine>(routine(QStringLiteral("Morning"), 3));
        EXPECT_TRUE(run(Database::createRoutine(*r, false)).has_value());
        (void)uid;
        provider.setRoutine(r);
        return r;
    }
    ContinueRoutineScreenState &openContinue(CompletionInfo info)
    {
        // Allocated with new and handed to the navigator entry; the reference returned stays
        // usable while the route is on the stack.
        auto *state = new ContinueRoutineScreenState(std::move(info), &provider);
        nav->push(ContinueRoutineScreenState::kRouteName, ContinueRoutineScreenState::kScreen,
                  {{"state", QVariant::fromValue<QObject *>(state)}}, Transition::None);
        settle();
        return *state;
    }
    ValueMap storedStep(const QString &uid, const Routine &r, int i)
    {
        // Reads step i back from the stored routine document, not from the in-memory routine.
        return storedRoutine(uid, r).value("steps").toList().at(i).toMap();
    }
    QObject *screenState(const QString &screenName)
    {
        return fixture->find(screenName)->property("state").value<QObject *>();
    }
    SelectRoutineProvider provider;
};

} // namespace

// ---------------------------------------------------------------- continue

TEST_F(ResumeScreensTest, ContinueWaitsForTheRoutineThenNamesWhereTheRunStopped)
{
    CompletionInfo info;
    info.stepId = "s1";
    // The scheduled end lies 47 minutes 30 seconds in the past; the text below shows 47 minutes,
    // dropping the seconds.
    info.scheduledEndTime = Clock::now().addMicros(-47 * kMinute - 30'000'000);
    openContinue(info);
    showStack();
    // Until a routine is selected the screen shows only progress and hides the continue button.
    EXPECT_TRUE(fixture->find("progress")->isVisible());
    EXPECT_FALSE(fixture->find("continueButton")->isVisible());

    struct Case { QString stepId; QString text; };
    const QString uid = signUp();
    // Setting the routine on the provider is what the open screen waits for.
    selectStored(uid);
    fixture->settle(20);
    EXPECT_FALSE(fixture->find("progress")->isVisible());
    EXPECT_EQ(fixture->text("continueTitle"), "Continue with Morning");
    // Step id s1 is the second step, so it is named "step 2".
    EXPECT_EQ(fixture->text("overdueText"), "You left off at step 2 and are 47 minutes overdue on your routine.");
    // The stopped step is the one outlined, with border width 2.
    EXPECT_EQ(fixture->find("continueStep1")->property("border").value<QObject *>()->property("width").toInt(), 2);
    EXPECT_EQ(fixture->find("continueStep0")->property("border").value<QObject *>()->property("width").toInt(), 0);

    info.stepId = "gone";
    auto &other = openContinue(info);
    // An id not in the routine gives "step 0".
    EXPECT_EQ(other.overdueText(), "You left off at step 0 and are 47 minutes overdue on your routine.");
}

TEST_F(ResumeScreensTest, TickingAStepWritesIt)
{
    const QString uid = signUp();
    auto r = selectStored(uid);
    (*r->steps)[0]->completedAt = Clock::now().addMicros(-kMinute);
    CompletionInfo info;
    info.stepId = "s1";
    auto &state = openContinue(info);
    showStack();
    EXPECT_TRUE(state.steps()[0].toMap().value("done").toBool());
    EXPECT_FALSE(state.steps()[2].toMap().value("done").toBool());

    // Ticking a row writes its completedAt to the store at once.
    fixture->tap("continueCheck2");
    fixture->settle(20);
    EXPECT_TRUE(state.steps()[2].toMap().value("done").toBool());
    EXPECT_FALSE(storedStep(uid, *r, 2).value("completedAt").isNull());

    // Unticking a done row clears completedAt in the store.
    fixture->tap("continueCheck0");
    fixture->settle(20);
    EXPECT_FALSE(state.steps()[0].toMap().value("done").toBool());
    EXPECT_TRUE(storedStep(uid, *r, 0).value("completedAt").isNull());
}

TEST_F(ResumeScreensTest, ContinueRoutineRunsTheStepsNotDoneTodayFromTheSavedStart)
{
    const QString uid = signUp();
    auto r = selectStored(uid);
    const Timestamp started = Timestamp::fromLocal(Clock::now().addMicros(-50 * kMinute));
    run(Database::writeStartTime(*r, started));
    (*r->steps)[0]->completedAt = Clock::now().addMicros(-40 * kMinute);
    CompletionInfo info;
    info.stepId = "s1";
    info.closedTime = Clock::now().addMicros(-30 * kMinute);
    // Closed 30 minutes ago after 20 seconds on s1, giving 30 × 60 + 20 = 1820 seconds for that
    // step.
    info.stepTime = 20;
    openContinue(info);
    showStack();
    fixture->tap("continueButton");
    fixture->settle(50);

    EXPECT_EQ(nav->routeNames(), (QStringList {"Home", CompleteRoutineScreenState::kRouteName}));
    auto *runState = topState<CompleteRoutineScreenState>();
    ASSERT_NE(runState, nullptr);
    // Only the two steps not done today are run, starting with s1.
    ASSERT_EQ(runState->stepCount(), 2);
    EXPECT_EQ((*runState->steps())[0]->id, QString("s1"));
    EXPECT_EQ(runState->currentIndex(), 0);
    EXPECT_EQ(runState->elapsedSeconds()[0], 30 * 60 + 20); // the time away counts
    // The resumed run keeps the saved start rather than starting anew.
    EXPECT_EQ(runState->completionStats().start, started);
    // Notification 1 announces step 2 of the steps left to run.
    EXPECT_EQ(center().find(1)->content.title, QString("Next Step: step 2")); // the steps to run
}

TEST_F(ResumeScreensTest, GoBackStoresTheSavedRecordUnchangedAndClearsTheRun)
{
    const QString uid = signUp();
    auto r = selectStored(uid);
    CompletionStats saved;
    saved.start = Timestamp::fromLocal(Clock::now().addMicros(-60 * kMinute));
    saved.stepTimes.insert("s0", 61);
    // Saves an in-progress run with the same stats, so going back must clear it.
    ActiveRunStore::save(*r->id, "s1", *r->steps, Clock::now(), 20, Clock::now(), saved);
    CompletionInfo info;
    info.stepId = "s1";
    info.completionStats = saved;
    openContinue(info);
    showStack();
    fixture->tap("goBackButton");
    QTest::qWait(Navigator::kSlideMs + 100);

    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
    EXPECT_FALSE(ActiveRunStore::hasSavedRun());
    const ValueList records = data("users/" + uid + "/stats/" + *r->id).value("completions").toList();
    ASSERT_EQ(records.size(), 1u);
    // The saved stats become the stored record unchanged, not marked as cancelled.
    EXPECT_EQ(records[0].toMap(), saved.toMap());
    EXPECT_FALSE(records[0].toMap().value("wasCancelled").toBool());
}

TEST_F(ResumeScreensTest, GoBackGoesOnWhenTheSavedRunCannotBeCleared)
{
    const QString uid = signUp();
    auto r = selectStored(uid);
    CompletionInfo info;
    info.completionStats = CompletionStats {};
    auto &state = openContinue(info);
    // Closing the box makes clearing the saved run fail.
    BoxStore::closeInstance(); // no box is open any more
    Log::Capture log;
    state.goBack();
    QTest::qWait(Navigator::kSlideMs + 100);
    // The failure is only logged: navigation still reaches Home and the record is still written
    // once.
    EXPECT_TRUE(log.contains("box \"activeRoutine\" is not open"));
    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
    EXPECT_EQ(data("users/" + uid + "/stats/" + *r->id).value("completions").toList().size(), 1u);
}

// ---------------------------------------------------------------- notes

TEST_F(ResumeScreensTest, NotesAreSavedTrimmedAndShownOnTheStep)
{
    const QString uid = signUp();
    Routine stored = routine(QStringLiteral("Morning"), 2);
    ASSERT_TRUE(run(Database::createRoutine(stored, false)).has_value());
    auto *runState = new CompleteRoutineScreenState({stored.copy(), {}, {}, std::nullopt, false});
    nav->push(CompleteRoutineScreenState::kRouteName, "CompleteRoutineScreen",
              {{"state", QVariant::fromValue<QObject *>(runState)}}, Transition::None);
    settle();
    showStack();

    struct Case { QString typed; QString stored; bool save; };
    // The first case saves a trimmed note; the second types new text but dismisses, so the stored
    // note stays "Breathe slowly".
    for (const Case &c : {Case {"  Breathe slowly  \n", "Breathe slowly", true},
                          Case {"thrown away", "Breathe slowly", false}}) {
        runState->card(0)->openNotes();
        fixture->settle(300);
        ASSERT_EQ(nav->topName(), WriteNoteScreenState::kRouteName);
        auto *notes = topState<WriteNoteScreenState>();
        // The field opens with the step's current note, so the second case starts from the saved
        // text.
        EXPECT_EQ(fixture->find("notesField")->property("text").toString(), (*runState->steps())[0]->notes);
        fixture->find("notesField")->setProperty("text", c.typed);
        if (c.save)
            fixture->tap("saveNotesButton");
        else
            EXPECT_TRUE(nav->dismissSheet());
        fixture->settle(400);
        // Save and dismiss both return to the run screen.
        EXPECT_EQ(nav->topName(), CompleteRoutineScreenState::kRouteName) << c.typed.toStdString();
        EXPECT_EQ(storedStep(uid, stored, 0).value("notes").toString(), c.stored);
        // The card shows the same note as the store.
        EXPECT_EQ(runState->card(0)->notes(), c.stored);
        (void)notes;
    }
}

TEST_F(ResumeScreensTest, NotesStopAtTheLimitAndCountCharacters)
{
    Routine r = routine(QStringLiteral("Morning"), 1);
    WriteNoteScreenState state(r, (*r.steps)[0], false);
    // The routine helper gives step 0 the note "note 0", six characters.
    EXPECT_EQ(state.text(), "note 0");
    EXPECT_EQ(state.counterText(), "6/2500");
    // 2600 characters are cut to the 2500 limit, and the counter shows the cut length.
    state.setText(QString(2600, QLatin1Char('x')));
    EXPECT_EQ(state.text().size(), 2500);
    EXPECT_EQ(state.counterText(), "2500/2500");
    EXPECT_EQ(state.maxLines(), 12);
}

// ---------------------------------------------------------------- streak

TEST_F(ResumeScreensTest, StreakCountsCheckInsAndShowsTodayInTheWeek)
{
    struct Case { std::vector<int> daysAgo; bool onboarding; QString count; bool forgot; int checkedDays; };
    const std::vector<Case> cases {
        {{}, false, "1 Day-Streak", true, 1},
        {{1}, false, "2 Day-Streak", false, 2},
        {{0, 1, 2}, false, "3 Day-Streak", false, 3},
        {{2}, true, "1 Day-Streak", false, 1}, // the week starts with the streak
    };
    // One user for all cases; each case overwrites checkIns before opening the screen.
    signUp();
    for (const Case &c : cases) {
        ValueList checkIns;
        for (int d : c.daysAgo)
            checkIns.push_back(Timestamp::fromLocal(DateHelper::addAppDays(DateHelper::toNormal(Clock::now()), -d).addMinutes(90)));
        run(Database::writeUserData({{"checkIns", checkIns}}));
        nav->push(StreakScreenState::kRouteName, StreakScreenState::kScreen, {{"onboarding", c.onboarding}},
                  Transition::None);
        showStack();
        fixture->settle(20);
        EXPECT_EQ(fixture->text("streakCount"), c.count);
        EXPECT_EQ(fixture->find("forgotYesterday")->isVisible(), c.forgot) << c.count.toStdString();
        EXPECT_EQ(fixture->find("settingsHint")->isVisible(), c.onboarding);
        EXPECT_EQ(fixture->findAll("checkedDay").size(), c.checkedDays) << c.count.toStdString();
        // Popped and waited out so the next case opens a fresh screen.
        nav->pop();
        QTest::qWait(Navigator::kSlideMs + 50);
    }
}

// Yesterday's app day is found by the calendar: on the day clocks go forward
// (31 March 2024 in Berlin) the day before is still 30 March.
TEST_F(ResumeScreensTest, CompleteYesterdayAddsOneCheckInAtFourOClockOfYesterday)
{
    struct Case { int y, mo, d; LocalDateTime expected; };
    // Each case expects the new check-in at 04:00 of the calendar day before the fake date; the
    // second case is the day clocks go forward.
    for (const Case &c : {Case {2024, 3, 5, LocalDateTime::fromFields(2024, 3, 4, 4)},
                          Case {2024, 3, 31, LocalDateTime::fromFields(2024, 3, 30, 4)},
                          Case {2024, 10, 28, LocalDateTime::fromFields(2024, 10, 27, 4)}}) {
        setNow(c.y, c.mo, c.d, 10);
        // A fresh user per case, signed out at the end, so each case starts with no check-ins.
        const QString uid = signUp();
        nav->push(StreakScreenState::kRouteName, StreakScreenState::kScreen, {{"onboarding", false}},
                  Transition::None);
        showStack();
        fixture->settle(20);
        Log::Capture log;
        fixture->tap("completeYesterdayButton");
        fixture->settle(30);
        const ValueList checkIns = data("users/" + uid).value("checkIns").toList();
        ASSERT_EQ(checkIns.size(), 1u);
        EXPECT_EQ(checkIns[0].toTimestamp(), Timestamp::fromLocal(c.expected)) << c.expected.toIso().toStdString();
        // The computed yesterday is logged in ISO form, and the check is against that text.
        EXPECT_TRUE(log.contains("yesterday == " + c.expected.toIso()));
        EXPECT_FALSE(fixture->find("forgotYesterday")->isVisible());
        // The added check-in for yesterday plus today make 2.
        EXPECT_EQ(fixture->text("streakCount"), "2 Day-Streak");
        nav->pop();
        QTest::qWait(Navigator::kSlideMs + 50);
        auth().signOut();
    }
}

TEST_F(ResumeScreensTest, StreakDoneClosesOrGoesHomeInOnboarding)
{
    signUp();
    for (bool onboarding : {false, true}) {
        nav->navigate("Quiz", "ControlsGallery");
        QTest::qWait(Navigator::kFadeInMs + 50);
        nav->push(StreakScreenState::kRouteName, StreakScreenState::kScreen, {{"onboarding", onboarding}},
                  Transition::None);
        showStack();
        fixture->tap("streakDoneButton");
        QTest::qWait(Navigator::kFadeInMs + 100);
        // Outside onboarding Done returns to the screen below; in onboarding it replaces the stack
        // with Home.
        EXPECT_EQ(nav->routeNames(), QStringList {onboarding ? "Home" : "Quiz"});
    }
}

// ---------------------------------------------------------------- great job

TEST_F(ResumeScreensTest, GreatJobMovesOnboardingOnToTheStreakOrHome)
{
    const QString uid = signUp();
    for (bool streakFeature : {true, false}) {
        Singleton::instance().streakFeature = streakFeature;
        // Turned on so the check can show that opening the great-job screen turns it off.
        KeepAwake::enable(true);
        nav->navigate(GreatJobScreenState::kRouteName, GreatJobScreenState::kScreen);
        QTest::qWait(Navigator::kFadeInMs + 50);
        showStack();
        EXPECT_FALSE(KeepAwake::isEnabled());
        EXPECT_EQ(fixture->text("greatJobTitle"), "Amazing Job!");
        EXPECT_TRUE(fixture->find("confetti")->property("running").toBool());
        fixture->tap("greatButton");
        fixture->settle(50);
        QTest::qWait(Navigator::kFadeInMs + 100);
        // The button stores onboarding step 2 before moving on.
        EXPECT_EQ(data("users/" + uid).value("onboardingStep").toInt(), 2);
        // With the streak feature on, the next screen is Streak; otherwise Home.
        EXPECT_EQ(nav->routeNames(), QStringList {streakFeature ? "Streak" : "Home"});
    }
    // Resets the shared flags this test changed so later tests see the defaults.
    Singleton::reset();
}

// ---------------------------------------------------------------- subtask row

TEST_F(ResumeScreensTest, SubtaskRowShowsItsStateAndReportsTicks)
{
    SubtaskProvider subtasks;
    auto item = std::make_shared<Subtask>();
    item->name = "Buy milk";
    item->completedAt = Clock::now();
    subtasks.setSubtasks(makeSubtasks({std::make_shared<Subtask>(), item}));
    std::vector<bool> reported;
    // Index 1 shows as "2." in the label; the callback records each tick reported by the row.
    auto *state = new SubtaskButtonState(1, item, true, &subtasks, [&](bool v) { reported.push_back(v); });
    fixture = std::make_unique<QmlFixture>();
    fixture->load("SubtaskButton", {{"state", QVariant::fromValue<QObject *>(state)}});
    fixture->root()->setWidth(360);
    fixture->settle(20);
    EXPECT_EQ(fixture->text("subtaskLabel"), "2. Buy milk");
    // A completed subtask is struck out and dimmed to 0.3.
    EXPECT_TRUE(fixture->find("subtaskLabel")->property("font").value<QFont>().strikeOut());
    EXPECT_DOUBLE_EQ(fixture->find("subtaskLabel")->opacity(), 0.3);
    fixture->tap("subtaskCheck");
    // Tapping a completed row reports false, an untick.
    EXPECT_EQ(reported, std::vector<bool> {false});
    // Deleted by hand: it was made with new and given to no owner.
    delete state;
}

TEST_F(ResumeScreensTest, EditingASubtaskRenamesItFreshOrRemovesIt)
{
    struct Case { QVariant answer; QStringList names; };
    for (const Case &c : {Case {QString("Buy oat milk"), {"Wash up", "Buy oat milk", "Sweep"}},
                          Case {QString(), {"Wash up", "Sweep"}}, Case {QVariant(), {"Wash up", "Sweep"}}}) {
        SubtaskList items;
        for (const char *name : {"Wash up", "Buy milk", "Sweep"}) {
            auto s = std::make_shared<Subtask>();
            s->name = name;
            s->id = QString(name).toLower();
            s->completedAt = Clock::now();
            items.push_back(s);
        }
        SubtaskProvider subtasks;
        subtasks.setSubtasks(makeSubtasks(items));
        const Subtasks list = subtasks.subtasks;
        QSignalSpy changed(&subtasks, &SubtaskProvider::changed);
        // Edits entry 1, "Buy milk", of the three.
        SubtaskButtonState state(1, items[1], true, &subtasks, {});
        state.editorReturned(c.answer);
        EXPECT_EQ(changed.count(), 1);
        // The provider keeps the same list object and only announces the change once.
        EXPECT_EQ(subtasks.subtasks, list); // the same list, announced again
        QStringList names;
        for (const SubtaskPtr &s : *subtasks.subtasks)
            names << s->name;
        EXPECT_EQ(names, c.names);
        if (c.names.size() == 3) {
            const Subtask &renamed = *(*subtasks.subtasks)[1];
            // A renamed entry is a fresh subtask, without the old id or completion time.
            EXPECT_FALSE(renamed.id.has_value());
            EXPECT_FALSE(renamed.completedAt.has_value());
            EXPECT_NE((*subtasks.subtasks)[1], items[1]);
        }
    }
}
