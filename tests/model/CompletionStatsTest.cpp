/*
 * Tests CompletionStats in two encodings: toMap/fromMap, which keep start as a store timestamp,
 * and toHive/fromHive, which keep it as a local date-time and log the map. It also covers
 * RoutineStats decoding and two providers that publish routine, step and subtask lists through a
 * changed signal. Decoding is lenient: a bad stepTimes or skippedSteps map becomes empty after one
 * log line, and a bad start becomes the clock's now. A mistyped wasCancelled or quitStep throws
 * DecodeError instead. The provider tests pin which setters copy a list and which share the given
 * object, and that each setter and reset emits changed once.
 */
#include "model/CompletionStats.h"
#include "model/Providers.h"

#include "core/Log.h"
#include "support/TestSupport.h"

#include <QSignalSpy>

namespace dayloom {
namespace {

class CompletionStatsTest : public test::AppTest {};

// Every field gets a non-default value, so each one is exercised by the round trips.
CompletionStats sample()
{
    CompletionStats s;
    s.start = Timestamp::fromLocal(LocalDateTime::fromFields(2024, 3, 5, 7, 0, 0, 250000));
    s.stepTimes.insert(QStringLiteral("a"), 95);
    s.skippedSteps.insert(QStringLiteral("b"), 1);
    s.quitStep = QStringLiteral("c");
    s.wasCancelled = true;
    return s;
}

void expectSame(const CompletionStats &a, const CompletionStats &b)
{
    EXPECT_EQ(a.start, b.start);
    EXPECT_EQ(a.stepTimes, b.stepTimes);
    EXPECT_EQ(a.skippedSteps, b.skippedSteps);
    EXPECT_EQ(a.quitStep, b.quitStep);
    EXPECT_EQ(a.wasCancelled, b.wasCancelled);
}

TEST_F(CompletionStatsTest, BothFormsKeepTheirKeyOrderAndRoundTrip)
{
    const CompletionStats s = sample();
    const ValueMap cloud = s.toMap();
    // The two forms order their keys differently: wasCancelled comes first in the cloud map and
    // last in the local one.
    EXPECT_EQ(cloud.keys(), (QStringList {"wasCancelled", "start", "stepTimes", "skippedSteps", "quitStep"}));
    EXPECT_TRUE(cloud.value("start").isTimestamp());
    EXPECT_EQ(cloud.value("stepTimes"), Value(ValueMap {{"a", 95}}));
    expectSame(CompletionStats::fromMap(cloud), s);

    Log::Capture log;
    const ValueMap local = s.toHive();
    EXPECT_EQ(local.keys(), (QStringList {"start", "stepTimes", "skippedSteps", "quitStep", "wasCancelled"}));
    EXPECT_EQ(local.value("start"), Value(LocalDateTime::fromFields(2024, 3, 5, 7, 0, 0, 250000)));
    // toHive writes exactly one log line, holding the debug form of the whole local map.
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_EQ(log.lines().first(), QStringLiteral("hiveMap == ") + Value(local).debugString());
    expectSame(CompletionStats::fromHive(local), s);

    // A quitStep that was never set encodes as null and decodes back as an empty optional.
    CompletionStats plain;
    plain.start = s.start;
    const ValueMap plainMap = plain.toMap();
    EXPECT_TRUE(plainMap.value("quitStep").isNull());
    EXPECT_FALSE(CompletionStats::fromMap(plainMap).quitStep.has_value());
}

struct RecoveryCase {
    const char *name;
    bool local;
    const char *key;
    // A null bad value means the key is removed rather than overwritten.
    Value bad;
    // Expected start of the single log line. Cloud-form errors begin with a quote; the local
    // prefixes are spelled as the decoder writes them, including the lower-case skippedsteps.
    const char *logPrefix;
};

class StatsRecovery : public CompletionStatsTest, public ::testing::WithParamInterface<RecoveryCase> {};

TEST_P(StatsRecovery, UnreadableMapBecomesEmptyAfterOneLine)
{
    const RecoveryCase &c = GetParam();
    const CompletionStats s = sample();
    ValueMap map = c.local ? s.toHive() : s.toMap();
    if (c.bad.isNull())
        map.remove(c.key);
    else
        map.insert(c.key, c.bad);
    Log::Capture log;
    const CompletionStats back = c.local ? CompletionStats::fromHive(map) : CompletionStats::fromMap(map);
    const bool isStepTimes = QString::fromLatin1(c.key) == QStringLiteral("stepTimes");
    // Only the damaged map is emptied; the other map, start, quitStep and wasCancelled decode
    // unchanged.
    EXPECT_TRUE((isStepTimes ? back.stepTimes : back.skippedSteps).isEmpty());
    EXPECT_EQ(isStepTimes ? back.skippedSteps : back.stepTimes, isStepTimes ? s.skippedSteps : s.stepTimes);
    EXPECT_EQ(back.start, s.start);
    EXPECT_EQ(back.quitStep, s.quitStep);
    EXPECT_TRUE(back.wasCancelled);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().startsWith(QString::fromLatin1(c.logPrefix))) << log.lines().first().toStdString();
    EXPECT_TRUE(log.lines().first().contains(c.key));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatsRecovery,
    ::testing::Values(
        RecoveryCase {"CloudTextInStepTimes", false, "stepTimes", Value(ValueMap {{"a", QStringLiteral("95")}}), "\""},
        RecoveryCase {"CloudStepTimesMissing", false, "stepTimes", Value(), "\""},
        RecoveryCase {"CloudSkippedNotAMap", false, "skippedSteps", Value(ValueList {}), "\""},
        RecoveryCase {"LocalStepTimes", true, "stepTimes", Value(QStringLiteral("x")), "error in stepTimes "},
        RecoveryCase {"LocalSkipped", true, "skippedSteps", Value(ValueMap {{"b", 1.5}}), "error in skippedsteps "}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CompletionStatsTest, MissingOrWrongStartIsNow)
{
    // A missing start, or one of the other form's kind, falls back to the clock's now converted to
    // a timestamp.
    const Timestamp now = Timestamp::fromLocal(Clock::now());
    ValueMap cloud = sample().toMap();
    cloud.remove("start");
    EXPECT_EQ(CompletionStats::fromMap(cloud).start, now);
    cloud.insert("start", LocalDateTime::fromFields(2020, 1, 1)); // the local kind in the cloud form
    EXPECT_EQ(CompletionStats::fromMap(cloud).start, now);
    ValueMap local = sample().toHive();
    local.insert("start", Timestamp {5, 0}); // the cloud kind in the local form
    EXPECT_EQ(CompletionStats::fromHive(local).start, now);
    // An empty local map decodes without throwing, and wasCancelled defaults to false.
    EXPECT_FALSE(CompletionStats::fromHive({}).wasCancelled);
}

TEST_F(CompletionStatsTest, FailsOnlyForMistypedFlagOrQuitStep)
{
    // Unlike the maps and start, these two keys throw in both forms.
    for (const auto &[key, bad] : std::vector<std::pair<QString, Value>> {{"wasCancelled", QStringLiteral("true")},
                                                                          {"quitStep", 4}}) {
        ValueMap map = sample().toMap();
        map.insert(key, bad);
        EXPECT_THROW(CompletionStats::fromMap(map), DecodeError) << key.toStdString();
        ValueMap local = sample().toHive();
        local.insert(key, bad);
        EXPECT_THROW(CompletionStats::fromHive(local), DecodeError) << key.toStdString();
    }
}

TEST_F(CompletionStatsTest, RoutineStatsDocument)
{
    const ValueMap doc {{"routineId", QStringLiteral("r1")},
                        {"completions", ValueList {sample().toMap(), CompletionStats {}.toMap()}}};
    const RoutineStats stats = RoutineStats::fromMap(doc);
    EXPECT_EQ(stats.routineId, QStringLiteral("r1"));
    ASSERT_EQ(stats.completions.size(), 2u);
    expectSame(stats.completions[0], sample());

    // A missing or null routineId becomes the string -1, whereas a missing completions list or a
    // non-map element throws.
    EXPECT_EQ(RoutineStats::fromMap({{"completions", ValueList {}}}).routineId, QStringLiteral("-1"));
    EXPECT_EQ(RoutineStats::fromMap({{"routineId", nullptr}, {"completions", ValueList {}}}).routineId,
              QStringLiteral("-1"));
    EXPECT_THROW(RoutineStats::fromMap({{"routineId", QStringLiteral("r1")}}), DecodeError);
    EXPECT_THROW(RoutineStats::fromMap({{"completions", ValueList {3}}}), DecodeError);
}

class ProvidersTest : public test::AppTest {};

std::shared_ptr<Routine> routineWithSteps(int n)
{
    // A new Routine already owns a steps list, which is appended to in place.
    auto r = std::make_shared<Routine>();
    for (int i = 0; i < n; ++i) {
        RoutineStep s;
        s.name = QStringLiteral("step %1").arg(i);
        r->steps->push_back(makeStep(s));
    }
    return r;
}

TEST_F(ProvidersTest, SelectRoutineProviderKeepsWhatItIsGivenAndNotifiesEveryCall)
{
    SelectRoutineProvider provider;
    QSignalSpy spy(&provider, &SelectRoutineProvider::changed);
    EXPECT_FALSE(provider.routine);
    EXPECT_TRUE(provider.steps->empty());

    auto routine = routineWithSteps(2);
    provider.setRoutine(routine);
    EXPECT_EQ(provider.routine, routine);
    // setRoutine copies the routine's steps into a new list, so adding to the provider's list
    // leaves the routine's two steps alone.
    EXPECT_NE(provider.steps, routine->steps);
    EXPECT_EQ(*provider.steps, *routine->steps);
    provider.steps->push_back(makeStep(RoutineStep {}));
    EXPECT_EQ(routine->steps->size(), 2u);

    const Steps list = makeSteps();
    // setSteps keeps the given list object itself and leaves the routine untouched, so later
    // pushes to the list show through the provider.
    provider.setSteps(list);
    EXPECT_EQ(provider.steps, list);
    EXPECT_EQ(routine->steps->size(), 2u);
    list->push_back(makeStep(RoutineStep {}));
    EXPECT_EQ(provider.steps->size(), 1u);

    const Steps shared = makeSteps();
    // setStepsWithRoutine makes the provider and its current routine share one list object.
    provider.setStepsWithRoutine(shared);
    EXPECT_EQ(provider.steps, shared);
    EXPECT_EQ(routine->steps, shared);

    provider.setSteps(shared); // nothing changes, listeners are still told
    // reset drops the routine and installs a new empty list rather than clearing the shared one.
    provider.reset();
    EXPECT_FALSE(provider.routine);
    EXPECT_TRUE(provider.steps->empty());
    EXPECT_NE(provider.steps, shared);
    // One signal for each call: setRoutine, setSteps, setStepsWithRoutine, the repeated setSteps
    // and reset.
    EXPECT_EQ(spy.count(), 5);

    provider.setStepsWithRoutine(shared); // without a routine only the steps change
    EXPECT_EQ(provider.steps, shared);
    EXPECT_EQ(spy.count(), 6);
}

TEST_F(ProvidersTest, SubtaskProviderKeepsTheListObject)
{
    SubtaskProvider provider;
    QSignalSpy spy(&provider, &SubtaskProvider::changed);
    EXPECT_TRUE(provider.subtasks->empty());
    const Subtasks list = makeSubtasks();
    provider.setSubtasks(list);
    // SubtaskProvider also shares the caller's list, yet reset installs a new one, so the caller's
    // element survives.
    list->push_back(std::make_shared<Subtask>());
    EXPECT_EQ(provider.subtasks->size(), 1u);
    provider.setSubtasks(list);
    provider.reset();
    EXPECT_TRUE(provider.subtasks->empty());
    EXPECT_EQ(list->size(), 1u);
    EXPECT_EQ(spy.count(), 3);
}

} // namespace
} // namespace dayloom
