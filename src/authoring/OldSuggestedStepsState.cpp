/*
 * Backs the step-picking screen. At construction, the holder's routine name selects one of the
 * older library's step groups, whose names, emoji and minutes feed the view. Each new selection
 * replaces the picks, numbers them by tap position and stores them in the holder as the routine's
 * steps. Continuing opens the routine editor with the holder's routine.
 */
#include "OldSuggestedStepsState.h"

#include "CreateRoutineScreenState.h"
#include "LibraryService.h"

#include "core/Analytics.h"
#include "ui/Navigator.h"

namespace dayloom {

OldSuggestedStepsState::OldSuggestedStepsState(QObject *parent) : OldSuggestedStepsState(false, nullptr, parent) {}

OldSuggestedStepsState::OldSuggestedStepsState(bool onboarding, SelectRoutineProvider *holder, QObject *parent)
    : QObject(parent), holder_(holder), onboarding_(onboarding)
{
    if (const std::shared_ptr<Routine> &r = this->holder().routine)
        routineName_ = r->name;
    // With no routine, or a name that matches no group, the list is empty and so is the screen.
    steps_ = OldLibService::stepsOf(routineName_);
}

SelectRoutineProvider &OldSuggestedStepsState::holder() const
{
    return holder_ ? *holder_ : SelectRoutineProvider::current();
}

void OldSuggestedStepsState::setOnboarding(bool on)
{
    onboarding_ = on;
    emit onboardingChanged();
}

QStringList OldSuggestedStepsState::names() const
{
    QStringList out;
    for (const RoutineStepPtr &s : steps_)
        out << s->name;
    return out;
}

QVariantMap OldSuggestedStepsState::details() const
{
    QVariantMap out;
    for (const RoutineStepPtr &s : steps_)
        if (!out.contains(s->name))
            out.insert(s->name, QVariantMap {{QStringLiteral("emoji"), s->emoji},
                                             {QStringLiteral("minutes"), qint64(s->minutes)}});
    return out;
}

void OldSuggestedStepsState::setSelection(const QVariantList &selection)
{
    StepList picked;
    QVariantMap numbers;
    for (int i = 0; i < selection.size(); ++i) {
        const QString name = selection[i].toString();
        const auto it = std::find_if(steps_.begin(), steps_.end(), [&](const RoutineStepPtr &s) { return s->name == name; });
        // Unknown names are skipped, but the numbering still counts their position: for the
        // selection ["A", "X", "B"] with X unknown, A gets "1" and B gets "3".
        if (it == steps_.end())
            continue;
        numbers.insert(name, QString::number(i + 1));
        picked.push_back(*it);
    }
    picked_ = picked;
    pickNumbers_ = numbers;
    // The holder gets the picks on every change, not only when the user continues.
    holder().setStepsWithRoutine(makeSteps(std::move(picked)));
    emit picksChanged();
}

void OldSuggestedStepsState::next()
{
    Analytics::capture(QStringLiteral("suggested_steps_continue_tapped"),
                       {{QStringLiteral("steps"), std::int64_t(picked_.size())}});
    std::optional<Routine> routine;
    if (holder().routine)
        routine = *holder().routine;
    if (Navigator *nav = Navigator::current())
        nav->push(CreateRoutineScreenState::kRouteName, CreateRoutineScreenState::kScreen,
                  CreateRoutineScreenState::routeProperties(false, routine, onboarding_));
}

} // namespace dayloom
