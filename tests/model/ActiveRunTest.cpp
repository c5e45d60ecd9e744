/*
 * Tests ActiveRunStore, which saves an in-progress routine run into the activeRoutine box and its
 * completion statistics into the completionStats box, then reads them back. Each test starts with
 * a fresh BoxStore singleton and the four boxes opened as at start-up. restart() closes and
 * reopens them, so later reads come from the file rather than from memory. read() returns an
 * optional run together with an error message. A missing or mistyped run key gives no run and an
 * error naming the key, while undecodable steps or absent statistics only leave those parts empty.
 */
#include "model/ActiveRun.h"

#include "core/Log.h"
#include "platform/BoxStore.h"
#include "support/TestSupport.h"

namespace dayloom {
namespace {

class ActiveRunTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Closing first makes sure no box state from the base fixture or an earlier test is
        // reused.
        BoxStore::closeInstance();
        openBoxes();
    }
    void TearDown() override
    {
        // Closing again before the base TearDown keeps the open singleton from carrying over into
        // the next test.
        BoxStore::closeInstance();
        AppTest::TearDown();
    }
    // As start-up does it; after closeInstance() this reads the file afresh.
    static void openBoxes()
    {
        for (const char *name : {"referral", "sharedRoutine", "activeRoutine", "completionStats"})
            BoxStore::instance().openBox(QString::fromLatin1(name));
    }
    static void restart()
    {
        BoxStore::closeInstance();
        openBoxes();
    }
    // Both accessors look the box up by name on the current instance, so they stay valid after
    // restart() replaces it.
    static Box &run() { return BoxStore::instance().box("activeRoutine"); }
    static Box &record() { return BoxStore::instance().box("completionStats"); }

    StepList steps() const
    {
        StepList out;
        // Three steps with ids id-0 to id-2. Only the first has a completion time, with
        // microseconds, and each carries one completed subtask, so nested date-times get stored
        // too.
        for (int i = 0; i < 3; ++i) {
            RoutineStep s;
            s.name = QStringLiteral("step %1").arg(i);
            s.id = QStringLiteral("id-%1").arg(i);
            s.minutes = i + 1;
            if (i == 0)
                s.completedAt = LocalDateTime::fromFields(2024, 3, 5, 9, 1, 2, 345678);
            Subtask sub;
            sub.name = QStringLiteral("sub");
            sub.completedAt = LocalDateTime::fromFields(2024, 3, 5, 9, 0);
            s.subtasks = makeSubtasks({std::make_shared<Subtask>(sub)});
            out.push_back(makeStep(s));
        }
        return out;
    }

    CompletionStats stats() const
    {
        CompletionStats s;
        s.start = Timestamp::fromLocal(LocalDateTime::fromFields(2024, 3, 5, 9, 0, 0, 500));
        s.stepTimes.insert(QStringLiteral("id-0"), 61);
        s.skippedSteps.insert(QStringLiteral("id-1"), 2);
        return s;
    }

    void saveSample()
    {
        // Always the same arguments: routine-1, current step id-2, 42 for stepTime and the two
        // fixture times. This lets each read be compared against freshly built steps() and
        // stats().
        ActiveRunStore::save(QStringLiteral("routine-1"), QStringLiteral("id-2"), steps(), closed, 42, scheduledEnd,
                             stats());
    }

    const LocalDateTime closed = LocalDateTime::fromFields(2024, 3, 5, 9, 10, 0, 1);
    const LocalDateTime scheduledEnd = LocalDateTime::fromFields(2024, 3, 5, 9, 20);
};

