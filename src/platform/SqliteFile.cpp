/*
 * Wraps the SQLite C API. SqlError carries a kind and SQLite's primary code; Statement owns one
 * prepared statement and turns bind and step failures into SqlError; Connection opens a file in
 * WAL mode and migrates its schema. A process-wide map lets an open read-write handle pass to the
 * next Connection on the same path, reused only if the path still names the same device and inode.
 * Connection's constructor runs in order: restrict permissions, take or open the handle, set the
 * busy timeout, switch to WAL with retries, set the sync level, migrate.
 */
#include "SqliteFile.h"

#include "core/Paths.h"
#include "core/ValueJson.h"

#include <QFile>
#include <map>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <utility>

namespace dayloom::sql {

namespace {
// Bounds both SQLite's own waiting on locks and the retry loop for switching to WAL, which sleeps
// kBusyRetryMs between tries.
constexpr int kBusyTimeoutMs = 5000;
constexpr int kBusyRetryMs = 5;
} // namespace

bool SqlError::isDataLoss() const
{
    // NewerSchema is judged by kind, the other two by code, which holds the primary result because
    // extended codes are masked with 0xff where thrown.
    return kind_ == Kind::NewerSchema || code_ == SQLITE_CORRUPT || code_ == SQLITE_NOTADB;
}

Statement::Statement(sqlite3 *db, const char *sql) : db_(db)
{
    // The half-made statement is finalised and stmt_ cleared before throwing, as the destructor
    // does not run for a constructor that throws.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        const QString error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw SqlError(SqlError::Kind::Prepare, QStringLiteral("cannot prepare statement: %1").arg(error), error, 0, 0,
                       sqlite3_errcode(db) & 0xff);
    }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void Statement::checkBind(int rc, qsizetype size)
{
    if (rc == SQLITE_OK)
        return;
    // The message gives the value's size and the connection's current length limit; sqlite3_limit
    // with -1 reads the limit without changing it.
    if (rc == SQLITE_TOOBIG)
        throw SqlError(SqlError::Kind::TooBig,
                       QStringLiteral("a value of %1 bytes is larger than the %2 bytes SQLite stores")
                           .arg(size)
                           .arg(sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, -1)),
                       {}, 0, 0, rc);
    const QString error = QString::fromUtf8(sqlite3_errstr(rc));
    throw SqlError(SqlError::Kind::Other, QStringLiteral("cannot bind a value: %1").arg(error), error, 0, 0, rc);
}

void Statement::bindText(int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, as utf8 is freed when this method returns; the
    // length passed is the UTF-8 byte count, not the QString length.
    checkBind(sqlite3_bind_text64(stmt_, index, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                                  SQLITE_TRANSIENT, SQLITE_UTF8),
              utf8.size());
}

void Statement::bindBlob(int index, const QByteArray &bytes)
{
    checkBind(sqlite3_bind_blob64(stmt_, index, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                  SQLITE_TRANSIENT),
              bytes.size());
}

void Statement::bindInt(int index, std::int64_t value) { checkBind(sqlite3_bind_int64(stmt_, index, value), 8); }
void Statement::bindNull(int index) { checkBind(sqlite3_bind_null(stmt_, index), 0); }

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Any result other than ROW or DONE, such as BUSY or CONSTRAINT, becomes a Step error carrying
    // the connection's message.
    const QString error = QString::fromUtf8(sqlite3_errmsg(db_));
    throw SqlError(SqlError::Kind::Step, error, error, 0, 0, rc & 0xff);
}

QString Statement::text(int col) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, col));
    // The length comes from sqlite3_column_bytes after sqlite3_column_text, so embedded NULs are
    // kept; a NULL column gives an empty view.
    return fromUtf8Exact(QByteArrayView(bytes, sqlite3_column_bytes(stmt_, col)));
}

QByteArray Statement::blob(int col) const
{
    return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt_, col)), sqlite3_column_bytes(stmt_, col));
}

std::int64_t Statement::integer(int col) const { return sqlite3_column_int64(stmt_, col); }
bool Statement::isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

namespace {
// The file a kept connection has open, to tell it from one put in its place since.
struct Kept {
    sqlite3 *db = nullptr;
    dev_t device = 0;
    ino_t inode = 0;
};

// Maps a path to the handle kept for it. g_keptMutex guards the map, while closing handles and
// stat calls run outside the lock.
std::map<QString, Kept> g_kept;
std::mutex g_keptMutex;

std::optional<std::pair<dev_t, ino_t>> fileId(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return std::pair(st.st_dev, st.st_ino);
}

// The connection kept for the file at path, if that is still the file it has open.
sqlite3 *takeKept(const QString &path)
{
    Kept k;
    {
        std::lock_guard lock(g_keptMutex);
        auto it = g_kept.find(path);
        if (it == g_kept.end())
            return nullptr;
        k = it->second;
        g_kept.erase(it);
    }
    // A file replaced or removed since it was kept would leave the handle on the old inode, so
    // that handle is closed and the caller opens the path anew. Either way the entry has left the
    // map.
    if (fileId(path) == std::pair(k.device, k.inode))
        return k.db;
    sqlite3_close(k.db);
    return nullptr;
}
} // namespace

