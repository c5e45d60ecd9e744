#include "Providers.h"

namespace dayloom {

SelectRoutineProvider::SelectRoutineProvider(QObject *parent) : QObject(parent) {}

void SelectRoutineProvider::setRoutine(std::shared_ptr<Routine> r)
{
    routine = std::move(r);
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
