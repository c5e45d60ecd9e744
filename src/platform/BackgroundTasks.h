#pragma once

#include <QString>
#include <chrono>
#include <vector>

namespace dayloom {

// The periodic background-task scheduler. Dayloom registers one task per
// process start and attaches no handler of its own: on the desktop the
// registration is kept for the process and nothing runs for it.
struct PeriodicTask {
    QString id;
    std::chrono::milliseconds delay {0};
    bool periodic = true;
    bool requiresNetwork = false;
};

class BackgroundTasks {
public:
    // Registers (or re-registers) the task under its id. Raises
    // std::invalid_argument for an empty id or a delay that is not positive.
    static void registerPeriodicTask(const PeriodicTask &task);
    static std::vector<PeriodicTask> registered();
    static void reset(); // tests
};

} // namespace dayloom
