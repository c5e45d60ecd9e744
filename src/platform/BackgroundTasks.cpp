/*
 * Keeps a process-wide list of periodic task registrations that is validated and keyed by id.
 * Registering an id again drops the earlier entry and appends the new one at the end.
 */
#include "BackgroundTasks.h"

#include <stdexcept>

namespace dayloom {

namespace {
std::vector<PeriodicTask> &tasks()
{
    static std::vector<PeriodicTask> t;
    return t;
}
} // namespace

void BackgroundTasks::registerPeriodicTask(const PeriodicTask &task)
{
    if (task.id.trimmed().isEmpty())
        throw std::invalid_argument("a background task needs an identifier");
    if (task.delay.count() <= 0)
        throw std::invalid_argument("a background task needs a positive delay");
    // Removing the old entry first keeps at most one registration per id.
    std::erase_if(tasks(), [&](const PeriodicTask &t) { return t.id == task.id; });
    tasks().push_back(task);
}

std::vector<PeriodicTask> BackgroundTasks::registered() { return tasks(); }
void BackgroundTasks::reset() { tasks().clear(); }

} // namespace dayloom
