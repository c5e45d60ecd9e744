#pragma once

#include "LocalDateTime.h"

#include <QString>

namespace dayloom {

// LocalDateTime::toIso() with always six fraction digits
// ("2024-03-05T07:45:00.000000"; "Z" follows for UTC values).
inline QString toIsoMicros(const LocalDateTime &t)
{
    QString out = t.toIso();
    const bool utc = out.endsWith(QLatin1Char('Z'));
    if (utc)
        out.chop(1);
    const qsizetype dot = out.lastIndexOf(QLatin1Char('.'));
    out = out.left(dot + 1) + out.mid(dot + 1).leftJustified(6, QLatin1Char('0'));
    return utc ? out + QLatin1Char('Z') : out;
}

} // namespace dayloom
