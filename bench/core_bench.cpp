// Core value types: tagged JSON round trips and local calendar reads.
#include "core/LocalDateTime.h"
#include "core/ValueJson.h"

#include <benchmark/benchmark.h>

using namespace dayloom;

// Fifty step maps each carry a Timestamp and the root carries a LocalDateTime, so encoding and
// decoding handle both value kinds, not just strings and numbers.
static Value sampleDocument()
{
    ValueList steps;
    for (int i = 0; i < 50; ++i)
        steps.push_back(ValueMap {{"name", QStringLiteral("Step %1").arg(i)}, {"emoji", "🙂"}, {"time", 5},
                                  {"completedAt", Timestamp {1700000000 + i, 5000}}});
    return ValueMap {{"name", "Morning"}, {"steps", steps}, {"created", LocalDateTime::fromMicros(1)}};
}

static void BM_TaggedRoundTrip(benchmark::State &state)
{
    const Value doc = sampleDocument();
    for (auto _ : state) {
        // Each iteration does both directions, so the time is encode plus decode.
        Value back = decodeTagged(encodeTagged(doc));
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_TaggedRoundTrip);

static void BM_CalendarFields(benchmark::State &state)
{
    LocalDateTime t = LocalDateTime::fromFields(2024, 3, 31, 2, 30);
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.day() + t.hour());
        // Advancing 17 minutes per iteration keeps day and hour changing, so the reads are not of
        // a fixed value.
        t = t.addMinutes(17);
    }
}
BENCHMARK(BM_CalendarFields);

BENCHMARK_MAIN();
