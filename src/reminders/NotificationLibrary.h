#pragma once

#include <QStringList>

namespace dayloom {

// The texts of the streak reminders, each list in its fixed order, looked up
// in the translation table.
class NotificationLibrary {
public:
    static QStringList morningStreakNotifications();
    static QStringList noonStreakNotifications();
    static QStringList afternoonStreakNotifications();
    static QStringList eveningStreakNotifications();
    static QStringList firstDayNoCheckInNotifications1();
    static QStringList firstDayNoCheckInNotifications2();
    static QStringList moreThanOneDayNoCheckInNotifications();
};

} // namespace dayloom
