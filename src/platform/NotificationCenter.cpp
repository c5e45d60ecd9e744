/*
 * Keeps scheduled notifications in an SQLite table and shows them when they fall due, through a
 * replaceable presenter. Each row holds the content and schedule as JSON, plus the next fire time
 * and the posting time in microseconds. post and snooze write rows through store, and every change
 * re-arms one wall-clock timer to the earliest next_fire. When the timer fires, takeDue selects
 * the due rows and, in one transaction, moves each to its next fire time or deletes it. deliverDue
 * then shows those rows and records them in shown_, which cancel and onActivated consult.
 */
#include "NotificationCenter.h"

#include "DBusNotificationPresenter.h"
#include "SqliteFile.h"
#include "WallClockTimer.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "core/ValueJson.h"

#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <sqlite3.h>

namespace dayloom {

namespace {

std::unique_ptr<NotificationCenter> &globalCenter()
{
    // Created by instance() on first use and destroyed by closeInstance(); the next instance()
    // call opens the file again.
    static std::unique_ptr<NotificationCenter> center;
    return center;
}

// Each step brings the file from version i to i + 1.
const char *const kMigrations[] = {
    "CREATE TABLE scheduled ("
    "  id INTEGER PRIMARY KEY,"
    "  channel TEXT NOT NULL,"
    "  next_fire INTEGER NOT NULL,"
    "  posted_at INTEGER NOT NULL,"
    "  content TEXT NOT NULL,"
    "  schedule TEXT NOT NULL);"
    "CREATE INDEX scheduled_by_next_fire ON scheduled (next_fire);"
    "CREATE INDEX scheduled_by_channel ON scheduled (channel);",
};

// The trailing space lets select append its WHERE clause; columns 0 to 4 match the reads in
// select.
constexpr const char *kColumns = "SELECT id, content, schedule, next_fire, posted_at FROM scheduled ";

// A prepared statement, finalised when it goes out of scope.
class Query {
public:
    Query(sqlite3 *db, const char *sql) : db_(db)
    {
        // A length of -1 makes SQLite read the SQL up to its terminating NUL.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            fail();
    }
    ~Query() { sqlite3_finalize(stmt_); }
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    Query &bind(int index, std::int64_t v)
    {
        sqlite3_bind_int64(stmt_, index, v);
        return *this;
    }
    Query &bind(int index, const QByteArray &utf8)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so temporaries such as the result of
        // encodeContent may be passed.
        sqlite3_bind_text(stmt_, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // True while rows come; raises at an error.
    bool step()
    {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail();
        return false;
    }
    void run()
    {
        // For statements without result rows one step reaches SQLITE_DONE; the reset lets the same
        // statement run again.
        step();
        sqlite3_reset(stmt_);
    }
    std::int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
    QByteArray text(int col) const
    {
        // Copies exactly sqlite3_column_bytes bytes rather than stopping at the first NUL.
        return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt_, col)),
                          sqlite3_column_bytes(stmt_, col));
    }

private:
    [[noreturn]] void fail() const
    {
        // Reports SQLite's message for the last failed call on this connection.
        throw NotificationError(QStringLiteral("notification schedule: ") + QString::fromUtf8(sqlite3_errmsg(db_)));
    }
    sqlite3 *db_;
    sqlite3_stmt *stmt_ = nullptr;
};

const char *categoryName(NotificationCategory c)
{
    // Any value other than Alarm is stored as "reminder".
    return c == NotificationCategory::Alarm ? "alarm" : "reminder";
}

const char *kindName(NotificationSchedule::Kind k)
{
    switch (k) {
    case NotificationSchedule::Kind::Calendar: return "calendar";
    case NotificationSchedule::Kind::OneShot: return "oneShot";
    case NotificationSchedule::Kind::Interval: return "interval";
    }
    return "";
}

