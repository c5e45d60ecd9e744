#pragma once

#include "TimeWheelState.h"

#include "core/LocalDateTime.h"
#include "model/Routine.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dayloom {

// Asks whether notifications are allowed and, when not, requests permission.
// Answers whether they are allowed afterwards.
bool ensureNotificationPermission();

// The sheet shown right after a routine was created: a time for it, then
// "SET REMINDER" or "Don't remind me (not recommended)". The routine is the one
// in the selected-routine holder shared with the editor; both buttons write it
// (which schedules or cancels its weekly reminders) and close the sheet. A
// failing write leaves the sheet open.
class ReminderPromptState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString rangeText READ rangeText NOTIFY timeChanged)
    Q_PROPERTY(dayloom::TimeWheelState *wheel READ wheel CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QVariant routine WRITE setRoutineValue READ routineValue NOTIFY timeChanged)
public:
    static const QString kRouteName; // "Reminder"

    // The routine: the holder's unless one is given.
    explicit ReminderPromptState(QObject *parent = nullptr);
    explicit ReminderPromptState(std::shared_ptr<Routine> routine, QObject *parent = nullptr);

    const std::shared_ptr<Routine> &routine() const { return routine_; }
    // A routine handed over by value: the holder's object is kept when it is the
    // same routine, so the editor sees the start time too.
    void setRoutineValue(const QVariant &routine);
    QVariant routineValue() const { return routine_ ? QVariant::fromValue(*routine_) : QVariant(); }
    const LocalDateTime &chosenTime() const { return chosen_; }
    void setChosenTime(const LocalDateTime &time);
    // "From 07:00 to 07:30": the chosen time and the chosen time plus the minutes
    // of all steps, in the app's hour format.
    QString rangeText() const;
    TimeWheelState *wheel() const { return wheel_; }
    bool busy() const { return busy_; }

    Q_INVOKABLE void setReminder();
    Q_INVOKABLE void dontRemind();
    // The same, awaitable; they raise when the write fails.
    QCoro::Task<void> setReminderTask();
    QCoro::Task<void> dontRemindTask();

signals:
    void timeChanged();
    void busyChanged();

private:
    QCoro::Task<void> save(std::optional<Timestamp> startTime);
    QCoro::Task<void> guarded(QCoro::Task<void> task);

    std::shared_ptr<Routine> routine_;
    LocalDateTime chosen_;
    TimeWheelState *wheel_;
    bool busy_ = false;
};

// The time sheet of the routine editor: "No reminder" reports none; every turn
// of the wheel reports 2022-01-01 at the chosen hour and minute (only the time
// of day is carried).
class SetReminderState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QDateTime initialTime READ initialTime WRITE setInitialTime NOTIFY initialTimeChanged)
    Q_PROPERTY(QObject *receiver READ receiver WRITE setReceiver NOTIFY initialTimeChanged)
    Q_PROPERTY(dayloom::TimeWheelState *wheel READ wheel CONSTANT)
public:
    static const QString kRouteName; // "Set Reminder"
    static constexpr int kSheetHeight = 360;
    using Callback = std::function<void(std::optional<LocalDateTime>)>;

    // For QML: initialTime and a receiver whose reminderChanged(value) gets a
    // date or null.
    explicit SetReminderState(QObject *parent = nullptr);
    SetReminderState(LocalDateTime initialTime, Callback onChanged, QObject *parent = nullptr);
    // Shows the sheet (360 high).
    static QCoro::Task<QVariant> open(LocalDateTime initialTime, Callback onChanged);

    QDateTime initialTime() const { return initial_.toQDateTime(); }
    void setInitialTime(const QDateTime &time);
    QObject *receiver() const { return receiver_; }
    void setReceiver(QObject *receiver);
    TimeWheelState *wheel() const { return wheel_; }

    Q_INVOKABLE void noReminder();

signals:
    void initialTimeChanged();

private:
    void report(const std::optional<LocalDateTime> &time);

    LocalDateTime initial_;
    Callback onChanged_;
    QPointer<QObject> receiver_;
    TimeWheelState *wheel_;
};

// The onboarding page that asks for permission to send notifications; the
// onboarding continues whatever the answer.
class NotificationPermissionScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit NotificationPermissionScreenState(QObject *parent = nullptr);
    explicit NotificationPermissionScreenState(std::function<void()> onNext, QObject *parent = nullptr);

    // "ENABLE REMINDERS".
    Q_INVOKABLE void enable();

signals:
    // After "ENABLE REMINDERS", for a page that was given no callback.
    void next();

private:
    std::function<void()> onNext_;
};

} // namespace dayloom
