#pragma once

#include "core/LocalDateTime.h"
#include "core/Value.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace dayloom {

namespace sql {
class Connection;
}
class WallClockTimer;

// A failure of the notification layer: an unknown channel or time zone, a
// schedule the layer cannot compute, or the schedule file refusing a write.
class NotificationError : public std::runtime_error {
public:
    explicit NotificationError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

enum class NotificationImportance { Min, Low, Default, High, Max };
enum class NotificationCategory { Reminder, Alarm };

struct NotificationChannel {
    QString key;
    QString name;
    QString description;
    NotificationImportance importance = NotificationImportance::Default;
    bool playSound = true;
    bool enableVibration = true;
    quint32 defaultColor = 0xFF2E76FF; // ARGB
};

// A button a shown notification offers besides the tap on it.
struct NotificationAction {
    QString key;
    QString label;
};

struct NotificationContent {
    std::int64_t id = 0;
    QString channelKey;
    std::optional<QString> title;
    std::optional<QString> body;
    ValueMap payload;
    NotificationCategory category = NotificationCategory::Reminder;
    bool wakeUpScreen = false;
    bool fullScreenIntent = false;
    bool criticalAlert = false;
    // Buttons next to the tap; NotificationCenter::kSnoozeAction is handled by
    // the center itself.
    std::vector<NotificationAction> actions;
};

// When a notification falls due.
//  - Calendar: the given weekday (ISO, 1 = Monday; absent: every day) at
//    hour:minute:second in the named zone, once or repeating.
//  - OneShot: once at a moment (built from local calendar fields by the caller).
//  - Interval: `intervalSeconds` after it was posted, once or repeating.
struct NotificationSchedule {
    enum class Kind { Calendar, OneShot, Interval };
    Kind kind = Kind::Calendar;
    std::optional<int> weekday;
    int hour = 0;
    int minute = 0;
    int second = 0;
    QString timeZone;
    LocalDateTime at;
    std::int64_t intervalSeconds = 0;
    bool repeats = false;
    bool allowWhileIdle = false;
    bool preciseAlarm = false;

    static NotificationSchedule calendar(std::optional<int> weekday, int hour, int minute, int second,
                                         QString timeZone, bool repeats);
    static NotificationSchedule oneShot(LocalDateTime at);
    static NotificationSchedule interval(std::int64_t seconds, QString timeZone, bool repeats = false);

    // The schedule as a map for diagnostics; an interval schedule names its
    // length in whole seconds under "interval".
    ValueMap toMap() const;
};

struct ScheduledNotification {
    NotificationContent content;
    NotificationSchedule schedule;
    LocalDateTime nextFire;
    LocalDateTime postedAt;
};

// What a tap on a notification reports.
struct ReceivedAction {
    std::int64_t id = 0;
    QString channelKey;
    std::optional<QString> title;
    std::optional<QString> body;
    ValueMap payload;
    QString buttonKeyPressed;

    // As one line of JSON, for handing a tap to another process; decode()
    // answers nullopt for text that is not such a line.
    QByteArray encode() const;
    static std::optional<ReceivedAction> decode(const QByteArray &text);
};

// Puts due notifications in front of the user. Implementations report taps
// through activated().
class NotificationPresenter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void show(const NotificationContent &content, const NotificationChannel &channel) = 0;
    virtual void close(std::int64_t id) = 0;

signals:
    void activated(const dayloom::ReceivedAction &action);
};

// Writes shown notifications to the log (no notification service on the session bus).
class LogNotificationPresenter : public NotificationPresenter {
    Q_OBJECT
public:
    using NotificationPresenter::NotificationPresenter;
    void show(const NotificationContent &content, const NotificationChannel &channel) override;
    void close(std::int64_t id) override;
};

// The local notification service: channels, permission, a schedule kept in an
// SQLite file, and one wall-clock timer aimed at the earliest due notification
// (re-aimed when the clock is set; nothing wakes in between). Every due
// notification is handed to the presenter while the process runs; a repeating
// one is then scheduled for its next time. Notifications that fell due while
// the process was not running are not shown late: a repeating one moves on to
// its next time, a single one is dropped.
class NotificationCenter : public QObject {
    Q_OBJECT
public:
    static constexpr int kSchemaVersion = 1;
    // Notifications due at most this long ago when the schedule is opened are
    // still shown.
    static constexpr std::int64_t kLateGraceMicros = 60 * kMicrosPerSecond;
    // The button that brings a shown notification back once, kSnoozeSeconds
    // later. Its copy is kept in the schedule (so it survives a restart) under
    // the negated id and apart from its channel's own notifications, which a
    // channel-wide cancel removes; cancelling the original id removes it too.
    // A tap on the copy reports the original id.
    static constexpr const char *kSnoozeAction = "snooze";
    static constexpr std::int64_t kSnoozeSeconds = 10 * 60;
    static std::int64_t snoozedId(std::int64_t id) { return id < 0 ? id : -id; }

