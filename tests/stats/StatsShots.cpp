/*
 * Builds screenshot scenes for the Insights screen and the stats elements. Each ShotList entry
 * pairs a name with a lambda that pushes screens onto the Navigator. richHistory turns four
 * RoutineSpec rows into routines with completions over about 400 app days and with recorded runs.
 * Every value in those routines comes from the clock and the fixed noise function, so the pictures
 * repeat. sampleRoutine fills both the Routine and, for specs with runs, the RoutineStats map that
 * AnalyticsScreenState reads.
 */
#include "core/Clock.h"
#include "model/DateHelper.h"
#include "stats/AnalyticsScreenState.h"
#include "stats/EditCompletionsState.h"
#include "stats/StatsDisplay.h"
#include "stats/StreakWidgetState.h"
#include "support/Shots.h"

namespace dayloom::test {
namespace {

struct StepSpec {
    const char *emoji;
    const char *name;
    int minutes;
};

struct RoutineSpec {
    const char *emoji;
    const char *name;
    QStringList weekdays;
    int donePercent;  // of the scheduled days over the last year
    int startMinute;  // usual start, minutes after midnight
    int runs;         // recorded runs
    std::vector<StepSpec> steps;
};

// A small fixed pseudo-random sequence, so that the pictures do not change between runs.
int noise(int seed)
{
    // The same seed always gives the same value. The result is in 0 to 99, so the tests below
    // compare it with a percentage.
    unsigned x = static_cast<unsigned>(seed) * 2654435761u;
    x ^= x >> 13;
    return static_cast<int>(x % 100);
}

Routine sampleRoutine(const RoutineSpec &spec, int index, QMap<QString, RoutineStats> &stats)
{
    Routine r;
    r.id = QStringLiteral("routine-%1").arg(index);
    r.name = QString::fromUtf8(spec.name);
    r.emoji = QString::fromUtf8(spec.emoji);
    r.weekdays = spec.weekdays;
    for (size_t s = 0; s < spec.steps.size(); ++s) {
        RoutineStep step;
        // Ids such as "0-2" combine routine and step index, so stats keys never clash across
        // routines.
        step.id = QStringLiteral("%1-%2").arg(index).arg(s);
        step.emoji = QString::fromUtf8(spec.steps[s].emoji);
        step.name = QString::fromUtf8(spec.steps[s].name);
        step.minutes = spec.steps[s].minutes;
        r.steps->push_back(makeStep(step));
    }
    const LocalDateTime today = DateHelper::toNormal(Clock::now());
    // Walks app days from 400 days ago up to today.
    for (int d = 400; d >= 0; --d) {
        const LocalDateTime day = DateHelper::addAppDays(today, -d);
        // Better habits lately: the recent weeks are done more often.
        const int percent = spec.donePercent + (d < 60 ? 10 : 0);
        // A day counts only on a listed weekday when its noise is under the percentage. The last
        // 60 days add 10, so 78 becomes 88 for the morning routine.
        if (spec.weekdays.contains(DateHelper::englishDayName(day.weekday())) && noise(d * 7 + index) < percent)
            r.completions.push_back(Timestamp::fromLocal(day.addMinutes(spec.startMinute - 240 + 25)));
    }
    RoutineStats record;
    record.routineId = *r.id;
    for (int k = 0; k < spec.runs; ++k) {
        // Run k starts 2k + 1 app days back (1, 3, 5, ...), shifted by noise(k) % 20, which is 0
        // to 19 minutes.
        const LocalDateTime start = DateHelper::addAppDays(today, -2 * k - 1).addMinutes(spec.startMinute - 240 + noise(k) % 20);
        CompletionStats run;
        run.start = Timestamp::fromLocal(start);
        std::int64_t total = 0;
        for (size_t s = 0; s < spec.steps.size(); ++s) {
            const QString id = *r.steps->at(s)->id;
            // A noise value under 8 records the step as skipped, with value 1, and gives it no
            // time.
            if (noise(k * 11 + static_cast<int>(s)) < 8) {
                run.skippedSteps.insert(id, 1);
            } else {
                // Scales the planned time by 70 to 119 percent. For example, 10 minutes with noise
                // 40 gives 600 * 90 / 100 = 540 seconds.
                const std::int64_t secs = spec.steps[s].minutes * 60 * (70 + noise(k * 5 + static_cast<int>(s)) / 2) / 100;
                run.stepTimes.insert(id, secs);
                total += secs;
            }
        }
        record.completions.push_back(run);
        // The end is the start plus the timed steps only. Skipped steps add nothing.
        r.startToEnd.insert(QString::number(start.millis()), Timestamp::fromLocal(start.addSeconds(total)));
    }
    // The zero-run "Sunday reset" gets no stats entry, which the never-run shot relies on.
    if (spec.runs > 0)
        stats.insert(*r.id, record);
    return r;
}

const QStringList kEveryDay = DateHelper::englishDayNames();
const QStringList kWorkdays = kEveryDay.mid(0, 5);

// Each call builds a fresh parentless state with the same generated data.
AnalyticsScreenState *richHistory()
{
    const std::vector<RoutineSpec> specs {
        {"🌅", "Morning routine", kWorkdays, 78, 7 * 60 + 5, 24,
         {{"💧", "Drink a glass of water", 2}, {"🤸", "Stretch", 10}, {"🧘", "Meditate", 10},
          {"🚿", "Shower", 15}, {"📓", "Journal", 5}}},
        {"🌙", "Evening wind-down", kEveryDay, 55, 21 * 60 + 40, 18,
         {{"📵", "Phone away", 1}, {"📖", "Read a chapter", 20}, {"🦷", "Brush teeth", 3}}},
        {"🏋️", "Workout", {"Monday", "Wednesday", "Friday"}, 66, 18 * 60, 12,
         {{"🏃", "Warm up", 10}, {"💪", "Strength", 30}, {"🧊", "Cool down", 5}}},
        {"🪴", "Sunday reset", {"Sunday"}, 40, 10 * 60, 0, {{"🧺", "Laundry", 30}, {"🛒", "Plan the week's meals", 15}}},
    };
    std::vector<Routine> routines;
    QMap<QString, RoutineStats> stats;
    for (size_t i = 0; i < specs.size(); ++i)
        routines.push_back(sampleRoutine(specs[i], static_cast<int>(i), stats));
    auto *state = new AnalyticsScreenState;
    state->setRoutines(std::move(routines));
    state->setStats(std::move(stats));
    return state;
}

void pushInsights(Navigator &nav, AnalyticsScreenState *state)
{
    nav.push("Insights", "AnalyticsScreen", {{"state", QVariant::fromValue<QObject *>(state)}}, Transition::None);
}

const ShotList shots {
    {"insights-new-user", {}, [](Navigator &nav) { pushInsights(nav, new AnalyticsScreenState); }},
    {"insights-history", {}, [](Navigator &nav) { pushInsights(nav, richHistory()); }},
    {"insights-routine", {}, [](Navigator &nav) {
         auto *state = richHistory();
         // Index 0 is the morning routine, with 24 recorded runs.
         state->showRoutine(0);
         pushInsights(nav, state);
     }},
    {"insights-routine-never-run", {}, [](Navigator &nav) {
         auto *state = richHistory();
         // Index 3 is "Sunday reset", which has completions but no recorded runs.
         state->showRoutine(3);
         pushInsights(nav, state);
     }},
    {"edit-completions", {}, [](Navigator &nav) {
         auto *state = richHistory();
         pushInsights(nav, state);
         Routine routine;
         routine.id = QStringLiteral("routine-0");
         routine.name = QStringLiteral("Morning routine");
         // Completions 1, 3 and 4 days back tick three of the seven days in the sheet.
         routine.completions = {Timestamp::fromLocal(Clock::now().addDays(-1)),
                                Timestamp::fromLocal(Clock::now().addDays(-3)),
                                Timestamp::fromLocal(Clock::now().addDays(-4))};
         EditCompletionsState::open(nav, routine, completionTicks(routine), nullptr);
     }},
    {"stats-elements", {}, [](Navigator &nav) {
         // A four-day check-in streak that ended yesterday.
         std::vector<LocalDateTime> checkIns;
         // Check-ins 1 to 4 days back make a four-day streak with none today.
         for (int i = 1; i <= 4; ++i)
             checkIns.push_back(Clock::now().addDays(-i));
         nav.push("Gallery", "StatsGallery",
                  {{"weekly", QVariant::fromValue<QObject *>(new WeeklyStreakWidgetState(checkIns, &nav))}},
                  Transition::None);
     }},
};

} // namespace
} // namespace dayloom::test
