#include "SqliteBackup.h"

#include "SqliteFile.h"

#include "core/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sqlite3.h>
#include <utility>

namespace dayloom {

namespace {

// A connection closed on every way out.
struct Handle {
    sqlite3 *db = nullptr;
    ~Handle() { sqlite3_close(db); }
};

[[noreturn]] void fail(sqlite3 *db, const QString &what, int rc)
{
    const QString error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw sql::SqlError(sql::SqlError::Kind::Other, QStringLiteral("%1: %2").arg(what, error), error, 0, 0, rc & 0xff);
}

} // namespace

void SqliteBackup::copy(const QString &from, const QString &to)
{
    if (!QFileInfo::exists(from))
        throw sql::SqlError(sql::SqlError::Kind::Open, QStringLiteral("%1 does not exist").arg(from));
    Handle source;
    if (const int rc = sqlite3_open_v2(from.toUtf8().constData(), &source.db, SQLITE_OPEN_READONLY, nullptr);
        rc != SQLITE_OK)
        fail(source.db, QStringLiteral("cannot open %1").arg(from), rc);
    sqlite3_busy_timeout(source.db, 5000);
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(to + QLatin1String(suffix));
    Paths::ensurePrivateFile(to);
    Handle target;
    if (const int rc = sqlite3_open_v2(to.toUtf8().constData(), &target.db, SQLITE_OPEN_READWRITE, nullptr);
        rc != SQLITE_OK)
        fail(target.db, QStringLiteral("cannot open %1").arg(to), rc);
    sqlite3_backup *backup = sqlite3_backup_init(target.db, "main", source.db, "main");
    if (!backup)
        fail(target.db, QStringLiteral("cannot copy %1").arg(from), sqlite3_errcode(target.db));
    // All pages in one step: a writer elsewhere cannot make the copy start over.
    int rc = SQLITE_OK;
    do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(10);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        fail(target.db, QStringLiteral("cannot copy %1 to %2").arg(from, to), rc);
    // The copy is one self-contained file (no write-ahead log beside it); the
    // store switches it back to its own journal when it opens it.
    if ((rc = sqlite3_exec(target.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr)) != SQLITE_OK)
        fail(target.db, QStringLiteral("cannot finish the copy %1").arg(to), rc);
}

QString SqliteBackup::integrityCheck(const QString &file, Depth depth, Keep keep)
{
    if (!QFileInfo::exists(file))
        return QStringLiteral("%1 does not exist").arg(file);
    // Read-write (never created) so that a write-ahead log left by a killed
    // process is taken in; read-only when the file may not be written.
    Handle h;
    int rc = sqlite3_open_v2(file.toUtf8().constData(), &h.db, SQLITE_OPEN_READWRITE, nullptr);
    const bool writable = rc == SQLITE_OK;
    if (!writable) {
        sqlite3_close(h.db);
        h.db = nullptr;
        rc = sqlite3_open_v2(file.toUtf8().constData(), &h.db, SQLITE_OPEN_READONLY, nullptr);
    }
    if (rc != SQLITE_OK)
        return h.db ? QString::fromUtf8(sqlite3_errmsg(h.db)) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_busy_timeout(h.db, 5000);
    sqlite3_stmt *stmt = nullptr;
    const char *pragma = depth == Depth::Full ? "PRAGMA integrity_check(20)" : "PRAGMA quick_check(20)";
    if (sqlite3_prepare_v2(h.db, pragma, -1, &stmt, nullptr) != SQLITE_OK) {
        // A file that is not a database fails here, before any page is read.
        const QString error = QString::fromUtf8(sqlite3_errmsg(h.db));
        sqlite3_finalize(stmt);
        return error;
    }
    QStringList lines;
    rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    if (rc != SQLITE_DONE)
        lines << QString::fromUtf8(sqlite3_errmsg(h.db));
    sqlite3_finalize(stmt);
    if (lines.isEmpty())
        return QStringLiteral("no answer from the integrity check");
    const QString result = lines.join(QLatin1String("; "));
    if (keep == Keep::IfSound && writable && result == QLatin1String("ok"))
        sql::keepOpen(file, std::exchange(h.db, nullptr));
    return result;
}

} // namespace dayloom
