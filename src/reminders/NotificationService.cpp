/*
 * Schedules the app's local notifications. Routine reminders are weekly calendar notifications:
 * one per chosen weekday, plus an optional pre-reminder fifteen minutes earlier, with ids made
 * from the routine's notificationId by appending digits. syncNotifs clears the routine channel and
 * rebuilds all of them. Step-timer notifications use fixed ids together with the process callback
 * from CallbackScheduler, and the three methods that touch them run one at a time under a shared
 * AsyncMutex. Errors are mostly logged rather than thrown.
 */
#include "NotificationService.h"

#include "CallbackScheduler.h"

#include "core/Log.h"
#include "core/Settings.h"
#include "core/Singleton.h"
#include "core/Text.h"
#include "platform/PushClient.h"

#include <stdexcept>

namespace dayloom {

namespace {

// Index plus one is the weekday number the schedules use: Monday 1 through Sunday 7.
const QStringList &weekdayNames()
{
    static const QStringList names {QStringLiteral("Monday"),   QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
                                    QStringLiteral("Thursday"), QStringLiteral("Friday"),  QStringLiteral("Saturday"),
                                    QStringLiteral("Sunday")};
    return names;
}

QString listText(const QStringList &items) { return Value::fromStringList(items).debugString(); }

// Decimal concatenation parsed back to a 64-bit integer.
std::int64_t concatenated(std::int64_t head, const QString &tail)
{
    bool ok = false;
    // Example: head 12 and tail "3" give 123. A result beyond the int64 range fails toLongLong and
    // throws instead of wrapping.
    const std::int64_t id = (QString::number(head) + tail).toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument("notification id out of range: " + std::to_string(head) + tail.toStdString());
    return id;
}

NotificationChannel channelOf(const char *key, const char *name, const char *description)
{
    NotificationChannel c;
    c.key = QString::fromLatin1(key);
    c.name = tr(name);
    c.description = tr(description);
    c.importance = NotificationImportance::High;
    c.playSound = true;
    c.enableVibration = true;
    c.defaultColor = 0xFF2E76FF; // RGB 46, 118, 255
    return c;
}

NotificationSchedule stepTimerSchedule(std::int64_t seconds)
{
    NotificationSchedule s = NotificationSchedule::interval(seconds, NotificationCenter::localTimeZoneId());
    s.allowWhileIdle = true;
    return s;
}

NotificationContent stepTimerContent(std::int64_t id, const QString &title)
{
    NotificationContent c;
    c.id = id;
    c.channelKey = QString::fromLatin1(NotificationService::kTimerChannel);
    c.title = title;
    c.wakeUpScreen = true;
    c.criticalAlert = true;
    return c;
}

} // namespace

void NotificationService::initialize()
{
    auto &center = NotificationCenter::instance();
    // The three channels share the same settings; only the key, name and description differ.
    center.registerChannel(channelOf(kRoutineChannel, "Routine Notifications", "Routine notifications"));
    center.registerChannel(channelOf(kStreakChannel, "Streak Reminders", "Streak reminders"));
    center.registerChannel(channelOf(kTimerChannel, "Timer Notifications", "Timer notifications"));
    // Each received action goes to onActionReceivedMethod, whose task does nothing.
    center.setActionHandler([](const ReceivedAction &action) { onActionReceivedMethod(action); });
}

// ---- routine reminders ------------------------------------------------------

int NotificationService::weekdayToInt(const QString &weekday)
{
    // Exact, case-sensitive match against the English names; anything else throws.
    const qsizetype index = weekdayNames().indexOf(weekday);
    if (index < 0)
        throw std::invalid_argument("unknown weekday \"" + weekday.toStdString() + "\"");
    return static_cast<int>(index) + 1;
}

QString NotificationService::intToWeekday(int weekday)
{
    if (weekday < 1 || weekday > 7)
        throw std::invalid_argument("no weekday " + std::to_string(weekday));
    return weekdayNames().at(weekday - 1);
}

std::int64_t NotificationService::calculateId(const std::vector<std::int64_t> &ids)
{
    // Starting from zero means an empty or all-negative list gives 1; otherwise the result is one
    // above the largest, so {3, 7} gives 8.
    std::int64_t highest = 0;
    for (const std::int64_t id : ids)
        highest = std::max(highest, id);
    const std::int64_t id = highest + 1;
    Log::print(QString::number(id) + QStringLiteral(" id"));
    return id;
}

std::int64_t NotificationService::reminderId(std::int64_t notificationId, int weekday)
{
    // Routine 12 on Wednesday (3) becomes 123. The weekday is a single digit, and
    // getRoutineNotificationID strips it again.
    return concatenated(notificationId, QString::number(weekday));
}

std::int64_t NotificationService::preReminderId(std::int64_t reminderId)
{
    // Reminder 123 becomes 123777777, so each pre-reminder has its own id to post and cancel.
    return concatenated(reminderId, QStringLiteral("777777"));
}

QString NotificationService::preReminderText(const Routine &routine)
{
    // steps is optional and may be empty; in either case the first step is left out of the text.
    const bool hasStep = routine.steps && !routine.steps->empty();
    const QString firstStep = hasStep ? routine.steps->front()->name : QString();
    // There are four texts: with or without a trigger, each with or without the first step's name.
    if (routine.trigger) {
        if (hasStep)
            return fillPlaceholders(tr("After {}, start with {}."), {*routine.trigger, firstStep});
        return fillPlaceholders(tr("After {}, start with your routine"), {*routine.trigger});
    }
    if (hasStep)
        return fillPlaceholders(tr("Prepare the first step: {}"), {firstStep});
    return tr("Prepare to start your routine");
}

QCoro::Task<void> NotificationService::createWeeklyNotification(Routine routine, bool routineAlarm)
{
    try {
        const bool showPrereminder = Singleton::instance().showPrereminder;
        NotificationCenter &center = NotificationCenter::instance();
        // Without any permission nothing is scheduled and nothing is cancelled.
        const QStringList permissions = center.checkPermissionList();
        if (permissions.isEmpty())
            co_return;
        Log::print(QStringLiteral("permissions == ") + listText(permissions));

        // With no start time, or for a vacation routine, the existing reminder and pre-reminder of
        // each listed weekday are cancelled instead.
        if (!routine.startTime || routine.isVacation) {
            Log::print(QStringLiteral("notificationID == ") + QString::number(routine.notificationId) + QStringLiteral("}"));
            for (const QString &weekday : routine.weekdays) {
                const std::int64_t id = reminderId(routine.notificationId, weekdayToInt(weekday));
                center.cancel(id);
                center.cancel(preReminderId(id));
            }
            Log::print(QStringLiteral("no reminder scheduled"));
            co_return;
        }

        Log::print(QStringLiteral("weekdays == ") + listText(routine.weekdays));
        const LocalDateTime start = routine.startTime->toLocal();
        // Fifteen minutes before on the wall clock: the stored moment's date may be one
        // whose clocks changed, and the reminder repeats at the same wall-clock time.
        const int preMinuteOfDay = (start.hour() * 60 + start.minute() + 24 * 60 - 15) % (24 * 60);
        // Example: 08:30 gives 495, which is 08:15 on the same day. 00:10 gives 1435, which is
        // 23:55, and this flag moves it to the day before.
        const bool startsBeforeQuarterPast = start.hour() == 0 && start.minute() < 15;
        const QString zone = NotificationCenter::localTimeZoneId();
        for (const QString &weekday : routine.weekdays) {
            // An unknown weekday throws to the outer catch, which ends scheduling for the
            // remaining days.
            const int day = weekdayToInt(weekday);
            const std::int64_t id = reminderId(routine.notificationId, day);

            NotificationContent reminder;
            reminder.id = id;
            reminder.channelKey = QString::fromLatin1(kRoutineChannel);
            reminder.title = routine.name;
            // routineAlarm chooses between the alarm and reminder categories for the main reminder
            // only.
            reminder.category = routineAlarm ? NotificationCategory::Alarm : NotificationCategory::Reminder;
            reminder.wakeUpScreen = true;
            reminder.fullScreenIntent = true;
            reminder.actions.push_back({QString::fromLatin1(NotificationCenter::kSnoozeAction), tr("Snooze 10 min")});
            NotificationSchedule weekly = NotificationSchedule::calendar(day, start.hour(), start.minute(), 0, zone, true);
            weekly.allowWhileIdle = true;
            weekly.preciseAlarm = true;
            center.post(reminder, weekly);

            if (!showPrereminder)
                continue;
            // A failed pre-reminder is logged and the loop moves on to the next weekday; the
            // reminder itself is already posted.
            try {
                NotificationContent prereminder;
                prereminder.id = preReminderId(id);
                prereminder.channelKey = QString::fromLatin1(kRoutineChannel);
                prereminder.title = tr("In 15 min ➜ ") + routine.name;
                prereminder.body = preReminderText(routine);
                prereminder.category = NotificationCategory::Reminder;
                prereminder.wakeUpScreen = true;
                // Monday (1) wraps to Sunday (7) when the pre-reminder falls before midnight.
                const int preDay = startsBeforeQuarterPast ? (day == 1 ? 7 : day - 1) : day;
                NotificationSchedule early = NotificationSchedule::calendar(preDay, preMinuteOfDay / 60, preMinuteOfDay % 60, 0,
                                                                          zone, true);
                early.allowWhileIdle = true;
                early.preciseAlarm = true;
                center.post(prereminder, early);
            } catch (const std::exception &) {
                Log::print(QStringLiteral("prereminder error"));
            }
        }
    } catch (const std::exception &) {
        Log::print(QStringLiteral("error scheduling weekly notif"));
    }
}

QCoro::Task<void> NotificationService::syncNotifs(std::vector<Routine> routines, bool routineAlarm)
{
    // The whole routine channel is cleared first, so reminders of deleted routines or dropped
    // weekdays go as well. Each routine is then scheduled in turn, one awaited after the other.
    NotificationCenter::instance().cancelByChannel(QString::fromLatin1(kRoutineChannel));
    for (const Routine &routine : routines) {
        QCoro::Task<void> scheduling = createWeeklyNotification(routine, routineAlarm);
        co_await scheduling;
    }
}

QCoro::Task<void> NotificationService::setupOneSignal()
{
    try {
        // A failed setup is logged and the task finishes normally.
        PushClient::initialize(Settings::value(QStringLiteral("pushServiceAppId")));
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("push service not initialised: ") + QString::fromUtf8(e.what()));
    }
    co_return;
}

