#pragma once

#include "AsyncMutex.h"

#include "core/LocalDateTime.h"
#include "model/Routine.h"
#include "platform/NotificationCenter.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace dayloom {

// Routine reminders, step-timer notifications and streak reminders on top of
// the notification layer. Static operations only.
class NotificationService {
public:
    static constexpr const char *kRoutineChannel = "routine_notifications";
    static constexpr const char *kStreakChannel = "reminder_schedule";
    static constexpr const char *kTimerChannel = "timer_notifications";

    // Step-timer notification ids.
    static constexpr std::int64_t kStepEndId = 1;
    static constexpr std::int64_t kProgressId = 2147483647;
    static constexpr std::chrono::seconds kLockTimeout {5};

    // Registers the three channels and the action handler (start-up).
    static void initialize();

    // ---- routine reminders ----
    // "Monday" → 1 … "Sunday" → 7; any other name raises std::invalid_argument.
    static int weekdayToInt(const QString &weekday);
    // 1 → "Monday" … 7 → "Sunday"; any other number raises std::invalid_argument.
    static QString intToWeekday(int weekday);
    // One more than the largest id, 1 for none.
    static std::int64_t calculateId(const std::vector<std::int64_t> &ids);
    // The routine's notificationId followed by the weekday digit.
    static std::int64_t reminderId(std::int64_t notificationId, int weekday);
    // The reminder id followed by "777777".
    static std::int64_t preReminderId(std::int64_t reminderId);

    static QCoro::Task<void> createWeeklyNotification(Routine routine, bool routineAlarm);
    static QString preReminderText(const Routine &routine);
    static QCoro::Task<void> syncNotifs(std::vector<Routine> routines, bool routineAlarm);
    static QCoro::Task<void> setupOneSignal();

    // ---- step-timer notifications (under the notification lock) ----
    // `onStepEnd` runs in-app when the step's planned time is reached (the run passes
    // its step-end sound).
    static QCoro::Task<bool> createNextStepNotification(int index, bool isPaused, QString routineName,
                                                        StepList steps, bool taskAlarm, std::int64_t seconds,
                                                        std::function<void()> onStepEnd);
    static QCoro::Task<bool> xMinutesOverDue(QString routineName, QString stepName, std::int64_t minutes,
                                             std::int64_t overdue, std::int64_t id, std::int64_t seconds);
    static QCoro::Task<void> pauseTimerNotifications();
    static QCoro::Task<void> cancelProgressNotif();
    static std::optional<Routine> selectRoutine(const ReceivedAction &action, const std::vector<Routine> &routines);
    static std::optional<std::int64_t> getRoutineNotificationID(std::optional<std::int64_t> id);
    static QCoro::Task<void> onActionReceivedMethod(ReceivedAction action);
    // The process-wide lock of the step-timer operations.
    static AsyncMutex &notificationLock();

    // ---- streak reminders ----
    // Merge-writes "logins" = array union of [roundToNearestFive(now)] into the
    // account. Defined in the data library (src/data/LoginTimes.cpp): it writes
    // through Database, and the data library builds on this one, not the other
    // way round, so only code linked with dayloom_data can call it.
    static QCoro::Task<void> addLoginTime();
    static LocalDateTime roundToNearestFive(const LocalDateTime &time);
    static QCoro::Task<void> createReminderSchedule(std::vector<LocalDateTime> checkIns, bool enabled,
                                                    std::vector<LocalDateTime> logins);
    static QCoro::Task<void> scheduleNotification(LocalDateTime time, QString text);
    // Helpers of createReminderSchedule.
    static QString _pickNotificationText(int day, const LocalDateTime &time);
    static std::vector<LocalDateTime> _getRandomTimesWithLoginList(const LocalDateTime &start,
                                                                   const LocalDateTime &end, int count,
                                                                   std::chrono::minutes minGap,
                                                                   std::vector<LocalDateTime> logins);

    // Uniform integers in [0, bound). Tests install a fixed source; an empty
    // function restores the default generator.
    using RandomSource = std::function<std::int64_t(std::int64_t bound)>;
    static void setRandomSource(RandomSource source);
    static std::int64_t randomBelow(std::int64_t bound);
};

namespace Utils {
// Logs every scheduled notification with its schedule.
QCoro::Task<void> logNotifs();
} // namespace Utils

} // namespace dayloom
