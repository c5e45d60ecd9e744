#pragma once

#include <qcoro/qcorotask.h>

namespace dayloom {

// The account's history of launch times, which streak reminders prefer.
class LoginTimes {
public:
    // Merge-writes "logins" = array union of [roundToNearestFive(now)].
    static QCoro::Task<void> addLoginTime();
};

} // namespace dayloom