OrderedJson optionalText(const std::optional<QString> &t)
{
    // An absent title or body is stored as JSON null, which readOptionalText turns back into
    // nullopt.
    return t ? OrderedJson(t->toStdString()) : OrderedJson(nullptr);
}

QString readText(const OrderedJson &j) { return fromUtf8Exact(j.get<std::string>()); }

std::optional<QString> readOptionalText(const OrderedJson &j)
{
    if (j.is_null())
        return std::nullopt;
    return readText(j);
}

QByteArray encodeContent(const NotificationContent &c)
{
    OrderedJson j = {
        {"id", c.id},
        {"channelKey", c.channelKey.toStdString()},
        {"title", optionalText(c.title)},
        {"body", optionalText(c.body)},
        {"payload", toTaggedJson(Value(c.payload))},
        {"category", categoryName(c.category)},
        {"wakeUpScreen", c.wakeUpScreen},
        {"fullScreenIntent", c.fullScreenIntent},
        {"criticalAlert", c.criticalAlert},
    };
    // The key is left out when there are no actions; decodeContent reads its absence as an empty
    // list.
    if (!c.actions.empty()) {
        OrderedJson actions = OrderedJson::array();
        for (const NotificationAction &a : c.actions)
            actions.push_back({{"key", a.key.toStdString()}, {"label", a.label.toStdString()}});
        j["actions"] = std::move(actions);
    }
    return QByteArray::fromStdString(j.dump());
}

// The fields a stored notification and a received action share.
template<class T>
void readShared(const OrderedJson &j, T &out)
{
    out.id = j.at("id").get<std::int64_t>();
    out.channelKey = readText(j.at("channelKey"));
    out.title = readOptionalText(j.at("title"));
    out.body = readOptionalText(j.at("body"));
    // Shared by decodeContent and ReceivedAction::decode; a payload that does not decode to a map
    // leaves out.payload as it was.
    const Value payload = fromTaggedJson(j.at("payload"));
    if (payload.isMap())
        out.payload = payload.toMap();
}

NotificationContent decodeContent(const QByteArray &text)
{
    const OrderedJson j = OrderedJson::parse(text.toStdString());
    NotificationContent c;
    readShared(j, c);
    // Only the exact text "alarm" gives Alarm; any other text reads as Reminder.
    c.category = j.at("category").get<std::string>() == "alarm" ? NotificationCategory::Alarm
                                                               : NotificationCategory::Reminder;
    c.wakeUpScreen = j.at("wakeUpScreen").get<bool>();
    c.fullScreenIntent = j.at("fullScreenIntent").get<bool>();
    c.criticalAlert = j.at("criticalAlert").get<bool>();
    if (const auto actions = j.find("actions"); actions != j.end()) {
        for (const OrderedJson &a : *actions)
            c.actions.push_back({readText(a.at("key")), readText(a.at("label"))});
    }
    return c;
}

} // namespace

QByteArray ReceivedAction::encode() const
{
    OrderedJson j = {
        {"id", id},
        {"channelKey", channelKey.toStdString()},
        {"title", optionalText(title)},
        {"body", optionalText(body)},
        {"payload", toTaggedJson(Value(payload))},
        {"buttonKeyPressed", buttonKeyPressed.toStdString()},
    };
    return QByteArray::fromStdString(j.dump());
}

