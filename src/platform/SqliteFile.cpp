#include "SqliteFile.h"

#include <sqlite3.h>

namespace dayloom::sql {

Statement::Statement(sqlite3 *db, const char *sql) : db_(db)
{
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        const QString error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw SqlError(SqlError::Kind::Prepare, QStringLiteral("cannot prepare statement: %1").arg(error), error);
    }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void Statement::bindText(int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(stmt_, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

void Statement::bindBlob(int index, const QByteArray &bytes)
{
    sqlite3_bind_blob(stmt_, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
}

void Statement::bindInt(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
void Statement::bindNull(int index) { sqlite3_bind_null(stmt_, index); }

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString error = QString::fromUtf8(sqlite3_errmsg(db_));
    throw SqlError(SqlError::Kind::Step, error, error);
}

QString Statement::text(int col) const
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt_, col)),
                             sqlite3_column_bytes(stmt_, col));
}

QByteArray Statement::blob(int col) const
{
    return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt_, col)), sqlite3_column_bytes(stmt_, col));
}

std::int64_t Statement::integer(int col) const { return sqlite3_column_int64(stmt_, col); }
bool Statement::isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

Connection::Connection(const QString &path, const std::vector<const char *> &migrations, Sync sync) : path_(path)
{
    if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        const QString error = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqlError(SqlError::Kind::Open, QStringLiteral("cannot open %1: %2").arg(path, error), error);
    }
    try {
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA journal_mode=WAL");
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
    throw SqlError(SqlError::Kind::Read, QStringLiteral("%1 (%2): %3").arg(what, path_, error), error);
}

void Connection::exec(const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "unknown error");
        sqlite3_free(error);
        throw SqlError(SqlError::Kind::Exec, QStringLiteral("%1 (%2)").arg(message, QString::fromUtf8(sql).left(60)),
                       message);
    }
}

void Connection::transaction(const std::function<void()> &body)
{
    exec("BEGIN IMMEDIATE");
    try {
        body();
        exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Connection::migrate(const std::vector<const char *> &migrations)
{
    int version = 0;
    {
        Statement stmt(db_, "PRAGMA user_version");
        if (!stmt.step())
            fail(QStringLiteral("reading the schema version"));
        version = static_cast<int>(stmt.integer(0));
    }
    const int known = static_cast<int>(migrations.size());
    if (version > known)
        throw SqlError(SqlError::Kind::NewerSchema,
                       QStringLiteral("%1 has schema version %2, newer than %3").arg(path_).arg(version).arg(known), {},
                       version, known);
    for (int v = version; v < known; ++v) {
        transaction([&] {
            exec(migrations[v]);
            exec(QStringLiteral("PRAGMA user_version = %1").arg(v + 1).toUtf8().constData());
        });
    }
}

} // namespace dayloom::sql