void keepOpen(const QString &path, sqlite3 *db)
{
    const auto id = fileId(path);
    // A file that cannot be stat'ed is not kept; the handle is closed, since this function owns
    // it.
    if (!id) {
        sqlite3_close(db);
        return;
    }
    Kept before;
    {
        std::lock_guard lock(g_keptMutex);
        // A second keep for the same path replaces the entry, and the handle it displaces is
        // closed outside the lock (closing null does nothing).
        before = std::exchange(g_kept[path], Kept {db, id->first, id->second});
    }
    sqlite3_close(before.db);
}

Connection::Connection(const QString &path, const std::vector<const char *> &migrations, Sync sync) : path_(path)
{
    // SQLite gives new -wal and -shm files the main file's permissions.
    if (path != QLatin1String(":memory:")) {
        Paths::ensurePrivateFile(path);
        for (const char *companion : {"-wal", "-shm"})
            Paths::makePrivate(path + QLatin1String(companion));
    }
    db_ = takeKept(path);
    if (!db_ && sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
                    != SQLITE_OK) {
        // sqlite3_open_v2 leaves the handle null only when it is out of memory, hence that wording
        // and SQLITE_NOMEM; a non-null handle must still be closed.
        const QString error = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
        const int code = db_ ? sqlite3_errcode(db_) & 0xff : SQLITE_NOMEM;
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqlError(SqlError::Kind::Open, QStringLiteral("cannot open %1: %2").arg(path, error), error, 0, 0, code);
    }
    try {
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // Switching a new file to WAL does not wait for a second process doing
        // the same: retry for as long as the busy timeout.
        for (int waited = 0;; waited += kBusyRetryMs) {
            try {
                exec("PRAGMA journal_mode=WAL");
                break;
            } catch (const SqlError &e) {
                if (e.code() != SQLITE_BUSY || waited >= kBusyTimeoutMs)
                    throw;
                sqlite3_sleep(kBusyRetryMs);
            }
        }
        exec(sync == Sync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        migrate(migrations);
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

Connection::~Connection() { sqlite3_close(db_); }

void Connection::fail(const QString &what) const
{
    const QString error = QString::fromUtf8(sqlite3_errmsg(db_));
    throw SqlError(SqlError::Kind::Read, QStringLiteral("%1 (%2): %3").arg(what, path_, error), error, 0, 0,
                   sqlite3_errcode(db_) & 0xff);
}

void Connection::exec(const char *sql)
{
    char *error = nullptr;
    if (const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error); rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "unknown error");
        sqlite3_free(error);
        throw SqlError(SqlError::Kind::Exec, QStringLiteral("%1 (%2)").arg(message, QString::fromUtf8(sql).left(60)),
                       message, 0, 0, rc & 0xff);
    }
}

void Connection::transaction(const std::function<void()> &body)
{
    // BEGIN IMMEDIATE takes the write lock at once, so competing writers wait here on the busy
    // timeout instead of failing later when a read would turn into a write.
    exec("BEGIN IMMEDIATE");
    try {
        body();
        exec("COMMIT");
    } catch (...) {
        // ROLLBACK's own result is ignored so that the body's exception is the one rethrown.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Connection::migrate(const std::vector<const char *> &migrations)
{
    const int known = static_cast<int>(migrations.size());
    // One step per transaction; each reads the version under the write lock,
    // so a second process waits and then sees what the first one did.
    for (bool current = false; !current;) {
        transaction([&] {
            int version = 0;
            {
                Statement stmt(db_, "PRAGMA user_version");
                if (!stmt.step())
                    fail(QStringLiteral("reading the schema version"));
                version = static_cast<int>(stmt.integer(0));
            }
            // A file newer than the known migrations is refused; the throw rolls the transaction
            // back, leaving the file unchanged.
            if (version > known)
                throw SqlError(SqlError::Kind::NewerSchema,
                               QStringLiteral("%1 has schema version %2, newer than %3").arg(path_).arg(version).arg(known),
                               {}, version, known);
            current = version == known;
            if (current)
                return;
            exec(migrations[version]);
            // The version is raised in the same transaction as its migration, so a failure undoes
            // both together.
            exec(QStringLiteral("PRAGMA user_version = %1").arg(version + 1).toUtf8().constData());
        });
    }
}

} // namespace dayloom::sql
