/*
 * Keeps one 24-hour time (hour clamped to 0–23, minute to 0–59) and converts it to and from the
 * indices of the QML wheels. hourIndex and periodIndex map the stored hour onto the wheels.
 * pickHour, pickMinute and pickPeriod rebuild a 24-hour time from a wheel index and pass it to
 * pick. pick calls setTime, which emits timeChanged, and then emits picked only when the time
 * really changed.
 */
#include "TimeWheelState.h"

#include <algorithm>

namespace dayloom {

TimeWheelState::TimeWheelState(bool is24Hour, int hour, int minute, QObject *parent)
    : QObject(parent), is24Hour_(is24Hour), hour_(std::clamp(hour, 0, 23)), minute_(std::clamp(minute, 0, 59))
{
}

void TimeWheelState::setTime(int hour, int minute)
{
    hour_ = std::clamp(hour, 0, 23);
    minute_ = std::clamp(minute, 0, 59);
    // Emitted on every call, even when the clamped time equals the stored one.
    emit timeChanged();
}

QStringList TimeWheelState::hourLabels() const
{
    QStringList out;
    if (is24Hour_) {
        for (int h = 0; h < 24; ++h)
            out << QString::number(h).rightJustified(2, QLatin1Char('0'));
    } else {
        for (int h = 1; h <= 12; ++h)
            out << QString::number(h);
    }
    return out;
}

QStringList TimeWheelState::minuteLabels() const
{
    QStringList out;
    for (int m = 0; m < 60; ++m)
        out << QString::number(m).rightJustified(2, QLatin1Char('0'));
    return out;
}

QStringList TimeWheelState::periodLabels() const { return {QStringLiteral("AM"), QStringLiteral("PM")}; }

int TimeWheelState::hourIndex() const
{
    if (is24Hour_)
        return hour_;
    const int h12 = hour_ % 12 == 0 ? 12 : hour_ % 12; // 12 AM is midnight, 12 PM noon
    return h12 - 1;
}

void TimeWheelState::pickHour(int index)
{
    if (is24Hour_) {
        pick(index, minute_);
        return;
    }
    const int h12 = std::clamp(index, 0, 11) + 1;
    // The 12-hour label goes back to a 24-hour hour using the current period. For example, index
    // 11 is label 12, and 12 % 12 = 0, so it gives 0 (midnight) under AM and 12 (noon) under PM.
    pick(h12 % 12 + (periodIndex() == 1 ? 12 : 0), minute_);
}

void TimeWheelState::pickMinute(int index) { pick(hour_, index); }

void TimeWheelState::pickPeriod(int index)
{
    if (is24Hour_)
        return;
    // Keeps the hour within its half of the day and moves it to the other half. For example, hour
    // 15 with index 0 gives 3, and hour 3 with index 1 gives 15.
    pick(hour_ % 12 + (index == 1 ? 12 : 0), minute_);
}

void TimeWheelState::pick(int hour, int minute)
{
    hour = std::clamp(hour, 0, 23);
    minute = std::clamp(minute, 0, 59);
    // If the clamped result is unchanged, neither timeChanged nor picked is emitted.
    if (hour == hour_ && minute == minute_)
        return;
    setTime(hour, minute);
    emit picked();
}

} // namespace dayloom
