/*
 * Process-wide hook table; reset replaces it with a default-constructed value.
 */
#include "ReminderHooks.h"

namespace dayloom {

ReminderHooks &ReminderHooks::instance()
{
    static ReminderHooks hooks;
    return hooks;
}

void ReminderHooks::reset() { instance() = ReminderHooks {}; }

} // namespace dayloom
