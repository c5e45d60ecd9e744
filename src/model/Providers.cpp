/*
 * Keeps one application-wide instance of each provider, reachable through current(). setCurrent
 * registers an instance through a QPointer. While nothing is registered, or after the registered
 * object has been destroyed, get hands out a static instance made on first use. Each setter
 * replaces the held state and emits changed afterwards, so listeners read the new state.
 */
#include "Providers.h"

#include <QPointer>

namespace dayloom {

namespace {

// The registered holder, or a process-wide one made on first use.
template <typename Holder>
struct CurrentHolder {
    // QPointer becomes null when the registered object is destroyed, so get falls back instead of
    // returning a dangling reference.
    QPointer<Holder> registered;
    Holder &get()
    {
        if (registered)
            return *registered;
        // One fallback exists per Holder type. Its state stays in place while a registered
        // instance is in use and is seen again if that instance goes away.
        static Holder fallback;
        return fallback;
    }
};

CurrentHolder<SelectRoutineProvider> g_selectRoutine;
CurrentHolder<SubtaskProvider> g_subtasks;

} // namespace

SelectRoutineProvider::SelectRoutineProvider(QObject *parent) : QObject(parent) {}

SelectRoutineProvider &SelectRoutineProvider::current() { return g_selectRoutine.get(); }
void SelectRoutineProvider::setCurrent(SelectRoutineProvider *provider) { g_selectRoutine.registered = provider; }

SubtaskProvider &SubtaskProvider::current() { return g_subtasks.get(); }
void SubtaskProvider::setCurrent(SubtaskProvider *provider) { g_subtasks.registered = provider; }

void SelectRoutineProvider::setRoutine(std::shared_ptr<Routine> r)
{
    routine = std::move(r);
    // With no routine, or a routine without a step list, steps becomes an empty list.
    steps = makeSteps(routine && routine->steps ? *routine->steps : StepList {});
    emit changed();
}

void SelectRoutineProvider::setSteps(Steps list)
{
    steps = std::move(list);
    emit changed();
}

void SelectRoutineProvider::setStepsWithRoutine(Steps list)
{
    steps = std::move(list);
    // With no routine held, only steps changes.
    if (routine)
        routine->steps = steps;
    emit changed();
}

void SelectRoutineProvider::reset()
{
    routine.reset();
    steps = makeSteps();
    emit changed();
}

SubtaskProvider::SubtaskProvider(QObject *parent) : QObject(parent) {}

void SubtaskProvider::setSubtasks(Subtasks list)
{
    subtasks = std::move(list);
    emit changed();
}

void SubtaskProvider::reset()
{
    subtasks = makeSubtasks();
    emit changed();
}

} // namespace dayloom
