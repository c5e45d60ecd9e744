#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace dayloom {

// The one pending one-shot callback of the process (the sound at the end of a
// step's planned time). Scheduling replaces the pending callback.
class CallbackScheduler {
public:
    static void scheduleCallback(std::chrono::milliseconds delay, std::function<void()> callback);
    static void cancelCallback();
    // Runs the pending callback now, as if its time had come; false when none is pending.
    static bool runPending();

    // The delay of the pending callback, if one is pending.
    static std::optional<std::chrono::milliseconds> pendingDelay();
};

} // namespace dayloom
