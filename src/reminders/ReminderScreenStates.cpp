/*
 * These are the state objects behind three reminder screens. ReminderPromptState keeps a shared
 * routine, a chosen time that starts at now, and a wheel whose picks change only the hour and
 * minute. Its two buttons run a guarded task that sets the routine's start time, writes it through
 * the installed saveRoutine hook and then pops the sheet. SetReminderState reports each wheel
 * pick, or "none", to a callback or else to a QML receiver. NotificationPermissionScreenState asks
 * for permission, records the answer and moves on whatever it was.
 */
#include "ReminderScreenStates.h"

#include "ReminderHooks.h"

#include "core/Analytics.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Singleton.h"
#include "core/Text.h"
#include "model/Providers.h"
#include "platform/NotificationCenter.h"
#include "ui/Navigator.h"

#include <stdexcept>

namespace dayloom {

namespace {

bool is24Hour() { return Singleton::instance().hourFormat.is24Hour(); }

void closeSheet()
{
    if (Navigator *nav = Navigator::current())
        nav->pop();
}

} // namespace

bool ensureNotificationPermission()
{
    NotificationCenter &center = NotificationCenter::instance();
    // The check short-circuits, so permission is requested only when notifications are not already
    // allowed.
    return center.isAllowed() || center.requestPermission();
}

// ---- ReminderPromptState ----

const QString ReminderPromptState::kRouteName = QStringLiteral("Reminder");

ReminderPromptState::ReminderPromptState(QObject *parent)
    : ReminderPromptState(SelectRoutineProvider::current().routine, parent)
{
}

ReminderPromptState::ReminderPromptState(std::shared_ptr<Routine> routine, QObject *parent)
    : QObject(parent), routine_(std::move(routine)), chosen_(Clock::now()),
      wheel_(new TimeWheelState(is24Hour(), chosen_.hour(), chosen_.minute(), this))
{
    // The date part of the chosen time is kept and only the wheel's hour and minute replace it, so
    // a routine chosen today stays on today.
    connect(wheel_, &TimeWheelState::picked, this, [this] {
        const LocalDateTime c = chosen_;
        setChosenTime(LocalDateTime::fromFields(c.year(), c.month(), c.day(), wheel_->hour(), wheel_->minute()));
    });
}

void ReminderPromptState::setRoutineValue(const QVariant &value)
{
    if (!value.canConvert<Routine>())
        return;
    const Routine given = value.value<Routine>();
    // When the given routine has the same id, the shared object is kept, so the start time later
    // written into it is seen by everyone holding the pointer. Listeners are notified in either
    // case.
    if (!routine_ || routine_->id != given.id)
        routine_ = std::make_shared<Routine>(given);
    emit timeChanged();
}

void ReminderPromptState::setChosenTime(const LocalDateTime &time)
{
    chosen_ = time;
    // The wheel is only set when it shows a different time, so a change that came from the wheel
    // itself is not pushed back into it.
    if (wheel_->hour() != time.hour() || wheel_->minute() != time.minute())
        wheel_->setTime(time.hour(), time.minute());
    emit timeChanged();
}

QString ReminderPromptState::rangeText() const
{
    // With no routine the sum stays 0 and both ends of the range are the chosen time. For example,
    // 07:00 with steps of 10 and 20 minutes gives "From 07:00 to 07:30".
    std::int64_t minutes = 0;
    if (routine_)
        for (const RoutineStepPtr &s : *routine_->steps)
            minutes += s->minutes;
    const HourFormat &format = Singleton::instance().hourFormat;
    return tr("From ") + format.format(chosen_) + tr(" to ") + format.format(chosen_.addMinutes(minutes));
}

void ReminderPromptState::setReminder()
{
    // Taps that arrive while a write is still pending are ignored.
    if (!busy_)
        guarded(setReminderTask());
}

void ReminderPromptState::dontRemind()
{
    if (!busy_)
        guarded(dontRemindTask());
}

QCoro::Task<void> ReminderPromptState::setReminderTask()
{
    // The write goes ahead whether or not permission was granted; the answer is only recorded with
    // the analytics event.
    const bool allowed = ensureNotificationPermission();
    ValueMap properties;
    properties.insert(QStringLiteral("notificationsAllowed"), allowed);
    Analytics::capture(QStringLiteral("reminder_prompt_set"), properties);
    co_await save(Timestamp::fromLocal(chosen_));
}

QCoro::Task<void> ReminderPromptState::dontRemindTask()
{
    Analytics::capture(QStringLiteral("reminder_prompt_skipped"));
    co_await save(std::nullopt);
}

QCoro::Task<void> ReminderPromptState::save(std::optional<Timestamp> startTime)
{
    if (!routine_) { // nothing to remind of: the sheet must not hold the user
        closeSheet();
        co_return;
    }
    const auto &write = ReminderHooks::instance().saveRoutine;
    // A missing hook raises here, which guarded logs, so the sheet stays open.
    if (!write)
        throw std::runtime_error("routine writes are not installed");
    // The start time is set on the shared routine before the write, so it stays set even if the
    // write raises.
    routine_->startTime = startTime;
    co_await write(*routine_);
    closeSheet();
}

QCoro::Task<void> ReminderPromptState::guarded(QCoro::Task<void> task)
{
    // If the object is destroyed while the task is suspended, the pointer turns null and busy_ is
    // left untouched.
    QPointer<ReminderPromptState> self(this);
    busy_ = true;
    emit busyChanged();
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        // The sheet stays open: the user can try again.
        Log::print(QStringLiteral("error while saving the reminder: ") + QString::fromUtf8(e.what()));
    }
    if (!self)
        co_return;
    busy_ = false;
    emit busyChanged();
}