std::optional<ReceivedAction> ReceivedAction::decode(const QByteArray &text)
{
    // Any exception thrown while parsing or reading a field answers nullopt instead of
    // propagating.
    try {
        const OrderedJson j = OrderedJson::parse(text.toStdString());
        ReceivedAction a;
        readShared(j, a);
        a.buttonKeyPressed = readText(j.at("buttonKeyPressed"));
        return a;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

namespace {

QByteArray encodeSchedule(const NotificationSchedule &s)
{
    OrderedJson j = {
        {"kind", kindName(s.kind)},
        {"weekday", s.weekday ? OrderedJson(*s.weekday) : OrderedJson(nullptr)},
        {"hour", s.hour},
        {"minute", s.minute},
        {"second", s.second},
        {"timeZone", s.timeZone.toStdString()},
        {"at", s.at.micros()},
        {"interval", s.intervalSeconds},
        {"repeats", s.repeats},
        {"allowWhileIdle", s.allowWhileIdle},
        {"preciseAlarm", s.preciseAlarm},
    };
    return QByteArray::fromStdString(j.dump());
}

NotificationSchedule decodeSchedule(const QByteArray &text)
{
    const OrderedJson j = OrderedJson::parse(text.toStdString());
    NotificationSchedule s;
    // An unknown kind throws here; select catches the exception and drops the row.
    const std::string kind = j.at("kind").get<std::string>();
    if (kind == "calendar")
        s.kind = NotificationSchedule::Kind::Calendar;
    else if (kind == "oneShot")
        s.kind = NotificationSchedule::Kind::OneShot;
    else if (kind == "interval")
        s.kind = NotificationSchedule::Kind::Interval;
    else
        throw NotificationError(QStringLiteral("unknown schedule kind ") + QString::fromStdString(kind));
    if (!j.at("weekday").is_null())
        s.weekday = j.at("weekday").get<int>();
    s.hour = j.at("hour").get<int>();
    s.minute = j.at("minute").get<int>();
    s.second = j.at("second").get<int>();
    s.timeZone = readText(j.at("timeZone"));
    // "at" is written for every kind, so it is read back for every kind too.
    s.at = LocalDateTime::fromMicros(j.at("at").get<std::int64_t>());
    s.intervalSeconds = j.at("interval").get<std::int64_t>();
    s.repeats = j.at("repeats").get<bool>();
    s.allowWhileIdle = j.at("allowWhileIdle").get<bool>();
    s.preciseAlarm = j.at("preciseAlarm").get<bool>();
    return s;
}

} // namespace

// ---- presenters -------------------------------------------------------------

void LogNotificationPresenter::show(const NotificationContent &content, const NotificationChannel &channel)
{
    Log::print(QStringLiteral("notification %1 on %2: %3 - %4")
                   .arg(content.id)
                   .arg(channel.key, content.title.value_or(QString()), content.body.value_or(QString())));
}

// Nothing is on screen to take away, because show only logs.
void LogNotificationPresenter::close(std::int64_t) {}

std::unique_ptr<NotificationPresenter> NotificationCenter::makeDefaultPresenter()
{
    return DesktopNotificationPresenter::forSession();
}

// ---- the center ---------------------------------------------------------------

NotificationCenter::NotificationCenter(const QString &path, std::unique_ptr<NotificationPresenter> presenter)
    : path_(path), timer_(new WallClockTimer(this))
{
    connect(timer_, &WallClockTimer::timeout, this, [this] { deliverDue(); });
    // A clock set forwards may have made notifications due; backwards, the wait grows.
    connect(timer_, &WallClockTimer::clockChanged, this, [this] { deliverDue(); });
    // Without a presenter here, presenter() creates the default one the first time a notification
    // is shown.
    if (presenter)
        setPresenter(std::move(presenter));
    // The order matters: the database must be open before skipMissed moves stale rows on and
    // before armTimer reads the earliest remaining row.
    open();
    skipMissed();
    armTimer();
}

// Closes the connection in the body, before the other members are destroyed.
NotificationCenter::~NotificationCenter() { db_.reset(); }

NotificationCenter &NotificationCenter::instance()
{
    auto &center = globalCenter();
    if (!center)
        center = std::make_unique<NotificationCenter>(Paths::dataFile(QStringLiteral("notifications.sqlite")));
    return *center;
}

void NotificationCenter::closeInstance() { globalCenter().reset(); }

NotificationPresenter &NotificationCenter::presenter()
{
    if (!presenter_)
        setPresenter(makeDefaultPresenter());
    return *presenter_;
}

void NotificationCenter::setPresenter(std::unique_ptr<NotificationPresenter> presenter)
{
    presenter_ = std::move(presenter);
    // Each presenter's activated signal is connected to onActivated; the presenter being replaced
    // is destroyed by the assignment above.
    connect(presenter_.get(), &NotificationPresenter::activated, this, &NotificationCenter::onActivated);
}

void NotificationCenter::open()
{
    try {
        openFresh();
    } catch (const NotificationError &e) {
        Log::print(QStringLiteral("notification schedule unreadable, starting with an empty one: ") + e.message());
        db_.reset();
        // Every file set aside is kept: the first as .unreadable, later ones numbered.
        QString aside = path_ + QStringLiteral(".unreadable");
        // Example: if .unreadable and .unreadable.2 both exist, n reaches 3 and the file goes to
        // .unreadable.3. A leftover -wal file under a name also counts as taken.
        for (int n = 2; QFile::exists(aside) || QFile::exists(aside + QStringLiteral("-wal")); ++n)
            aside = path_ + QStringLiteral(".unreadable.%1").arg(n);
        QFile::rename(path_, aside);
        QFile::rename(path_ + QStringLiteral("-wal"), aside + QStringLiteral("-wal"));
        // The shared-memory index holds only rebuilt state, so it is deleted rather than kept.
        QFile::remove(path_ + QStringLiteral("-shm"));
        try {
            openFresh();
        } catch (const NotificationError &again) {
            // The folder refuses a new file too: keep this run's schedule in memory.
            Log::print(QStringLiteral("notification schedule kept in memory: ") + again.message());
            db_.reset();
            // SQLite's ":memory:" name gives a database that lasts until the connection closes.
            path_ = QStringLiteral(":memory:");
            openFresh();
        }
    }
}

void NotificationCenter::openFresh()
{
    // One migration per schema version; adding a version without its migration fails to compile.
    static_assert(std::size(kMigrations) == kSchemaVersion);
    const std::vector<const char *> migrations(std::begin(kMigrations), std::end(kMigrations));
    try {
        // Commits survive the process being killed; a power cut may lose the last few.
        db_ = std::make_unique<sql::Connection>(path_, migrations, sql::Connection::Sync::Normal);
    } catch (const sql::SqlError &e) {
        // Each error kind gets its own message; Exec and Other fall through to the generic message
        // below.
        switch (e.kind()) {
        case sql::SqlError::Kind::Open:
            throw NotificationError(QStringLiteral("notification schedule opening %1: %2").arg(path_, e.detail()));
        case sql::SqlError::Kind::NewerSchema:
            throw NotificationError(QStringLiteral("schema version %1 is newer than %2").arg(e.version()).arg(e.known()));
        case sql::SqlError::Kind::Prepare:
        case sql::SqlError::Kind::Step:
        case sql::SqlError::Kind::Read:
            throw NotificationError(QStringLiteral("notification schedule: ") + e.detail());
        case sql::SqlError::Kind::Exec:
        case sql::SqlError::Kind::Other:
            break;
        }
        throw NotificationError(QStringLiteral("notification schedule: %1").arg(e.message()));
    }
}

void NotificationCenter::exec(const char *sql)
{
    try {
        db_->exec(sql);
    } catch (const sql::SqlError &e) {
        throw NotificationError(QStringLiteral("notification schedule: %1").arg(e.message()));
    }
}

void NotificationCenter::registerChannel(const NotificationChannel &channel) { channels_[channel.key] = channel; }

const NotificationChannel *NotificationCenter::channel(const QString &key) const
{
    const auto it = channels_.find(key);
    return it == channels_.end() ? nullptr : &it->second;
}

bool NotificationCenter::isAllowed() const
{
    // Only "denied", after trimming and lower-casing, refuses; any other text, including an empty
    // one, allows.
    return Settings::value(QStringLiteral("notificationPermission")).trimmed().toLower() != QLatin1String("denied");
}

QStringList NotificationCenter::checkPermissionList() const
{
    if (!isAllowed())
        return {};
    return {QStringLiteral("Alert"), QStringLiteral("Sound"), QStringLiteral("Badge"), QStringLiteral("Vibration"),
            QStringLiteral("Light")};
}

// Asks nothing; it only reports the current setting.
bool NotificationCenter::requestPermission() { return isAllowed(); }

bool NotificationCenter::post(const NotificationContent &content, const NotificationSchedule &schedule)
{
    if (!isAllowed())
        return false;
    if (!channel(content.channelKey))
        throw NotificationError(QStringLiteral("channel \"%1\" is not registered").arg(content.channelKey));
    if (schedule.kind == NotificationSchedule::Kind::Interval && schedule.intervalSeconds < 0)
        throw NotificationError(QStringLiteral("negative interval %1").arg(schedule.intervalSeconds));
    const LocalDateTime now = Clock::now();
    // No future fire time means the schedule can never fire, so any earlier row with this id, and
    // its snoozed copy, is removed instead.
    const std::optional<LocalDateTime> next = nextFireAfter(schedule, now, now);
    if (!next) {
        cancelSchedule(content.id);
        return false;
    }
    store(content, schedule, content.channelKey);
    return true;
}

void NotificationCenter::store(const NotificationContent &content, const NotificationSchedule &schedule,
                               const QString &channelColumn)
{
    // The fire time is worked out again here because snooze reaches store without passing through
    // post; a schedule that cannot fire stores nothing.
    const LocalDateTime now = Clock::now();
    const std::optional<LocalDateTime> next = nextFireAfter(schedule, now, now);
    if (!next)
        return;
    // INSERT OR REPLACE on the id primary key makes re-posting an id overwrite its row instead of
    // adding a second one.
    Query q(db_->handle(),
            "INSERT OR REPLACE INTO scheduled (id, channel, next_fire, posted_at, content, schedule) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    q.bind(1, content.id)
        .bind(2, channelColumn.toUtf8())
        .bind(3, next->micros())
        .bind(4, now.micros())
        .bind(5, encodeContent(content))
        .bind(6, encodeSchedule(schedule));
    q.run();
    armTimer();
}

bool NotificationCenter::snooze(const NotificationContent &content)
{
    if (!isAllowed())
        return false;
    NotificationContent copy = content;
    // The copy gets its own id from snoozedId, so it sits in its own row beside the original.
    copy.id = snoozedId(content.id);
    const LocalDateTime at = Clock::now().addSeconds(kSnoozeSeconds);
    // Kept apart from the channel's own rows: re-planning a channel leaves it.
    store(copy, NotificationSchedule::oneShot(at), content.channelKey + QStringLiteral("#snoozed"));
    Log::print(QStringLiteral("notification %1 snoozed for %2 minutes").arg(content.id).arg(kSnoozeSeconds / 60));
    return true;
}

void NotificationCenter::closeShown(const std::vector<std::int64_t> &ids)
{
    for (const std::int64_t id : ids) {
        // erase answers 1 only for an id that was shown, so ids never shown are not closed;
        // presenter_ is checked directly so that closing never creates a presenter.
        if (shown_.erase(id) && presenter_)
            presenter_->close(id);
    }
}

void NotificationCenter::cancelSchedule(std::int64_t id)
{
    // The snoozed copy goes with its original.
    Query(db_->handle(), "DELETE FROM scheduled WHERE id = ?1 OR id = ?2").bind(1, id).bind(2, snoozedId(id)).run();
    armTimer();
}

void NotificationCenter::cancel(std::int64_t id)
{
    cancelSchedule(id);
    // Closes both the original and its snoozed copy if either is on screen.
    closeShown({id, snoozedId(id)});
}

void NotificationCenter::cancelSchedulesByChannel(const QString &channelKey)
{
    // Matches the channel column exactly, so snoozed rows stored under key#snoozed stay.
    Query(db_->handle(), "DELETE FROM scheduled WHERE channel = ?1").bind(1, channelKey.toUtf8()).run();
    armTimer();
}

void NotificationCenter::cancelByChannel(const QString &channelKey)
{
    cancelSchedulesByChannel(channelKey);
    std::vector<std::int64_t> ids;
    for (const auto &[id, content] : shown_)
        if (content.channelKey == channelKey && id > 0)
            ids.push_back(id);
    closeShown(ids);
}

void NotificationCenter::cancelAll()
{
    // Empties the table; armTimer then finds no row and stops the timer.
    exec("DELETE FROM scheduled");
    armTimer();
    std::vector<std::int64_t> ids;
    for (const auto &entry : shown_)
        ids.push_back(entry.first);
    closeShown(ids);
}

std::vector<ScheduledNotification> NotificationCenter::select(const char *where, std::int64_t bound)
{
    const QByteArray sql = QByteArray(kColumns) + where;
    std::vector<ScheduledNotification> out;
    std::vector<std::int64_t> unreadable;
    {
        // The reading statement lives in this block and is finalised before the unreadable rows
        // are deleted below.
        Query q(db_->handle(), sql.constData());
        q.bind(1, bound);
        while (q.step()) {
            try {
                ScheduledNotification n {decodeContent(q.text(1)), decodeSchedule(q.text(2)),
                                         LocalDateTime::fromMicros(q.integer(3)),
                                         LocalDateTime::fromMicros(q.integer(4))};
                out.push_back(std::move(n));
            } catch (const std::exception &e) {
                Log::print(QStringLiteral("dropping unreadable notification %1: %2").arg(q.integer(0)).arg(QString::fromUtf8(e.what())));
                unreadable.push_back(q.integer(0));
            }
        }
    }
    for (const std::int64_t id : unreadable)
        Query(db_->handle(), "DELETE FROM scheduled WHERE id = ?1").bind(1, id).run();
    return out;
}

std::vector<ScheduledNotification> NotificationCenter::listScheduled()
{
    // ?1 = ?1 is always true; it gives select's bind(1, …) a parameter to fill.
    return select("WHERE ?1 = ?1 ORDER BY next_fire, id", 0);
}

std::optional<ScheduledNotification> NotificationCenter::find(std::int64_t id)
{
    auto rows = select("WHERE id = ?1", id);
    if (rows.empty())
        return std::nullopt;
    // The id is the primary key, so there is at most one row.
    return std::move(rows.front());
}

std::optional<LocalDateTime> NotificationCenter::nextFireTime()
{
    // No row means nothing is scheduled, and armTimer then stops the timer.
    Query q(db_->handle(), "SELECT next_fire FROM scheduled ORDER BY next_fire LIMIT 1");
    if (!q.step())
        return std::nullopt;
    return LocalDateTime::fromMicros(q.integer(0));
}

std::vector<ScheduledNotification> NotificationCenter::takeDue(const char *where, std::int64_t bound,
                                                              const LocalDateTime &now)
{
    // Selected and moved on under one write lock: another process on the same
    // schedule finds them already moved on and does not show them again.
    std::vector<ScheduledNotification> due;
    try {
        db_->transaction([&] {
            due = select(where, bound);
            for (const auto &n : due) {
                std::optional<LocalDateTime> next;
                // A one-off row is deleted. A repeating row moves to its first fire after now,
                // computed with its posting time, or is deleted when there is none.
                if (n.schedule.repeats)
                    next = nextFireAfter(n.schedule, now, n.postedAt);
                if (next)
                    Query(db_->handle(), "UPDATE scheduled SET next_fire = ?2 WHERE id = ?1").bind(1, n.content.id).bind(2, next->micros()).run();
                else
                    Query(db_->handle(), "DELETE FROM scheduled WHERE id = ?1").bind(1, n.content.id).run();
            }
        });
    } catch (const sql::SqlError &e) {
        // A failure anywhere in the transaction surfaces as NotificationError.
        throw NotificationError(QStringLiteral("notification schedule: %1").arg(e.message()));
    }
    return due;
}

void NotificationCenter::skipMissed()
{
    const LocalDateTime now = Clock::now();
    // Rows older than now minus kLateGraceMicros are moved on without being shown. Rows inside
    // that window stay due, so the timer armed next fires at once and deliverDue shows them.
    const auto missed = takeDue("WHERE next_fire < ?1 ORDER BY next_fire, id", now.micros() - kLateGraceMicros, now);
    if (missed.empty())
        return;
    Log::print(QStringLiteral("%1 notifications fell due while Dayloom was not running").arg(missed.size()));
}

int NotificationCenter::deliverDue()
{
    const LocalDateTime now = Clock::now();
    // Due rows are moved on even when notifications are denied, so they are skipped rather than
    // shown later.
    const auto due = takeDue("WHERE next_fire <= ?1 ORDER BY next_fire, id", now.micros(), now);
    int shown = 0;
    if (isAllowed()) {
        for (const auto &n : due) {
            const NotificationChannel *known = channel(n.content.channelKey);
            // A channel key that is not registered still shows, with the key filling the first two
            // channel fields.
            NotificationChannel fallback {n.content.channelKey, n.content.channelKey, {}};
            presenter().show(n.content, known ? *known : fallback);
            // Remembered so that cancel and a later activation can find the content, including for
            // a snooze.
            shown_[n.content.id] = n.content;
            ++shown;
        }
    }
    armTimer();
    return shown;
}

void NotificationCenter::armTimer()
{
    const std::optional<LocalDateTime> next = nextFireTime();
    if (!next) {
        timer_->stop();
        return;
    }
    // Rounds the wait up to whole milliseconds and never below 0. For example, 1500 µs ahead gives
    // floorDiv(2499, 1000) = 2 ms, and 500 µs overdue gives floorDiv(499, 1000) = 0.
    timer_->start(std::max<std::int64_t>(floorDiv(next->microsSince(Clock::now()) + 999, 1000), 0));
}

std::optional<std::int64_t> NotificationCenter::timerRemainingMs() const
{
    if (!timer_->isActive())
        return std::nullopt;
    return timer_->interval();
}

void NotificationCenter::setLaunchAction(const ReceivedAction &action) { launchAction_ = action; }

std::optional<ReceivedAction> NotificationCenter::takeLaunchAction()
{
    // A moved-from optional stays engaged, so it is reset explicitly to make the take happen only
    // once.
    std::optional<ReceivedAction> out = std::move(launchAction_);
    launchAction_.reset();
    return out;
}

void NotificationCenter::setActionHandler(std::function<void(const ReceivedAction &)> handler)
{
    actionHandler_ = std::move(handler);
}

void NotificationCenter::onActivated(const ReceivedAction &action)
{
    const auto shown = shown_.find(action.id);
    // The snooze button stores a copy through snooze, which still checks the permission; if the
    // action's id is no longer in shown_, nothing happens.
    if (action.buttonKeyPressed == QLatin1String(kSnoozeAction)) {
        // Not a tap: nothing opens, the notification comes back later.
        if (shown != shown_.end()) {
            snooze(shown->second);
            shown_.erase(shown);
        }
        return;
    }
    // Any other activation forgets the shown entry, then reports it first to the handler and then
    // through the tapped signal.
    if (shown != shown_.end())
        shown_.erase(shown);
    ReceivedAction reported = action;
    reported.id = std::abs(action.id); // a snoozed copy stands for its original
    if (actionHandler_)
        actionHandler_(reported);
    emit tapped(reported);
}

} // namespace dayloom
