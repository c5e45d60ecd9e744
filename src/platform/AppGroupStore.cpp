/*
 * Stores text values by key in one SQLite file per group. Each public call computes the path,
 * opens a connection through withFile, runs a single statement and lets the connection go. Only
 * the group name is kept between calls. SQL errors reach callers as AppGroupError.
 */
#include "AppGroupStore.h"

#include "SqliteFile.h"

#include "core/Paths.h"

namespace dayloom {

namespace {

// The single table has the key as its primary key, so each key holds at most one value.
const std::vector<const char *> kMigrations = {
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
};

// Opens the file for the length of one call and runs body on it; SQLite's
// failures (a newer schema included) become AppGroupError.
template <typename F>
auto withFile(const QString &path, F &&body) -> decltype(body(std::declval<sql::Connection &>()))
{
    try {
        // The connection exists only for this call and is created with the migration list on every
        // open.
        sql::Connection db(path, kMigrations);
        return body(db);
    } catch (const sql::SqlError &e) {
        // Only sql::SqlError is converted. Other exceptions from body pass through unchanged.
        throw AppGroupError(QStringLiteral("app-group store: ") + e.message());
    }
}

// A null value binds only ?1, which the DELETE statement uses. setValue passes a value for ?2.
void write(const QString &path, const char *statement, const QString &key, const QString *value)
{
    withFile(path, [&](sql::Connection &db) {
        sql::Statement st(db.handle(), statement);
        st.bindText(1, key);
        if (value)
            st.bindText(2, *value);
        st.step();
    });
}

} // namespace

AppGroupStore::AppGroupStore(QString group) : group_(std::move(group)) {}

// For example, the default group gives "<appGroupDir>/group.app.dayloom.sqlite".
QString AppGroupStore::path() const { return Paths::appGroupDir() + QLatin1Char('/') + group_ + QStringLiteral(".sqlite"); }

std::optional<QString> AppGroupStore::value(const QString &key) const
{
    return withFile(path(), [&](sql::Connection &db) -> std::optional<QString> {
        sql::Statement st(db.handle(), "SELECT value FROM entries WHERE key = ?1");
        st.bindText(1, key);
        // A true step means a row was found, and because the key is unique there is at most one.
        // An absent key gives nullopt.
        if (st.step())
            return st.text(0);
        return std::nullopt;
    });
}

void AppGroupStore::setValue(const QString &key, const QString &value)
{
    // This is an upsert. A new key is inserted, and an existing key has its value replaced in the
    // same statement.
    write(path(), "INSERT INTO entries(key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
          key, &value);
}

void AppGroupStore::remove(const QString &key) { write(path(), "DELETE FROM entries WHERE key = ?1", key, nullptr); }

} // namespace dayloom
