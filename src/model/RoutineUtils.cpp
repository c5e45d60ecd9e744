/*
 * Answers day-based questions about a routine's completions and steps using DateHelper's app-day
 * normalisation, and formats elapsed run time.
 */
#include "RoutineUtils.h"

#include "DateHelper.h"

#include "core/Clock.h"

namespace dayloom::Utils {

bool completedToday(const Routine &routine)
{
    if (routine.completions.empty())
        return false;
    // Only the last completion is checked, which relies on completions being appended in order.
    return DateHelper::toNormal(routine.completions.back().toLocal()) == DateHelper::toNormal(Clock::now());
}

bool completedOn(const LocalDateTime &t, const Routine &routine)
{
    const LocalDateTime day = DateHelper::toNormal(t);
    // Walks from the newest completion to the oldest, so a recent match returns early.
    for (auto it = routine.completions.crbegin(); it != routine.completions.crend(); ++it)
        if (DateHelper::toNormal(it->toLocal()) == day)
            return true;
    return false;
}

StepList stepsNotDoneToday(const Routine &routine)
{
    StepList out;
    for (const auto &s : *routine.steps)
        if (!DateHelper::isToday(s->completedAt))
            out.push_back(s);
    return out;
}

QString formatCountUp(std::int64_t seconds)
{
    const std::int64_t m = seconds / 60;
    // The seconds part stays within 0 to 59 even for negative input. Minutes are not capped, so
    // 6000 s gives "100:00".
    const std::int64_t s = ((seconds % 60) + 60) % 60;
    return QString::number(m).rightJustified(2, QLatin1Char('0')) + QLatin1Char(':')
        + QString::number(s).rightJustified(2, QLatin1Char('0'));
}

} // namespace dayloom::Utils
