// The finish screen: streak texts and tiles, step-time suggestions and their
// candidates, "DONE" storing the chosen minutes; and a whole run against the
// real store, from the first step to "DONE", leaving one run record.
#include "EndingsTest.h"

#include "core/Log.h"
#include "model/DateHelper.h"
#include "runner/CompleteRoutineScreenState.h"
#include "runner/FinishedRoutineState.h"

#include <QQuickItem>
#include <gtest/gtest.h>

using namespace dayloom;
using namespace dayloom::test;

namespace {

// Microseconds in one second, the unit Clock::advance is given in below.
constexpr std::int64_t kSecond = 1'000'000;

using Minutes = std::vector<std::int64_t>;

// Three steps planned at 10, 5 and 5 minutes, scheduled every day.
Routine morning()
{
    Routine r;
    r.name = QStringLiteral("Morning");
    r.weekdays = DateHelper::englishDayNames();
    const std::vector<std::pair<QString, std::int64_t>> steps {{"Stretch", 10}, {"Shower", 5}, {"Journal", 5}};
    for (int i = 0; i < int(steps.size()); ++i) {
        RoutineStep s;
        s.id = QStringLiteral("s%1").arg(i);
        s.name = steps[i].first;
        s.emoji = QStringLiteral("🌿");
        s.minutes = steps[i].second;
        r.steps->push_back(makeStep(s));
    }
    return r;
}

Timestamp daysAgo(int days)
{
    // A moment 300 minutes into the app day the given number of days back, so every completion
    // falls well inside its day.
    return Timestamp::fromLocal(DateHelper::addAppDays(DateHelper::toNormal(Clock::now()), -days).addMinutes(300));
}

class FinishedRoutineTest : public EndingsTest {
protected:
    // Replaces any earlier state, which the unique pointer then deletes, and returns the new one
    // for direct checks.
    FinishedRoutineState &finish(Routine routine, CompletionStats stats = {})
    {
        // Account::empty() keeps these screens independent of a signed-in user.
        state = std::make_unique<FinishedRoutineState>(FinishedRoutineState::Inputs {routine, stats, Account::empty()});
        return *state;
    }
    std::unique_ptr<FinishedRoutineState> state;
};

} // namespace

TEST(FinishedRoutineCandidates, MidpointsFillTheListToSix)
{
    struct Case { std::int64_t actual, planned; Minutes expected; };
    // Each expected list starts with the actual minutes and holds six entries; the cases take
    // actual below planned, above planned, zero, and planned zero.
    for (const Case &c : {Case {3, 10, {3, 4, 6, 7, 8, 9}}, Case {12, 10, {12, 13, 11, 14, 15, 16}},
                          Case {0, 1, {0, 1, 2, 3, 4, 5}}, Case {5, 0, {5, 6, 2, 3, 4, 7}}}) {
        EXPECT_EQ(FinishedRoutineState::candidates(c.actual, c.planned), c.expected) << c.actual << "/" << c.planned;
    }
}

TEST_F(FinishedRoutineTest, StreakTextAndTilesFollowTheCompletions)
{
    struct Case { std::vector<int> daysAgo; int streak; QString text; int icons; };
    // Streak counts unbroken days ending today: {2, 0} misses yesterday and falls back to 1. Ten
    // days give a streak of 10 but only 7 tiles.
    const std::vector<Case> cases {
        {{1, 0}, 2, "You have now completed your routine 2 days in a row.", 2},
        {{0}, 1, "You have now completed your routine 1 day in a row.", 1},
        {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 10, "You have now completed your routine 10 days in a row.", 7},
        {{2, 0}, 1, "You have now completed your routine 1 day in a row.", 1},
    };
    for (const Case &c : cases) {
        Routine r = morning();
        for (int d : c.daysAgo)
            r.completions.push_back(daysAgo(d));
        // Each case builds a fresh state from a fresh routine, so completions from earlier cases
        // never carry over.
        finish(r);
        EXPECT_EQ(state->streak(), c.streak) << c.text.toStdString();
        EXPECT_EQ(state->streakText(), c.text);
        EXPECT_EQ(state->iconCount(), c.icons) << c.text.toStdString();
    }
}

