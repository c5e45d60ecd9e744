// What the benchmarks share: a zone with daylight-saving time, a fixed "now"
// and a scratch data folder.
#pragma once

#include "core/Clock.h"
#include "core/Log.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>

namespace dayloom::bench {

struct ScratchEnvironment {
    QTemporaryDir dir;
    ScratchEnvironment()
    {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        qputenv("DAYLOOM_DATA_DIR", dir.path().toUtf8());
        Clock::setFixed(LocalDateTime::fromFields(2024, 3, 6, 20));
        Log::setQuiet(true);
    }
};

// main() of a benchmark that needs a Qt application object (queued and deferred events).
inline int runWithCoreApplication(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace dayloom::bench