    // Opens (creating or migrating) the schedule file. A file that cannot be
    // read is reported once, moved aside (every such file is kept, numbered)
    // and replaced by an empty schedule.
    explicit NotificationCenter(const QString &path, std::unique_ptr<NotificationPresenter> presenter = nullptr);
    ~NotificationCenter() override;

    // The process-wide center ("notifications.sqlite" in the data folder).
    static NotificationCenter &instance();
    static void closeInstance();

    // The presenter in use; without one set, the freedesktop service on the
    // session bus when it is offered there, else the log.
    NotificationPresenter &presenter();
    void setPresenter(std::unique_ptr<NotificationPresenter> presenter);
    static std::unique_ptr<NotificationPresenter> makeDefaultPresenter();

    // Channels: registered at start, kept for the process.
    void registerChannel(const NotificationChannel &channel);
    const NotificationChannel *channel(const QString &key) const;

    // Permission: setting "notificationPermission" ("granted" or "denied").
    bool isAllowed() const;
    // The granted default permissions (alert, sound, badge, vibration, light),
    // empty when denied.
    QStringList checkPermissionList() const;
    // The desktop asks nobody: answers the current state.
    bool requestPermission();

    // Schedules a notification; an existing id is replaced. Answers false
    // without doing anything when permission is denied. Raises NotificationError
    // for an unregistered channel, an unknown zone or an impossible schedule.
    bool post(const NotificationContent &content, const NotificationSchedule &schedule);

    // Scheduled and shown.
    void cancel(std::int64_t id);
    void cancelByChannel(const QString &channelKey);
    void cancelAll();
    // Scheduled only.
    void cancelSchedule(std::int64_t id);
    void cancelSchedulesByChannel(const QString &channelKey);

    std::vector<ScheduledNotification> listScheduled();
    std::optional<ScheduledNotification> find(std::int64_t id);
    // The earliest pending fire time (an indexed lookup).
    std::optional<LocalDateTime> nextFireTime();

    // Shows everything due at Clock::now(), reschedules repeating notifications
    // and re-arms the timer. The timer calls it; tests call it after moving the
    // clock. Answers how many notifications were shown.
    int deliverDue();

    // Schedules the snoozed copy of `content`, kSnoozeSeconds from now; answers
    // false when permission is denied.
    bool snooze(const NotificationContent &content);

    // The action that launched the app, handed out once.
    void setLaunchAction(const ReceivedAction &action);
    std::optional<ReceivedAction> takeLaunchAction();
    // The one handler of taps while the app runs.
    void setActionHandler(std::function<void(const ReceivedAction &)> handler);

    // The next fire time of a schedule strictly after `after`; nullopt when a
    // single schedule has no time after it.
    static std::optional<LocalDateTime> nextFireAfter(const NotificationSchedule &schedule,
                                                      const LocalDateTime &after,
                                                      const LocalDateTime &postedAt);
    // The device's zone identifier (IANA).
    static QString localTimeZoneId();

    const QString &path() const { return path_; }
    // How long the timer sleeps now, in ms; nullopt when nothing is scheduled.
    std::optional<std::int64_t> timerRemainingMs() const;

signals:
    // A shown notification was tapped (after the action handler ran).
    void tapped(const dayloom::ReceivedAction &action);

private:
    void open();
    void openFresh();
    void exec(const char *sql);
    void skipMissed();
    // The notifications `where` selects, each moved on to its next time or
    // removed, in one transaction.
    std::vector<ScheduledNotification> takeDue(const char *where, std::int64_t bound, const LocalDateTime &now);
    void armTimer();
    void onActivated(const ReceivedAction &action);
    std::vector<ScheduledNotification> select(const char *sql, std::int64_t bound);
    void closeShown(const std::vector<std::int64_t> &ids);
    void store(const NotificationContent &content, const NotificationSchedule &schedule, const QString &channelColumn);

    QString path_;
    std::unique_ptr<sql::Connection> db_;
    std::unique_ptr<NotificationPresenter> presenter_;
    std::map<QString, NotificationChannel> channels_;
    std::map<std::int64_t, NotificationContent> shown_;
    std::optional<ReceivedAction> launchAction_;
    std::function<void(const ReceivedAction &)> actionHandler_;
    WallClockTimer *timer_ = nullptr;
};

} // namespace dayloom
