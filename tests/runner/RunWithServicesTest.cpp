// A run against the real document store, account service and notification
// schedule: step notifications and the flute callback while running, and the
// timing record, end time and step writes when the run completes.
#include "RunDataTest.h"

#include "data/Database.h"
#include "model/ActiveRun.h"
#include "platform/BoxStore.h"
#include "reminders/CallbackScheduler.h"
#include "runner/CompleteRoutineScreenState.h"
#include "runner/RunServices.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace dayloom;
using namespace dayloom::test;

namespace {

class RunWithServicesTest : public RunDataTest {};

} // namespace

TEST_F(RunWithServicesTest, ARunWritesItsRecordAndSchedulesEachStep)
{
    const QString uid = signInAnon();
    Routine routine;
    routine.name = "Evening";
    for (const char *name : {"Tidy", "Read"}) {
        RoutineStep step;
        step.name = name;
        step.minutes = 5;
        step.id = QString(name).toLower();
        routine.steps->push_back(makeStep(step));
    }
    ASSERT_TRUE(run(Database::createRoutine(routine, false)).has_value());
    run(Database::writeStartTime(routine, Timestamp::fromLocal(Clock::now())));

    CompleteRoutineScreenState::Inputs in;
    in.routine = routine.copy();
    in.start = Timestamp::fromLocal(Clock::now());
    screen = std::make_unique<CompleteRoutineScreenState>(std::move(in));
    QTest::qWait(5);

    Clock::advance(95'000'000);
    screen->card(0)->stopwatch().refresh();
    DataTest::run(screen->onComplete(0));
    // The next step's end, three overdue reminders and the pending flute.
    for (std::int64_t id : {1, 2, 3, 4})
        EXPECT_TRUE(center().find(id).has_value()) << id;
    EXPECT_EQ(center().find(1)->content.title, QString("You're done with Evening!"));
    EXPECT_EQ(CallbackScheduler::pendingDelay(), std::chrono::milliseconds(300'000));
    // When the step's time is up, the flute plays.
    devices->audio.calls.clear();
    ASSERT_TRUE(CallbackScheduler::runPending());
    EXPECT_TRUE(devices->audio.calls.contains("flute.mp3:play")) << devices->audio.calls.join(", ").toStdString();

    Clock::advance(10'000'000);
    screen->card(1)->stopwatch().refresh();
    DataTest::run(screen->onComplete(1));
    QTest::qWait(5);
    EXPECT_TRUE(screen->finished());
    for (std::int64_t id : {1, 2, 3, 4})
        EXPECT_FALSE(center().find(id).has_value()) << id;
    EXPECT_FALSE(CallbackScheduler::pendingDelay().has_value());

    const ValueMap stats = data("users/" + uid + "/stats/" + *routine.id);
    const ValueList completions = stats.value("completions").toList();
    ASSERT_EQ(completions.size(), 1u);
    const ValueMap record = completions[0].toMap();
    EXPECT_EQ(record.value("stepTimes").toMap().value("tidy").toInt(), 95);
    EXPECT_EQ(record.value("stepTimes").toMap().value("read").toInt(), 10);
    const ValueMap stored = data("users/" + uid + "/routines/" + *routine.id);
    EXPECT_FALSE(stored.value("steps").toList().at(0).toMap().value("completedAt").isNull());
    EXPECT_FALSE(stored.value("startToEnd").toMap().isEmpty());
    EXPECT_EQ(screen->routine().completions.size(), 2u); // every step done today, plus the run's own
}