TEST_F(FinishedRoutineTest, SuggestionsOnlyForTimedStepsThatTookOtherMinutes)
{
    CompletionStats stats;
    // 239 seconds is shown as 3 minutes (seconds are dropped), unlike the 10 planned, so step s0
    // gets a suggestion card.
    stats.stepTimes.insert("s0", 3 * 60 + 59); // planned 10
    stats.stepTimes.insert("s1", 5 * 60);      // exactly as planned
    stats.skippedSteps.insert("s2", 2);         // skipped
    Routine r = morning();
    r.completions.push_back(daysAgo(0));
    finish(r, stats);
    // release hands the pointer to the navigator entry; the unique pointer no longer deletes it
    // when the fixture ends.
    nav->push(FinishedRoutineState::kRouteName, FinishedRoutineState::kScreen,
              {{"state", QVariant::fromValue<QObject *>(state.release())}}, Transition::None);
    auto *shown = topState<FinishedRoutineState>();
    showStack();

    EXPECT_EQ(fixture->text("finishedTitle"), "Amazing job!");
    EXPECT_EQ(fixture->findAll("completedIcon").size(), 1);
    EXPECT_TRUE(fixture->find("shareButton")->isVisible());
    EXPECT_TRUE(fixture->find("suggestionsHeading")->isVisible());
    ASSERT_NE(fixture->find("adaptCard0"), nullptr);
    // s1 took exactly its planned 5 minutes and s2 was skipped, so only card 0 exists.
    EXPECT_EQ(fixture->find("adaptCard1"), nullptr);
    EXPECT_EQ(fixture->find("adaptCard2"), nullptr);
    EXPECT_EQ(fixture->text("adaptPlanned0"), "Planned: 10 min.");
    EXPECT_EQ(fixture->text("adaptToday0"), "Today: 3 min.");
    // The first three candidates for 3 against 10 (3, 4, 6); none is selected yet, so every border
    // is 0.
    const QStringList expected {"3 min.", "4 min.", "6 min."};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fixture->text(QStringLiteral("adaptOptionText0_%1").arg(i)), expected[i]);
        EXPECT_EQ(fixture->find(QStringLiteral("adaptOption0_%1").arg(i))->property("borderWidth").toReal(), 0.0);
    }

    fixture->tap("adaptOption0_1");
    fixture->settle(50);
    // Picking option 1 sets step 0 to 4 minutes; the other steps keep their planned 5 and 5.
    EXPECT_EQ(shown->minutesChoice(), (Minutes {4, 5, 5}));
    EXPECT_EQ(fixture->find("adaptOption0_1")->property("borderWidth").toReal(), 2.0);
    EXPECT_EQ(fixture->find("adaptOption0_0")->property("borderWidth").toReal(), 0.0);

    // Confetti falls as the screen opens and is gone after two seconds; back is refused.
    EXPECT_TRUE(fixture->find("confetti")->property("running").toBool());
    // Back is refused while the finish screen is on top.
    EXPECT_FALSE(nav->back());
    // Waiting past the confetti time hides it.
    fixture->settle(FinishedRoutineState::kConfettiMs + 100);
    EXPECT_FALSE(fixture->find("confetti")->isVisible());
}

TEST_F(FinishedRoutineTest, WithoutSuggestionsTheHeadingIsHidden)
{
    finish(morning());
    nav->push(FinishedRoutineState::kRouteName, FinishedRoutineState::kScreen,
              {{"state", QVariant::fromValue<QObject *>(state.release())}}, Transition::None);
    showStack();
    EXPECT_FALSE(fixture->find("suggestionsHeading")->isVisible());
    // No completions at all give a streak of 0 and no tiles.
    EXPECT_EQ(fixture->text("streakText"), "You have now completed your routine 0 days in a row.");
    EXPECT_TRUE(fixture->findAll("completedIcon").isEmpty());
}

TEST_F(FinishedRoutineTest, ShareOpensTheShareScreenWithTheRoutineAndStreak)
{
    Routine r = morning();
    r.completions.push_back(daysAgo(1));
    r.completions.push_back(daysAgo(0));
    finish(r);
    nav->push(FinishedRoutineState::kRouteName, FinishedRoutineState::kScreen,
              {{"state", QVariant::fromValue<QObject *>(state.release())}}, Transition::None);
    showStack();
    fixture->tap("shareButton");
    // Waits for the slide transition before reading the pushed Share screen.
    fixture->settle(Navigator::kSlideMs + 100);
    ASSERT_EQ(nav->topName(), "Share");
    EXPECT_EQ(fixture->text("shareTitle"), "Share");
    EXPECT_EQ(fixture->text("accomplishmentName"), r.name);
    // Two completions, yesterday and today, give "2 day streak".
    EXPECT_EQ(fixture->text("accomplishmentStreak"), "2 day streak");
}