// ---- step-timer notifications ---------------------------------------------------

AsyncMutex &NotificationService::notificationLock()
{
    // Created with kLockTimeout on first use and shared by the three step-timer methods, so their
    // cancels and posts do not interleave.
    static AsyncMutex lock(kLockTimeout);
    return lock;
}

QCoro::Task<bool> NotificationService::xMinutesOverDue(QString routineName, QString stepName, std::int64_t minutes,
                                                       std::int64_t overdue, std::int64_t id, std::int64_t seconds)
{
    // Example: a 5-minute step that is 2 minutes overdue, 30 seconds in, gives (5 + 2) * 60 - 30 =
    // 390 seconds. Delays of 5 seconds or less become 6.
    std::int64_t delay = (minutes + overdue) * 60 - seconds;
    if (delay <= 5)
        delay = 6;
    NotificationContent content = stepTimerContent(id, routineName);
    content.body = fillPlaceholders(tr("Don't forget to finish your routine. {} is {} minutes overdue"),
                                    {stepName, QString::number(overdue)});
    content.category = NotificationCategory::Reminder;
    co_return NotificationCenter::instance().post(content, stepTimerSchedule(delay));
}

QCoro::Task<bool> NotificationService::createNextStepNotification(int index, bool isPaused, QString routineName,
                                                                  StepList steps, bool taskAlarm, std::int64_t seconds,
                                                                  std::function<void()> onStepEnd)
{
    AsyncMutex::Acquire acquire = notificationLock().lock();
    // A LockTimeout here is thrown before the try, so it leaves this task for its awaiter. The
    // guard holds the lock until the task ends.
    AsyncMutex::Guard guard = co_await acquire;
    try {
        if (isPaused) {
            // When paused, only the end-of-step callback is cancelled; the notifications are not
            // touched on this path.
            CallbackScheduler::cancelCallback();
            co_return false;
        }
        NotificationCenter &center = NotificationCenter::instance();
        // The timer ids are cleared before rescheduling. An index out of range or a zero-minute
        // step then returns false with nothing new posted.
        for (std::int64_t id = 1; id <= 4; ++id)
            center.cancel(id);
        const auto count = static_cast<std::int64_t>(steps.size());
        if (index < 0 || index >= count) {
            Log::print(QStringLiteral("index > length"));
            co_return false;
        }
        const RoutineStep &step = *steps.at(static_cast<std::size_t>(index));
        const std::int64_t minutes = step.minutes;
        if (minutes == 0)
            co_return false;
        // Pairs of minutes overdue and notification id: 2 minutes uses id 2, 10 uses 3 and 30 uses
        // 4, all within the ids cleared above.
        static constexpr std::pair<std::int64_t, std::int64_t> kOverdue[] {{2, 2}, {10, 3}, {30, 4}};
        for (const auto &entry : kOverdue) {
            QCoro::Task<bool> posting =
                xMinutesOverDue(routineName, step.name, minutes, entry.first, entry.second, seconds);
            co_await posting;
        }
        // Example: a 5-minute step at 290 seconds leaves 10, so the callback and the end
        // notification both come in 10 seconds. At 298 seconds, with 2 left, no callback is set
        // and the notification is posted with 6.
        const std::int64_t left = minutes * 60 - seconds;
        if (left > 3) {
            Log::print(QStringLiteral("scheduled cback"));
            CallbackScheduler::scheduleCallback(std::chrono::seconds(left), onStepEnd);
        }
        const bool last = index == count - 1;
        NotificationContent content = stepTimerContent(
            kStepEndId, last ? fillPlaceholders(tr("You're done with {}!"), {routineName})
                             : tr("Next Step: ") + steps.at(static_cast<std::size_t>(index) + 1)->name);
        // Full screen only for the last step, and only when taskAlarm is on.
        content.fullScreenIntent = last && taskAlarm;
        content.category = taskAlarm ? NotificationCategory::Alarm : NotificationCategory::Reminder;
        co_return center.post(content, stepTimerSchedule(left <= 5 ? 6 : left));
    } catch (const std::exception &e) {
        // An exception after the lock is taken is logged and gives false.
        Log::print(QString::fromUtf8(e.what()));
        co_return false;
    }
}

