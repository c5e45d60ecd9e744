// Routine and account decoding, streaks over three years and the saved run in
// the box store.
#include "model/Account.h"
#include "model/ActiveRun.h"
#include "model/DateHelper.h"
#include "model/Routine.h"

#include "core/Clock.h"
#include "core/Uuid.h"
#include "platform/BoxStore.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

using namespace dayloom;

namespace {

// Constructed once on the first call and then kept, so the time zone, data folder and fixed clock
// apply to every benchmark that calls it first.
bench::ScratchEnvironment &environment()
{
    static bench::ScratchEnvironment env;
    return env;
}

Routine fiftyStepRoutine()
{
    Routine r;
    r.id = Uuid::v4();
    r.name = QStringLiteral("Morning");
    r.emoji = QStringLiteral("🌅");
    r.notificationId = 4;
    r.creationDate = Timestamp {1700000000, 0};
    r.weekdays = DateHelper::englishDayNames();
    for (int i = 0; i < 50; ++i) {
        RoutineStep s;
        s.name = QStringLiteral("Step %1").arg(i);
        s.emoji = QStringLiteral("🙂");
        s.minutes = 5;
        s.id = Uuid::v4();
        s.notes = QStringLiteral("some notes");
        // Minutes 0 to 49 of the same morning, one per step; each subtask adds its index as
        // seconds.
        s.completedAt = LocalDateTime::fromFields(2024, 3, 5, 7, i);
        SubtaskList subs;
        for (int j = 0; j < 3; ++j) {
            Subtask sub;
            sub.name = QStringLiteral("Sub %1").arg(j);
            sub.id = Uuid::v4();
            sub.completedAt = LocalDateTime::fromFields(2024, 3, 5, 7, i, j);
            subs.push_back(std::make_shared<Subtask>(sub));
        }
        s.subtasks = makeSubtasks(std::move(subs));
        r.steps->push_back(makeStep(s));
    }
    for (int i = 0; i < 30; ++i) {
        // Thirty completions one day apart; each startToEnd key is the start in milliseconds as
        // text, e.g. "1709000000000" maps to an end 1000 s later.
        r.completions.push_back(Timestamp {1709000000 + i * 86400, 0});
        r.startToEnd.insert(QString::number((1709000000LL + i * 86400) * 1000), Timestamp {1709001000 + i * 86400, 0});
    }
    return r;
}

// The document form as the store hands it back (completedAt as timestamps).
ValueMap storedDocument(const Routine &r)
{
    ValueMap doc = r.toMap();
    ValueList steps;
    for (const auto &s : doc.value("steps").toList()) {
        ValueMap step = s.toMap();
        step.insert("completedAt", Timestamp::fromLocal(step.value("completedAt").toDateTime()));
        steps.push_back(step);
    }
    doc.insert("steps", steps);
    return doc;
}

std::vector<LocalDateTime> threeYearsDaily()
{
    std::vector<LocalDateTime> dates;
    // 1095 days walked back from today; the time of day is 05:00 plus i % 600 minutes, so between
    // 05:00 and 14:59.
    LocalDateTime day = DateHelper::toNormal(Clock::now());
    for (int i = 0; i < 3 * 365; ++i, day = DateHelper::addAppDays(day, -1))
        dates.push_back(day.addMinutes(5 * 60 + i % 600));
    return dates;
}

void BM_RoutineDecode50Steps(benchmark::State &state)
{
    environment();
    const ValueMap doc = storedDocument(fiftyStepRoutine());
    for (auto _ : state)
        benchmark::DoNotOptimize(Routine::fromMap(doc));
}
BENCHMARK(BM_RoutineDecode50Steps)->Unit(benchmark::kMicrosecond);

void BM_RoutineEncode50Steps(benchmark::State &state)
{
    environment();
    const Routine r = fiftyStepRoutine();
    for (auto _ : state)
        benchmark::DoNotOptimize(r.toMap());
}
BENCHMARK(BM_RoutineEncode50Steps)->Unit(benchmark::kMicrosecond);

void BM_AccountDecode1000CheckIns(benchmark::State &state)
{
    environment();
    ValueMap doc = Account::newAccount(Clock::now(), QStringLiteral("https://example.test/refer")).toMap();
    ValueList checkIns;
    for (int i = 0; i < 1000; ++i)
        checkIns.push_back(Timestamp {1600000000 + i * 86400LL, 0});
    doc.insert("checkIns", checkIns);
    for (auto _ : state)
        benchmark::DoNotOptimize(Account::fromMap(doc));
}
BENCHMARK(BM_AccountDecode1000CheckIns)->Unit(benchmark::kMicrosecond);

void BM_CalculateStreakThreeYears(benchmark::State &state)
{
    environment();
    const auto dates = threeYearsDaily();
    const QStringList weekdays = DateHelper::englishDayNames();
    for (auto _ : state)
        benchmark::DoNotOptimize(DateHelper::calculateStreak(dates, weekdays));
}
BENCHMARK(BM_CalculateStreakThreeYears)->Unit(benchmark::kMicrosecond);

void BM_CalculateCheckInStreakThreeYears(benchmark::State &state)
{
    environment();
    const auto dates = threeYearsDaily();
    for (auto _ : state)
        benchmark::DoNotOptimize(DateHelper::calculateCheckInStreak(dates));
}
BENCHMARK(BM_CalculateCheckInStreakThreeYears)->Unit(benchmark::kMicrosecond);

// Reopens the box store and both run boxes, and gives the first 25 steps times of 60 to 84 s, with
// step 25 as the current one.
struct RunFixture {
    Routine routine = fiftyStepRoutine();
    CompletionStats stats;
    RunFixture()
    {
        environment();
        BoxStore::closeInstance();
        BoxStore::instance().openBox(ActiveRunStore::kActiveRoutineBox);
        BoxStore::instance().openBox(ActiveRunStore::kCompletionStatsBox);
        stats.start = Timestamp::fromLocal(Clock::now());
        for (int i = 0; i < 25; ++i)
            stats.stepTimes.insert(*routine.steps->at(i)->id, 60 + i);
    }
    void save()
    {
        ActiveRunStore::save(*routine.id, *routine.steps->at(25)->id, *routine.steps, Clock::now(), 42,
                             Clock::now().addMinutes(30), stats);
    }
};

// One durable write of the six run keys and the run record (50 steps).
void BM_ActiveRunSave(benchmark::State &state)
{
    RunFixture f;
    for (auto _ : state)
        f.save();
}
BENCHMARK(BM_ActiveRunSave)->Unit(benchmark::kMicrosecond);

// Start-up's read: open the store and both boxes from the file, then decode.
void BM_ActiveRunReadAfterRestart(benchmark::State &state)
{
    RunFixture f;
    f.save();
    for (auto _ : state) {
        // The store is closed every iteration, so each read includes opening the file and both
        // boxes.
        BoxStore::closeInstance();
        BoxStore::instance().openBox(ActiveRunStore::kActiveRoutineBox);
        BoxStore::instance().openBox(ActiveRunStore::kCompletionStatsBox);
        benchmark::DoNotOptimize(ActiveRunStore::read());
    }
}
BENCHMARK(BM_ActiveRunReadAfterRestart)->Unit(benchmark::kMicrosecond);

// A single small durable put.
void BM_BoxPutSmall(benchmark::State &state)
{
    // The fixture resets the store, so the referral box opens on the fresh instance; each put
    // writes a different value.
    RunFixture f;
    Box &box = BoxStore::instance().openBox("referral");
    std::int64_t i = 0;
    for (auto _ : state)
        box.put("code", QStringLiteral("code-%1").arg(++i));
}
BENCHMARK(BM_BoxPutSmall)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
