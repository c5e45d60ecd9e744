#include "SingleRoutineStatsState.h"

#include "StatsDisplay.h"

#include "core/Singleton.h"

namespace dayloom {

SingleRoutineStatsState::SingleRoutineStatsState(const Routine &routine, const RoutineFigures &figures,
                                                 QObject *parent)
    : QObject(parent), name_(routine.name), hasTimes_(figures.hasTimes())
{
    for (const DayInfo &d : figures.lastMonth)
        cells_.push_back(QVariantMap {{"day", d.date.day()}, {"completed", d.completed > 0}});
    if (hasTimes_) {
        const HourFormat &format = Singleton::instance().hourFormat;
        averageLength_ = StepStatsTexts::minutes(*figures.averageMinutes);
        medianStart_ = format.format(*figures.medianStart);
        medianEnd_ = format.format(*figures.medianEnd);
    }
    for (const RoutineStepPtr &step : *routine.steps) {
        if (!step)
            continue;
        const auto found = step->id ? figures.steps.constFind(*step->id) : figures.steps.constEnd();
        const StepStats *stats = found != figures.steps.constEnd() ? &*found : nullptr;
        steps_.push_back(QVariantMap {
            {"emoji", step->emoji},
            {"name", step->name},
            {"planned", StepStatsTexts::planned(*step)},
            {"average", StepStatsTexts::average(stats)},
            {"median", StepStatsTexts::median(stats)},
            {"skips", StepStatsTexts::skips(stats)},
        });
    }
}

} // namespace dayloom