namespace {

// Cancels one id; a failure is printed and does not stop the caller.
void cancelLogged(std::int64_t id)
{
    try {
        NotificationCenter::instance().cancel(id);
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("Error canceling notification %1: %2").arg(id).arg(QString::fromUtf8(e.what())));
    }
}

} // namespace

QCoro::Task<void> NotificationService::pauseTimerNotifications()
{
    AsyncMutex::Acquire acquire = notificationLock().lock();
    AsyncMutex::Guard guard = co_await acquire;
    try {
        CallbackScheduler::cancelCallback();
        // Each id is cancelled on its own, so one failure does not keep the others from being
        // cancelled.
        for (std::int64_t id = 1; id <= 4; ++id)
            cancelLogged(id);
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("Error in pauseTimerNotifications: ") + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> NotificationService::cancelProgressNotif()
{
    AsyncMutex::Acquire acquire = notificationLock().lock();
    AsyncMutex::Guard guard = co_await acquire;
    try {
        cancelLogged(kProgressId);
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("Error in cancelProgressNotif: ") + QString::fromUtf8(e.what()));
    }
}

std::optional<std::int64_t> NotificationService::getRoutineNotificationID(std::optional<std::int64_t> id)
{
    if (!id)
        return std::nullopt;
    QString digits = QString::number(*id);
    // Drops the weekday digit, so 123 gives 12. A one-digit id leaves nothing to parse and gives
    // nullopt.
    digits.chop(1);
    bool ok = false;
    const std::int64_t routineId = digits.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return routineId;
}

std::optional<Routine> NotificationService::selectRoutine(const ReceivedAction &action,
                                                          const std::vector<Routine> &routines)
{
    Log::print(QStringLiteral("handling tap"));
    // Only routine-channel actions can name a routine; the first routine with the matching
    // notificationId is returned.
    if (action.channelKey != QLatin1String(kRoutineChannel))
        return std::nullopt;
    const std::optional<std::int64_t> notificationId = getRoutineNotificationID(action.id);
    if (!notificationId)
        return std::nullopt;
    for (const Routine &routine : routines)
        if (routine.notificationId == *notificationId)
            return routine;
    return std::nullopt;
}

QCoro::Task<void> NotificationService::onActionReceivedMethod(ReceivedAction)
{
    // A tap only brings Dayloom to the front; a tap that launched it is handled
    // by the launch decision.
    co_return;
}

// ---- diagnostics ------------------------------------------------------------

QCoro::Task<void> Utils::logNotifs()
{
    QString out = QStringLiteral("notifs == ");
    for (const ScheduledNotification &n : NotificationCenter::instance().listScheduled()) {
        // A missing title or body prints as null, and each entry ends with a blank line.
        out += n.content.title.value_or(QStringLiteral("null")) + QStringLiteral(" - ")
            + n.content.body.value_or(QStringLiteral("null")) + QStringLiteral(" - ")
            + Value(n.schedule.toMap()).debugString() + QStringLiteral("\n\n");
    }
    Log::print(out);
    co_return;
}

} // namespace dayloom
