// The run's "AI Support 💡" against the real store: the disclaimer when not yet
// accepted, the breakdown sheet over the step's subtasks, and the step written
// with the subtasks the sheet left behind.
#include "RunDataTest.h"

#include "data/Database.h"
#include "model/Providers.h"
#include "runner/AISupport.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace dayloom;
using namespace dayloom::test;

namespace {

// Fixture for the AI support flow. It signs in anonymously, stores a user and one routine named
// "Evening" with a single five-minute step, and builds the run screen from a copy of that routine.
// The fixture's SubtaskProvider is registered as current, and the navigator already holds the
// run's route, so a sheet pushed from the card sits on top of that route.
class RunAISupportTest : public RunDataTest {
protected:
    void SetUp() override
    {
        RunDataTest::SetUp();
        // The fixture's SubtaskProvider is registered as current, so the list the breakdown sheet
        // reads and leaves behind lives in the member `subtasks`, where the tests inspect and
        // replace it.
        SubtaskProvider::setCurrent(&subtasks);
        nav = std::make_unique<Navigator>(nullptr);
        Navigator::setCurrent(nav.get());
        // The run's route is pushed first, so dismissing the disclaimer leaves exactly this one
        // route; ADeclinedDisclaimerChangesNothing checks for that.
        nav->push(CompleteRoutineScreenState::kRouteName, "ControlsGallery", {}, Transition::None);

        signInAnon();
        // The user record is written before the routine is created, and run() waits for each store
        // call to finish before the next step.
        run(Database::createUser(*auth().currentUser()));
        routine.name = "Evening";
        RoutineStep step;
        step.name = "Tidy the desk";
        step.minutes = 5;
        step.id = "tidy";
        routine.steps->push_back(makeStep(step));
        // ASSERT_TRUE stops SetUp if the routine was not stored, because storedSubtasks() later
        // reads the step back from the store.
        ASSERT_TRUE(run(Database::createRoutine(routine, false)).has_value());
        CompleteRoutineScreenState::Inputs in;
        in.routine = routine.copy();
        in.start = Timestamp::fromLocal(Clock::now());
        screen = std::make_unique<CompleteRoutineScreenState>(std::move(in));
        // A short wait lets the screen's start-up coroutines and queued calls finish before a test
        // taps a card.
        QTest::qWait(5);
    }
    void TearDown() override
    {
        // The screen is destroyed first, while the navigator and provider it was built against are
        // still registered as current.
        screen.reset();
        Navigator::setCurrent(nullptr);
        SubtaskProvider::setCurrent(nullptr);
        RunDataTest::TearDown();
    }
    // The subtask names of the routine's stored step.
    QStringList storedSubtasks()
    {
        QStringList out;
        // Every stored routine and every step is scanned, and a step whose subtasks pointer is
        // null adds nothing. An empty result therefore covers both "no list" and "empty list".
        for (const Routine &r : run(Database::getRoutines()))
            for (const RoutineStepPtr &s : *r.steps)
                if (s->subtasks)
                    for (const SubtaskPtr &t : *s->subtasks)
                        out << t->name;
        return out;
    }
    static void settleEvents()
    {
        // Five passes let a queued call that queues another one still run, up to five hops deep.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    Routine routine;
    SubtaskProvider subtasks;
    std::unique_ptr<Navigator> nav;
};

TEST_F(RunAISupportTest, TheAcceptedBreakdownIsWrittenIntoTheStep)
{
    // On the first tap the disclaimer has not been accepted yet, so the disclaimer sheet is pushed
    // instead of the breakdown.
    screen->card(0)->aiSupport();
    settleEvents();
    ASSERT_EQ(nav->topName(), AISupport::kDisclaimerRoute);
    // pop(true) accepts the disclaimer, and the breakdown sheet takes its place on top of the
    // run's route.
    nav->pop(true);
    settleEvents();
    ASSERT_EQ(nav->topName(), AISupport::kBreakdownRoute);
    EXPECT_TRUE(subtasks.subtasks->empty()); // the step had none

    auto sweep = std::make_shared<Subtask>();
    sweep->name = "Clear the papers";
    // This sets the list the sheet leaves behind. Popping without a result then writes it into the
    // screen's step and into the stored routine.
    subtasks.setSubtasks(makeSubtasks({sweep}));
    nav->pop();
    settleEvents();

    ASSERT_TRUE(screen->steps()->front()->subtasks);
    EXPECT_EQ(screen->steps()->front()->subtasks->front()->name, "Clear the papers");
    EXPECT_EQ(storedSubtasks(), QStringList {"Clear the papers"});

    // Accepted once, the next tap goes straight to the breakdown with the step's list.
    screen->card(0)->aiSupport();
    settleEvents();
    ASSERT_EQ(nav->topName(), AISupport::kBreakdownRoute);
    // Pointer equality: the provider is handed the step's own subtask list, not a copy of it.
    EXPECT_EQ(subtasks.subtasks, screen->steps()->front()->subtasks);
    nav->pop();
    settleEvents();
}

TEST_F(RunAISupportTest, ADeclinedDisclaimerChangesNothing)
{
    screen->card(0)->aiSupport();
    settleEvents();
    ASSERT_EQ(nav->topName(), AISupport::kDisclaimerRoute);
    // Dismissing the sheet declines the disclaimer, which pops it with no further route pushed.
    nav->dismissSheet();
    settleEvents();
    EXPECT_EQ(nav->routeNames(), QStringList {CompleteRoutineScreenState::kRouteName});
    // The check passes when the step's list is either null or empty.
    EXPECT_FALSE(screen->steps()->front()->subtasks && !screen->steps()->front()->subtasks->empty());
    EXPECT_TRUE(storedSubtasks().isEmpty());
}

} // namespace
