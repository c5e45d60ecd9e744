/*
 * Backs the finish screen. The constructor copies each step's planned minutes into minutesChoice_.
 * cards() offers alternatives for steps whose recorded whole minutes differ from the plan, and
 * choose overwrites one entry. done copies the choices back into the steps, writes the routine
 * without waiting and goes home. streak is recomputed from the routine's completions and weekdays
 * on every read, and share opens its screen only when that screen is registered.
 */
#include "FinishedRoutineState.h"

#include "HomeRoute.h"
#include "RunHelpers.h"

#include "core/Text.h"
#include "data/Database.h"
#include "model/DateHelper.h"
#include "ui/Navigator.h"

#include <algorithm>

namespace dayloom {

using namespace run_detail;

const QString FinishedRoutineState::kRouteName = QStringLiteral("Routine finished");
const QString FinishedRoutineState::kScreen = QStringLiteral("FinishedRoutine");

namespace {

const QString kShareRoute = QStringLiteral("Share");
const QString kShareScreen = QStringLiteral("ShareScreen");

QString minutesText(std::int64_t minutes) { return fillPlaceholders(tr("{} min."), {QString::number(minutes)}); }

} // namespace

FinishedRoutineState::FinishedRoutineState(Inputs in, QObject *parent)
    : QObject(parent), routine_(std::move(in.routine)), completionStats_(std::move(in.completionStats)),
      account_(std::move(in.account))
{
    for (const RoutineStepPtr &step : *routine_.steps)
        minutesChoice_.push_back(step->minutes);
}

std::vector<std::int64_t> FinishedRoutineState::candidates(std::int64_t actual, std::int64_t planned)
{
    // For example, actual 3 and planned 10 give 3 and 4, then the midpoints 6, 7, 7 (skipped), 8,
    // 8 (skipped), 9. The result is {3, 4, 6, 7, 8, 9}, and the loop stops at six entries.
    std::vector<std::int64_t> list {actual, actual + 1};
    for (std::int64_t k = 0; list.size() < 6; ++k) {
        const std::int64_t middle = (actual + planned + k) / 2;
        if (std::find(list.begin(), list.end(), middle) == list.end())
            list.push_back(middle);
    }
    return list;
}

int FinishedRoutineState::streak() const
{
    return DateHelper::calculateStreak(DateHelper::toDates(routine_.completions), routine_.weekdays);
}

QString FinishedRoutineState::streakText() const
{
    const int s = streak();
    return fillPlaceholders(tr("You have now completed your routine {} {} in a row."),
                            {QString::number(s), s == 1 ? tr("day") : tr("days")});
}

int FinishedRoutineState::iconCount() const { return std::min(streak(), kMaxIcons); }

bool FinishedRoutineState::canShare() const { return Navigator::hasScreen(kShareScreen); }

QVariantList FinishedRoutineState::cards() const
{
    QVariantList list;
    // Only positions present in both the step list and the choices are considered.
    for (std::size_t i = 0; i < std::min(routine_.steps->size(), minutesChoice_.size()); ++i) {
        const RoutineStep &step = *(*routine_.steps)[i];
        // Steps without an id or without a recorded time get no card.
        if (!step.id || !completionStats_.stepTimes.contains(*step.id))
            continue;
        // Recorded seconds become whole minutes rounded down, so 150 s gives 2.
        const std::int64_t actual = completionStats_.stepTimes.value(*step.id) / 60;
        // A step that ran to plan gets no card, and its choice stays at the planned minutes.
        if (actual == step.minutes)
            continue;
        const std::vector<std::int64_t> offered = candidates(actual, step.minutes);
        QVariantList options;
        // Only the first three candidates are shown: actual, actual + 1 and the first midpoint. An
        // option is marked selected when it equals the current choice, so none is marked while the
        // planned minutes are not among them.
        for (int c = 0; c < kShownCandidates; ++c)
            options << QVariantMap {{QStringLiteral("minutes"), qint64(offered[c])},
                                    {QStringLiteral("text"), minutesText(offered[c])},
                                    {QStringLiteral("selected"), offered[c] == minutesChoice_[i]}};
        list << QVariantMap {
            {QStringLiteral("index"), int(i)},
            {QStringLiteral("emoji"), step.emoji},
            {QStringLiteral("name"), step.name},
            {QStringLiteral("plannedText"), fillPlaceholders(tr("Planned: {} min."), {QString::number(step.minutes)})},
            {QStringLiteral("todayText"), fillPlaceholders(tr("Today: {} min."), {QString::number(actual)})},
            {QStringLiteral("options"), options},
        };
    }
    return list;
}

void FinishedRoutineState::choose(int stepIndex, int minutes)
{
    // Indexes outside the list are ignored. The minutes are stored as given, even when they are
    // not one of the offered options.
    if (stepIndex < 0 || std::size_t(stepIndex) >= minutesChoice_.size())
        return;
    minutesChoice_[stepIndex] = minutes;
    emit changed();
}

void FinishedRoutineState::share()
{
    Navigator *nav = Navigator::current();
    if (!nav || !canShare())
        return;
    nav->open(kShareRoute, kShareScreen,
              {{QStringLiteral("routine"), QVariant::fromValue(routine_)}, {QStringLiteral("streak"), streak()}});
}

void FinishedRoutineState::done()
{
    // The stack is replaced after the first tap; a second one must not write again.
    if (doneTapped_)
        return;
    doneTapped_ = true;
    // Steps that got no card keep their planned minutes, because their choice was never changed.
    for (std::size_t i = 0; i < std::min(routine_.steps->size(), minutesChoice_.size()); ++i)
        (*routine_.steps)[i]->minutes = minutesChoice_[i];
    // The write is not awaited, and navigation home follows at once.
    unawaited(Database::editRoutine(routine_, account_.routineAlarm));
    HomeRoute::go(account_, true);
}

} // namespace dayloom
