/*
 * Answers the current time from the system clock in microseconds, or from a fixed value that tests
 * set. advance moves only a fixed clock, and useSystem returns to the system clock.
 */
#include "Clock.h"

#include <chrono>

namespace dayloom {

std::optional<LocalDateTime> Clock::fixed_;

LocalDateTime Clock::now()
{
    if (fixed_)
        return *fixed_;
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return LocalDateTime::fromMicros(us);
}

// The fixed value is kept in its local form.
void Clock::setFixed(LocalDateTime t) { fixed_ = t.toLocal(); }

void Clock::advance(std::int64_t micros)
{
    if (fixed_)
        fixed_ = fixed_->addMicros(micros);
}

void Clock::useSystem() { fixed_.reset(); }
bool Clock::isFixed() { return fixed_.has_value(); }

} // namespace dayloom
