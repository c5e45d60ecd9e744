/*
 * Turns one routine's precomputed figures into the texts and maps its QML page reads. Each getter
 * rebuilds its result on every call from the copied routine and figures; nothing is cached.
 */
#include "SingleRoutineStatsState.h"

#include "StatsDisplay.h"

#include "core/Singleton.h"

namespace dayloom {

SingleRoutineStatsState::SingleRoutineStatsState(const Routine &routine, const RoutineFigures &figures,
                                                 QObject *parent)
    : QObject(parent), routine_(routine), figures_(figures)
{
}

QVariantList SingleRoutineStatsState::cells() const
{
    QVariantList out;
    for (const DayInfo &d : figures_.lastMonth)
        out.push_back(QVariantMap {{"day", d.date.day()}, {"completed", d.completed > 0}});
    return out;
}

QString SingleRoutineStatsState::averageLength() const
{
    // All three time texts are empty unless every time figure exists, which also keeps an empty
    // optional from being dereferenced.
    return hasTimes() ? StepStatsTexts::minutes(*figures_.averageMinutes) : QString();
}

QString SingleRoutineStatsState::medianStart() const
{
    return hasTimes() ? Singleton::instance().hourFormat.format(*figures_.medianStart) : QString();
}

QString SingleRoutineStatsState::medianEnd() const
{
    return hasTimes() ? Singleton::instance().hourFormat.format(*figures_.medianEnd) : QString();
}

QVariantList SingleRoutineStatsState::steps() const
{
    QVariantList out;
    // Null steps are skipped; a step without an id, or without an entry in the figures, passes a
    // null StepStats to the text helpers.
    for (const RoutineStepPtr &step : *routine_.steps) {
        if (!step)
            continue;
        const auto found = step->id ? figures_.steps.constFind(*step->id) : figures_.steps.constEnd();
        const StepStats *stats = found != figures_.steps.constEnd() ? &*found : nullptr;
        out.push_back(QVariantMap {
            {"emoji", step->emoji},
            {"name", step->name},
            {"planned", StepStatsTexts::planned(*step)},
            {"average", StepStatsTexts::average(stats)},
            {"median", StepStatsTexts::median(stats)},
            {"skips", StepStatsTexts::skips(stats)},
        });
    }
    return out;
}

} // namespace dayloom
