#pragma once

#include <functional>
#include <qcoro/qcorotask.h>

namespace dayloom {

// What Auth asks of the home-screen widget feed, which lives in its own
// subsystem and installs the operation at start-up (tests install recorders).
// An operation that is not installed is skipped.
struct DataHooks {
    // Publishes an empty routine list to the home-screen widget.
    std::function<QCoro::Task<void>()> clearWidgetFeed;

    static DataHooks &instance();
    // Removes every installed operation (tests).
    static void reset();
};

} // namespace dayloom
