// Reminder scheduling: the launch-time sync of 100 routines, a week of streak
// reminders planned from 288 login times, and finding the next due
// notification among 10,000 scheduled ones.
#include "reminders/NotificationService.h"

#include "core/Clock.h"
#include "core/Singleton.h"
#include "model/DateHelper.h"
#include "platform/NotificationCenter.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <qcoro/qcorotask.h>

using namespace dayloom;

namespace {

// A zone with daylight-saving time, a fixed "now", a scratch data folder and
// the process-wide notification center with its channels.
struct Environment : bench::ScratchEnvironment {
    // The presenter is replaced before the service is initialised, so the process-wide center
    // already has it when the channels are set up.
    Environment()
    {
        NotificationCenter::instance().setPresenter(std::make_unique<LogNotificationPresenter>());
        NotificationService::initialize();
    }
};

// A function-local static, built on the first call and shared by every benchmark; each benchmark
// calls this first so the zone, the fixed now and the channels exist before it measures.
Environment &environment()
{
    static Environment env;
    return env;
}

std::vector<Routine> hundredRoutines()
{
    std::vector<Routine> routines;
    for (int i = 1; i <= 100; ++i) {
        Routine r;
        r.id = QStringLiteral("routine-%1").arg(i);
        r.name = QStringLiteral("Routine %1").arg(i);
        r.notificationId = i;
        r.weekdays = DateHelper::englishDayNames();
        // The hour is 6 + i % 14 (6 to 19) and the minute (i * 5) % 60, so start times spread over
        // the day; routine 13 starts at 19:05 and routine 14 at 06:10.
        r.startTime = Timestamp::fromLocal(LocalDateTime::fromFields(2024, 1, 15, 6 + i % 14, (i * 5) % 60));
        RoutineStep step;
        step.name = QStringLiteral("Stretch");
        step.minutes = 5;
        r.steps->push_back(makeStep(step));
        routines.push_back(r);
    }
    return routines;
}

std::vector<LocalDateTime> everyFiveMinutes()
{
    std::vector<LocalDateTime> logins;
    for (int slot = 0; slot < 288; ++slot)
        logins.push_back(LocalDateTime::fromFields(2024, 1, 1, slot / 12, (slot % 12) * 5));
    return logins;
}

void BM_SyncNotifs100RoutinesWithPrereminders(benchmark::State &state)
{
    environment();
    // The flag lives on the shared Singleton and is not reset, so benchmarks that run after this
    // one also see it set.
    Singleton::instance().showPrereminder = true;
    const std::vector<Routine> routines = hundredRoutines();
    for (auto _ : state)
        QCoro::waitFor(NotificationService::syncNotifs(routines, false));
    // Read once after the loop, this counts what the last sync left scheduled; cancelAll then
    // empties the shared center so later benchmarks do not start with these entries.
    state.counters["posts"] = static_cast<double>(NotificationCenter::instance().listScheduled().size());
    NotificationCenter::instance().cancelAll();
}
BENCHMARK(BM_SyncNotifs100RoutinesWithPrereminders)->Unit(benchmark::kMillisecond);

// The choice of times and texts for the seven days, without posting.
void BM_PlanStreakWeekFrom288Logins(benchmark::State &state)
{
    environment();
    const std::vector<LocalDateTime> logins = everyFiveMinutes();
    const LocalDateTime appDay = DateHelper::toNormal(Clock::now());
    for (auto _ : state) {
        for (int day = 1; day <= 7; ++day) {
            const LocalDateTime date = appDay.addDays(day);
            const auto start = LocalDateTime::fromFields(date.year(), date.month(), date.day(), 8);
            const auto end = LocalDateTime::fromFields(date.year(), date.month(), date.day(), 22);
            // The count per day is 4 on the first day, 3 on the second and 2 after that, so a week
            // asks for 4 + 3 + 5 × 2 = 17 times, each inside 08:00 to 22:00 with a 120-minute
            // spacing.
            const auto times = NotificationService::_getRandomTimesWithLoginList(
                start, end, day == 1 ? 4 : day == 2 ? 3 : 2, std::chrono::minutes(120), logins);
            for (const LocalDateTime &t : times)
                benchmark::DoNotOptimize(NotificationService::_pickNotificationText(day, t));
        }
    }
}
BENCHMARK(BM_PlanStreakWeekFrom288Logins)->Unit(benchmark::kMicrosecond);

// The whole re-plan: cancel the channel, plan and post 17 reminders.
void BM_CreateReminderScheduleFrom288Logins(benchmark::State &state)
{
    environment();
    const std::vector<LocalDateTime> logins = everyFiveMinutes();
    for (auto _ : state)
        QCoro::waitFor(NotificationService::createReminderSchedule({}, true, logins));
    NotificationCenter::instance().cancelAll();
}
BENCHMARK(BM_CreateReminderScheduleFrom288Logins)->Unit(benchmark::kMillisecond);

struct TenThousand {
    std::unique_ptr<NotificationCenter> center;
    QTemporaryDir dir;
    TenThousand()
    {
        // A separate center with its own database in the temporary folder, so its 10,000 entries
        // never mix with the process-wide center.
        center = std::make_unique<NotificationCenter>(dir.filePath(QStringLiteral("n.sqlite")),
                                                      std::make_unique<LogNotificationPresenter>());
        NotificationChannel channel;
        channel.key = QStringLiteral("routine_notifications");
        center->registerChannel(channel);
        for (int id = 1; id <= 10'000; ++id) {
            NotificationContent c;
            c.id = id;
            c.channelKey = channel.key;
            c.title = QStringLiteral("Routine %1").arg(id);
            // Entry 30 passes 30 % 7 + 1 = 3, 30 % 24 = 6 and 30 % 60 = 30, so the entries spread
            // over seven values, 24 values and 60 values.
            center->post(c, NotificationSchedule::calendar(id % 7 + 1, id % 24, id % 60, 0,
                                                           QStringLiteral("Europe/Berlin"), true));
        }
    }
};

TenThousand &tenThousand()
{
    // The shared environment is set up first, so the entries are posted under its zone and fixed
    // now.
    environment();
    // Built once, on the first call, and reused by both lookup benchmarks.
    static TenThousand t;
    return t;
}

void BM_NextDueAmong10000(benchmark::State &state)
{
    NotificationCenter &center = *tenThousand().center;
    for (auto _ : state)
        benchmark::DoNotOptimize(center.nextFireTime());
}
BENCHMARK(BM_NextDueAmong10000)->Unit(benchmark::kMicrosecond);

// One timer tick with nothing due: look up the due entries and re-arm.
void BM_TickWithNothingDueAmong10000(benchmark::State &state)
{
    NotificationCenter &center = *tenThousand().center;
    for (auto _ : state)
        benchmark::DoNotOptimize(center.deliverDue());
}
BENCHMARK(BM_TickWithNothingDueAmong10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) { return dayloom::bench::runWithCoreApplication(argc, argv); }
