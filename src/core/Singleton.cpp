/*
 * Holds the process-wide Singleton in a replaceable pointer and formats times of day.
 */
#include "Singleton.h"

#include <memory>

namespace dayloom {

static std::unique_ptr<Singleton> &holder()
{
    static std::unique_ptr<Singleton> s = std::make_unique<Singleton>();
    return s;
}

Singleton &Singleton::instance() { return *holder(); }
// Replacing destroys the old object, so references from earlier instance() calls then dangle.
void Singleton::reset() { holder() = std::make_unique<Singleton>(); }

QString HourFormat::format(int hour, int minute) const
{
    if (is24Hour())
        return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
    // Any pattern other than "Hm" takes this path: 0:05 becomes "12:05 AM" and 13:30 becomes "1:30
    // PM".
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(h12)
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

} // namespace dayloom
