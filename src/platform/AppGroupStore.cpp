#include "AppGroupStore.h"

#include "core/Paths.h"

#include <sqlite3.h>

namespace dayloom {

namespace {

// One open connection for the length of a call.
class Connection {
public:
    explicit Connection(const QString &path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            fail(QStringLiteral("cannot open ") + path);
        sqlite3_busy_timeout(db_, 2000);
        exec("PRAGMA journal_mode=WAL");
        int version = 0;
        {
            sqlite3_stmt *st = prepare("PRAGMA user_version");
            if (sqlite3_step(st) == SQLITE_ROW)
                version = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        if (version < 1) {
            exec("BEGIN IMMEDIATE");
            exec("CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
            exec("PRAGMA user_version = 1");
            exec("COMMIT");
        }
    }
    ~Connection() { sqlite3_close(db_); }

    void exec(const char *sql)
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(QString::fromUtf8(sql));
    }
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK)
            fail(QString::fromUtf8(sql));
        return st;
    }
    void bind(sqlite3_stmt *st, int i, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(st, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void run(sqlite3_stmt *st)
    {
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            fail(QStringLiteral("write"));
    }
    [[noreturn]] void fail(const QString &what)
    {
        const QString message = QStringLiteral("app-group store: %1: %2")
                                    .arg(what, QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : "no connection"));
        throw AppGroupError(message);
    }

private:
    sqlite3 *db_ = nullptr;
};

} // namespace

AppGroupStore::AppGroupStore(QString group) : group_(std::move(group)) {}

QString AppGroupStore::path() const { return Paths::appGroupDir() + QLatin1Char('/') + group_ + QStringLiteral(".sqlite"); }

std::optional<QString> AppGroupStore::value(const QString &key) const
{
    Connection c(path());
    sqlite3_stmt *st = c.prepare("SELECT value FROM entries WHERE key = ?1");
    c.bind(st, 1, key);
    std::optional<QString> result;
    if (sqlite3_step(st) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return result;
}

void AppGroupStore::setValue(const QString &key, const QString &value)
{
    Connection c(path());
    sqlite3_stmt *st = c.prepare("INSERT INTO entries(key, value) VALUES (?1, ?2) "
                                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    c.bind(st, 1, key);
    c.bind(st, 2, value);
    c.run(st);
}

void AppGroupStore::remove(const QString &key)
{
    Connection c(path());
    sqlite3_stmt *st = c.prepare("DELETE FROM entries WHERE key = ?1");
    c.bind(st, 1, key);
    c.run(st);
}

} // namespace dayloom
