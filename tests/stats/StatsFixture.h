#pragma once

#include "model/Routine.h"

#include "core/LocalDateTime.h"
#include "core/Timestamp.h"
#include "support/TestSupport.h"

#include <QStringList>
#include <initializer_list>

#include <ostream>

namespace dayloom {
inline void PrintTo(const Timestamp &t, std::ostream *os) { *os << t.toLocal().toIso().toStdString(); }
} // namespace dayloom

namespace dayloom::test {

// Europe/Berlin (the fixture's zone): 2024-03-31 02:00 jumps to 03:00 (a 23-hour
// app day 30 March), 2024-10-27 03:00 falls back to 02:00 (a 25-hour app day 26 October).
inline LocalDateTime at(int mo, int d, int h = 12, int mi = 0, int y = 2024)
{
    return LocalDateTime::fromFields(y, mo, d, h, mi);
}
inline LocalDateTime normal(int mo, int d, int y = 2024) { return LocalDateTime::fromFields(y, mo, d, 4); }
inline Timestamp stamp(const LocalDateTime &t) { return Timestamp::fromLocal(t); }

// A routine with the given completions and weekdays ("Monday" ...).
inline Routine routineDoneAt(std::initializer_list<LocalDateTime> completions, QStringList weekdays = {})
{
    Routine r;
    r.id = QStringLiteral("r");
    r.name = QStringLiteral("Morning");
    r.weekdays = std::move(weekdays);
    for (const auto &c : completions)
        r.completions.push_back(stamp(c));
    return r;
}

} // namespace dayloom::test