// ---- SetReminderState ----

const QString SetReminderState::kRouteName = QStringLiteral("Set Reminder");

// This is the QML constructor: it starts at the current time with no callback, so reports go to
// the receiver.
SetReminderState::SetReminderState(QObject *parent) : SetReminderState(Clock::now(), {}, parent) {}

SetReminderState::SetReminderState(LocalDateTime initialTime, Callback onChanged, QObject *parent)
    : QObject(parent), initial_(initialTime), onChanged_(std::move(onChanged)),
      wheel_(new TimeWheelState(is24Hour(), initialTime.hour(), initialTime.minute(), this))
{
    connect(wheel_, &TimeWheelState::picked, this, [this] {
        // A fixed date is used because only the time of day is reported.
        report(LocalDateTime::fromFields(2022, 1, 1, wheel_->hour(), wheel_->minute()));
    });
}

QCoro::Task<QVariant> SetReminderState::open(LocalDateTime initialTime, Callback onChanged)
{
    Navigator *nav = Navigator::current();
    if (!nav)
        co_return QVariant();
    // The state is created without a parent.
    auto *state = new SetReminderState(initialTime, std::move(onChanged)); // the route owns it
    SheetOptions options;
    options.height = kSheetHeight;
    QVariantMap props;
    props.insert(QStringLiteral("state"), QVariant::fromValue<QObject *>(state));
    // Without a navigator the result is a null QVariant; otherwise it is whatever the sheet
    // returns.
    co_return co_await nav->showSheet(kRouteName, QStringLiteral("SetReminder"), props, options);
}

void SetReminderState::setInitialTime(const QDateTime &time)
{
    // An invalid QDateTime coming from QML is ignored, leaving the previous time and the wheel
    // unchanged.
    if (!time.isValid())
        return;
    initial_ = LocalDateTime::fromQDateTime(time);
    wheel_->setTime(initial_.hour(), initial_.minute());
    emit initialTimeChanged();
}

void SetReminderState::setReceiver(QObject *receiver)
{
    receiver_ = receiver;
    // It shares the notify signal with initialTime, so bindings on both refresh.
    emit initialTimeChanged();
}

void SetReminderState::noReminder() { report(std::nullopt); }

void SetReminderState::report(const std::optional<LocalDateTime> &time)
{
    // A callback takes priority over the receiver. With neither set, nothing is reported. The
    // receiver gets a QDateTime, or a null QVariant for "no reminder".
    if (onChanged_)
        onChanged_(time);
    else if (receiver_)
        QMetaObject::invokeMethod(receiver_, "reminderChanged",
                                  Q_ARG(QVariant, time ? QVariant(time->toQDateTime()) : QVariant()));
}

// ---- NotificationPermissionScreenState ----

NotificationPermissionScreenState::NotificationPermissionScreenState(QObject *parent) : QObject(parent) {}

NotificationPermissionScreenState::NotificationPermissionScreenState(std::function<void()> onNext, QObject *parent)
    : QObject(parent), onNext_(std::move(onNext))
{
}

void NotificationPermissionScreenState::enable()
{
    // If the check raises, allowed stays false; that value is recorded, and the onboarding still
    // moves on.
    bool allowed = false;
    try {
        allowed = ensureNotificationPermission();
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("error while checking notif permission ") + QString::fromUtf8(e.what()));
    }
    // The event carries the final answer, including false after an error.
    Analytics::capture(QStringLiteral("notification_permission"), {{QStringLiteral("permissionGiven"), allowed}});
    if (onNext_)
        onNext_();
    else
        emit next();
}

} // namespace dayloom
