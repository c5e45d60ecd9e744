#pragma once

#include "LocalDateTime.h"

#include <optional>

namespace dayloom {

// The one source of "now". Tests fix it; production reads the system clock.
class Clock {
public:
    static LocalDateTime now();
    static void setFixed(LocalDateTime t);
    static void advance(std::int64_t micros);
    static void useSystem();
    static bool isFixed();

private:
    static std::optional<LocalDateTime> fixed_;
};

} // namespace dayloom