TEST_F(ActiveRunTest, SavedRunReadsBackAfterARestart)
{
    EXPECT_FALSE(ActiveRunStore::hasSavedRun());
    saveSample();
    // The run box holds six keys in this order, and the statistics box holds the single
    // completionStats key.
    EXPECT_EQ(run().length(), 6);
    EXPECT_EQ(run().keys(), (QStringList {"uid", "stepId", "steps", "closedTime", "stepTime", "scheduledEndTime"}));
    EXPECT_EQ(record().keys(), QStringList {"completionStats"});
    restart();

    ASSERT_TRUE(ActiveRunStore::hasSavedRun());
    // After a restart the box hands back local date-time values, both at the top level and inside
    // each step map.
    EXPECT_TRUE(run().get("closedTime").isDateTime());
    EXPECT_TRUE(run().getList("steps")[0].toMap().value("completedAt").isDateTime());
    const auto result = ActiveRunStore::read();
    ASSERT_TRUE(result.run) << result.error.toStdString();
    const SavedRun &saved = *result.run;
    EXPECT_EQ(saved.routineId, QStringLiteral("routine-1"));
    EXPECT_EQ(saved.info.stepId, QStringLiteral("id-2"));
    EXPECT_EQ(saved.info.stepTime, 42);
    EXPECT_EQ(saved.info.closedTime, closed);
    EXPECT_EQ(saved.info.scheduledEndTime, scheduledEnd);
    ASSERT_TRUE(saved.info.completionStats);
    EXPECT_EQ(saved.info.completionStats->toMap(), stats().toMap());
    ASSERT_TRUE(saved.steps);
    ASSERT_EQ((*saved.steps)->size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ((*saved.steps)->at(i)->toMap(), steps()[i]->toMap());

    // clearRun empties only the run box; the statistics box still holds its one key after a
    // restart.
    ActiveRunStore::clearRun();
    restart();
    EXPECT_FALSE(ActiveRunStore::hasSavedRun());
    EXPECT_EQ(record().length(), 1);
}

TEST_F(ActiveRunTest, RecordIsAbsentWhenItsBoxIsEmptyAndEmptyWhenNull)
{
    saveSample();
    // clearStats leaves the run in place, and a run without statistics still reads as a valid run.
    ActiveRunStore::clearStats();
    auto result = ActiveRunStore::read();
    ASSERT_TRUE(result.run);
    EXPECT_FALSE(result.run->info.completionStats);

    // A stored null, unlike a missing key, gives empty statistics, whose start falls back to the
    // clock's now.
    record().put("completionStats", nullptr);
    result = ActiveRunStore::read();
    ASSERT_TRUE(result.run);
    ASSERT_TRUE(result.run->info.completionStats);
    EXPECT_TRUE(result.run->info.completionStats->stepTimes.isEmpty());
    EXPECT_EQ(result.run->info.completionStats->start, Timestamp::fromLocal(Clock::now()));
}

TEST_F(ActiveRunTest, MissingOrMistypedValueIsAnErrorAndNoRun)
{
    // Value() means the key is removed; every other value replaces the key with the wrong kind,
    // such as a store timestamp where the box keeps a local date-time.
    const std::vector<std::pair<QString, Value>> cases {
        {"closedTime", Value()},          {"closedTime", Timestamp {5, 0}}, {"uid", Value()},
        {"uid", 7},                       {"stepTime", QStringLiteral("42")}, {"stepTime", 4.5},
        {"stepId", Value()},              {"steps", QStringLiteral("x")},   {"scheduledEndTime", Value()},
        {"scheduledEndTime", QStringLiteral("2024-03-05T09:20:00.000")},
    };
    for (const auto &[key, bad] : cases) {
        // Saving afresh in each case means only one key is wrong at a time.
        saveSample();
        if (bad.isNull())
            run().remove(key);
        else
            run().put(key, bad);
        const auto result = ActiveRunStore::read();
        EXPECT_FALSE(result.run) << key.toStdString();
        EXPECT_TRUE(result.error.contains(key)) << result.error.toStdString();
    }
    saveSample();
    // Statistics that are not a map, or a map with a number for quitStep, make the whole read
    // fail.
    record().put("completionStats", QStringLiteral("garbage"));
    EXPECT_FALSE(ActiveRunStore::read().run);
    record().put("completionStats", ValueMap {{"quitStep", 3}});
    EXPECT_FALSE(ActiveRunStore::read().run);
}

TEST_F(ActiveRunTest, UndecodableStepsAreLoggedAndNotUsed)
{
    saveSample();
    // Missing steps are not an error: the run is returned with its steps unset.
    run().remove("steps");
    auto result = ActiveRunStore::read();
    ASSERT_TRUE(result.run);
    EXPECT_FALSE(result.run->steps);

    const std::vector<Value> badLists {
        ValueList {steps()[0]->toMap(), ValueMap {{"minutes", 3}}},
        ValueList {steps()[0]->toMap(), 5},
        // The box keeps local date-times; a store timestamp here is the wrong kind.
        ValueList {ValueMap {{"name", QStringLiteral("a")}, {"completedAt", Timestamp {5, 0}}}},
    };
    // Each bad list still gives a run, with steps unset and stepTime intact, plus exactly one log
    // line.
    for (const Value &bad : badLists) {
        run().put("steps", bad);
        Log::Capture log;
        result = ActiveRunStore::read();
        ASSERT_TRUE(result.run) << result.error.toStdString();
        EXPECT_FALSE(result.run->steps);
        EXPECT_EQ(result.run->info.stepTime, 42);
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines().first().startsWith("error while loading saved steps "));
    }
}

TEST_F(ActiveRunTest, ClosedBoxesAreNotReadAndNotWritten)
{
    saveSample();
    // Only activeRoutine is reopened, so the statistics read as absent because their box is
    // closed, not because they were cleared.
    BoxStore::closeInstance();
    BoxStore::instance().openBox("activeRoutine");
    const auto result = ActiveRunStore::read();
    ASSERT_TRUE(result.run) << result.error.toStdString();
    EXPECT_FALSE(result.run->info.completionStats);

    BoxStore::closeInstance();
    // Calling instance() without any openBox leaves every box closed: nothing reads as saved, and
    // saving throws BoxError.
    BoxStore::instance();
    EXPECT_FALSE(ActiveRunStore::hasSavedRun());
    EXPECT_FALSE(ActiveRunStore::read().run);
    EXPECT_THROW(saveSample(), BoxError);
}

} // namespace
} // namespace dayloom