// Start, three steps (one a little short, one as planned, the last skipped), the
// finish screen, a changed suggestion and "DONE": the stored routine, its run
// record and its start-to-end map, with exactly one record.
TEST_F(FinishedRoutineTest, AWholeRunEndsOnTheFinishScreenAndDoneStoresIt)
{
    // A signed-up user is needed so the routine and its run record land in the real store.
    const QString uid = signUp();
    Routine stored = morning();
    stored.completions.push_back(daysAgo(1));
    ASSERT_TRUE(run(Database::createRoutine(stored, false)).has_value());
    const Timestamp started = Timestamp::fromLocal(Clock::now());
    // The saved start time is what the run's start-to-end map is keyed by later.
    run(Database::writeStartTime(stored, started));

    // Pushed with a raw pointer because the navigator entry holds the state from here on.
    auto *runState = new CompleteRoutineScreenState({stored.copy(), {}, started, std::nullopt, false});
    nav->push(CompleteRoutineScreenState::kRouteName, "CompleteRoutineScreen",
              {{"state", QVariant::fromValue<QObject *>(runState)}}, Transition::None);
    settle();
    // Advances the fake clock by the step's seconds, then refreshes the card's stopwatch so it
    // reads the new time before the step is completed or skipped.
    auto runStep = [&](int i, std::int64_t seconds, bool skip) {
        Clock::advance(seconds * kSecond);
        runState->card(i)->stopwatch().refresh();
        run(skip ? runState->onSkip(i) : runState->onComplete(i));
        settle();
    };
    runStep(0, 3 * 60 + 59, false);
    runStep(1, 5 * 60, false);
    // The last step is skipped after 30 seconds; finishing it ends the run and opens the finish
    // screen.
    runStep(2, 30, true);

    ASSERT_EQ(nav->topName(), FinishedRoutineState::kRouteName);
    auto *finished = topState<FinishedRoutineState>();
    ASSERT_NE(finished, nullptr);
    // The stored routine held yesterday's completion; the finished run adds a second, giving a
    // streak of 2.
    EXPECT_EQ(finished->routine().completions.size(), 2u); // yesterday and this run
    EXPECT_EQ(finished->streak(), 2);

    // The run under the finish screen is over: its step buttons store nothing more.
    run(runState->onComplete(2));
    // Both calls must be ignored: the route list is unchanged and there is still one record.
    run(runState->onSkip(2));
    settle();
    EXPECT_EQ(nav->routeNames(), (QStringList {"Home", CompleteRoutineScreenState::kRouteName,
                                               FinishedRoutineState::kRouteName}));
    const auto records = [&] {
        return data("users/" + uid + "/stats/" + *stored.id).value("completions").toList();
    };
    ASSERT_EQ(records().size(), 1u);

    showStack();
    EXPECT_EQ(fixture->text("streakText"), "You have now completed your routine 2 days in a row.");
    // Option 1 for step 0 is 4 minutes (candidates 3, 4, 6 for 239 seconds against 10 planned).
    fixture->tap("adaptOption0_1"); // 4 minutes
    fixture->tap("doneButton");
    fixture->settle(50);
    // DONE replaces the stack with Home; the fade must finish before the routes are read.
    QTest::qWait(Navigator::kFadeInMs + 100);
    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
    // The last model row is the Home entry; its properties carry the shell state object.
    const QVariantMap home = nav->data(nav->index(nav->rowCount() - 1), Navigator::PropertiesRole).toMap();
    const QObject *shell = home.value("state").value<QObject *>();
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(shell->property("askForRating").toBool()); // the home shell considers a rating prompt
    EXPECT_TRUE(shell->property("hasAccount").toBool());

    const ValueMap routineDoc = storedRoutine(uid, stored);
    const ValueList steps = routineDoc.value("steps").toList();
    ASSERT_EQ(steps.size(), 3u);
    // Step 0 now stores the chosen 4 minutes; step 1 keeps 5 because it took exactly its planned
    // time.
    EXPECT_EQ(steps[0].toMap().value("minutes").toInt(), 4);
    EXPECT_EQ(steps[1].toMap().value("minutes").toInt(), 5);
    EXPECT_FALSE(steps[0].toMap().value("completedAt").isNull());
    EXPECT_TRUE(steps[2].toMap().value("completedAt").isNull());
    // The skipped step removed today's completions; the run added its own moment.
    const ValueList completions = routineDoc.value("completions").toList();
    ASSERT_EQ(completions.size(), 2u);
    // The earlier completion stays; the second is stamped at the fake clock's current moment.
    EXPECT_EQ(completions[0].toTimestamp(), daysAgo(1));
    EXPECT_EQ(completions[1].toTimestamp(), Timestamp::fromLocal(Clock::now()));
    const ValueMap startToEnd = routineDoc.value("startToEnd").toMap();
    ASSERT_EQ(startToEnd.size(), 1);
    // One entry, keyed by the start time in milliseconds and valued with the end moment.
    EXPECT_EQ(startToEnd.value(QString::number(started.toMillis())).toTimestamp(), Timestamp::fromLocal(Clock::now()));

    ASSERT_EQ(records().size(), 1u);
    const ValueMap record = records()[0].toMap();
    // 3 × 60 + 59 = 239 seconds and 5 × 60 = 300 seconds, exactly as run.
    EXPECT_EQ(record.value("stepTimes").toMap().value("s0").toInt(), 239);
    EXPECT_EQ(record.value("stepTimes").toMap().value("s1").toInt(), 300);
    // A skipped step is stored with 0 in skippedSteps, although it ran for 30 seconds.
    EXPECT_EQ(record.value("skippedSteps").toMap().value("s2").toInt(), 0);
    EXPECT_TRUE(record.value("quitStep").isNull());
    EXPECT_FALSE(record.value("wasCancelled").toBool());
    // Finishing the run also clears the saved in-progress run.
    EXPECT_FALSE(ActiveRunStore::hasSavedRun());
}
