/*
 * sampleRoutine turns a name, an optional start time and a list of step strings into a Routine
 * with step ids, step lengths, completion marks and a total length, and fullDay builds seven of
 * these and sets one trigger. Completion times are counted back from Clock::now(), so a test
 * should set its clock before it calls either function.
 */
#pragma once

// Sample routines for the home screen's pictures and for trying the app by hand.
#include "core/Clock.h"
#include "model/DateHelper.h"
#include "model/Routine.h"

#include <vector>

namespace dayloom::test {

// steps: "emoji name" each.
inline Routine sampleRoutine(const QString &id, const QString &name, int h, int mi, QStringList steps, int doneSteps = 0,
                            bool completed = false, QStringList weekdays = DateHelper::englishDayNames())
{
    const LocalDateTime now = Clock::now();
    Routine r;
    r.id = id;
    r.name = name;
    r.weekdays = weekdays;
    // A negative hour leaves startTime unset; fullDay passes -1 for its two flexible routines.
    // Only the hour and minute of the fixed date matter here.
    if (h >= 0)
        r.startTime = Timestamp::fromLocal(LocalDateTime::fromFields(2024, 1, 1, h, mi));
    std::int64_t minutes = 0;
    for (int i = 0; i < steps.size(); ++i) {
        RoutineStep s;
        s.id = QStringLiteral("%1-%2").arg(id).arg(i);
        // The text before the first space is the emoji and the rest is the name, so "🤸 Stretch"
        // gives "🤸" and "Stretch". A string without a space gives an empty name.
        s.emoji = steps[i].section(' ', 0, 0);
        s.name = steps[i].section(' ', 1);
        // Step lengths cycle through 5, 10 and 15 minutes, so four steps total 5+10+15+5 = 35.
        s.minutes = 5 + (i % 3) * 5;
        minutes += s.minutes;
        // completed marks every step, whatever doneSteps is. Step i is stamped 30−i minutes before
        // now, so step 0 gets now−30 and step 1 gets now−29.
        if (i < doneSteps || completed)
            s.completedAt = now.addMinutes(-30 + i);
        r.steps->push_back(makeStep(s));
    }
    r.minutes = minutes;
    if (completed)
        r.completions = {Timestamp::fromLocal(now.addMinutes(-10))};
    return r;
}

// A day of five scheduled routines (one done early) and two flexible ones.
inline std::vector<Routine> fullDay(bool allDone)
{
    std::vector<Routine> list {
        sampleRoutine("journal", "Gratitude journal", 6, 30, {"📓 Three good things", "🎯 One intention"}, 0, true),
        sampleRoutine("morning", "Morning routine", 7, 30,
             {"💧 Drink a glass of water", "🤸 Stretch", "🧘 Meditate", "🚿 Shower"}, allDone ? 4 : 1, allDone),
        sampleRoutine("lunch", "Mindful lunch break", 12, 30, {"🥗 Cook something fresh", "🍽️ Eat without screens"}, 0, allDone),
        sampleRoutine("workout", "Evening workout", 18, 30, {"🏃 Run", "🤸 Stretch", "🚿 Shower"}, 0, allDone),
        sampleRoutine("read", "Wind down & read", 21, 45, {"🧹 Tidy the desk", "📚 Read 20 pages"}, 0, allDone),
        sampleRoutine("tidy", "Tidy up the flat", -1, 0, {"🍽️ Dishes", "🧹 Floor", "🧺 Laundry"}, 1, false, {}),
        sampleRoutine("plants", "Water the plants", -1, 0, {"🪴 Balcony", "🌿 Kitchen"}, 0, true, {}),
    };
    // Index 3 is "workout", because it is fourth in the list above.
    list[3].trigger = QStringLiteral("I get home from work");
    return list;
}

} // namespace dayloom::test
