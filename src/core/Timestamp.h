#pragma once

#include <compare>
#include <cstdint>

namespace dayloom {

class LocalDateTime;

// The document store's moment: whole seconds since 1970-01-01T00:00:00Z and a
// nanosecond part in [0, 999'999'999].
struct Timestamp {
    std::int64_t seconds = 0;
    std::int32_t nanoseconds = 0;

    static Timestamp fromLocal(const LocalDateTime &t);
    LocalDateTime toLocal() const;
    // Milliseconds since the epoch: seconds * 1000 + nanoseconds / 1'000'000.
    std::int64_t toMillis() const { return seconds * 1000 + nanoseconds / 1'000'000; }

    auto operator<=>(const Timestamp &) const = default;
    bool operator==(const Timestamp &) const = default;
};

} // namespace dayloom
