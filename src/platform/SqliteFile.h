#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace dayloom::sql {

// A failure of SQLite itself; callers turn it into their own error kinds. The
// kind and parts let a caller word the failure its own way.
class SqlError : public std::runtime_error {
public:
    enum class Kind {
        Other,
        Open,        // the file cannot be opened; detail: SQLite's words or "out of memory"
        Prepare,     // a statement cannot be prepared; detail: SQLite's words
        Step,        // a statement fails while running; detail: SQLite's words
        Exec,        // Connection::exec failed; the message names the statement
        Read,        // Connection::fail; detail: SQLite's words
        NewerSchema, // the file's schema version is newer than the known migrations
        TooBig,      // a value is larger than SQLite accepts
    };

    explicit SqlError(const QString &message) : SqlError(Kind::Other, message) {}
    SqlError(Kind kind, const QString &message, QString detail = {}, int version = 0, int known = 0, int code = 0)
        : std::runtime_error(message.toStdString()), kind_(kind), detail_(std::move(detail)), version_(version),
          known_(known), code_(code)
    {
    }
    QString message() const { return QString::fromStdString(what()); }
    Kind kind() const { return kind_; }
    const QString &detail() const { return detail_; }
    // NewerSchema: the file's version and the number of known migrations.
    int version() const { return version_; }
    int known() const { return known_; }
    // SQLite's primary result code, 0 when SQLite did not report one.
    int code() const { return code_; }
    // The file is damaged, is no database, or was written by a newer Dayloom:
    // what it holds cannot be read, and it is left as it is.
    bool isDataLoss() const;

private:
    Kind kind_;
    QString detail_;
    int version_;
    int known_;
    int code_;
};

// Runs body and turns an SQLite failure into Error(code, message): "data-loss"
// for a file that cannot be read, "invalid-argument" for a value too large to
// store, "internal" otherwise.
template <typename Error, typename F>
auto rethrowAs(F &&body) -> decltype(body())
{
    try {
        return body();
    } catch (const SqlError &e) {
        throw Error(e.isDataLoss()                        ? QStringLiteral("data-loss")
                        : e.kind() == SqlError::Kind::TooBig ? QStringLiteral("invalid-argument")
                                                             : QStringLiteral("internal"),
                    e.message());
    }
}

// A prepared statement, finalised when it goes out of scope.
class Statement {
public:
    Statement(sqlite3 *db, const char *sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    sqlite3_stmt *get() const { return stmt_; }
    // Clears the bindings of the previous run so the statement can run again.
    void reset();
    // Binding raises SqlError (TooBig) for a value larger than SQLite accepts.
    void bindText(int index, const QString &text);
    void bindBlob(int index, const QByteArray &bytes);
    void bindInt(int index, std::int64_t value);
    void bindNull(int index);
    // One step: true for a row, false when done; raises SqlError on failure.
    bool step();
    // The text of a column, decoded exactly (a leading U+FEFF is kept).
    QString text(int col) const;
    QByteArray blob(int col) const;
    std::int64_t integer(int col) const;
    bool isNull(int col) const;

private:
    void checkBind(int rc, qsizetype size);

    sqlite3 *db_;
    sqlite3_stmt *stmt_ = nullptr;
};

// Resets a statement on construction and on every way out of the scope: a
// statement left stepping (by an exception, say) keeps its connection on an
// old read snapshot, and every later write on it fails as "locked".
class StatementRun {
public:
    explicit StatementRun(Statement &stmt) : stmt_(stmt) { stmt_.reset(); }
    ~StatementRun() { stmt_.reset(); }
    StatementRun(const StatementRun &) = delete;
    StatementRun &operator=(const StatementRun &) = delete;
    Statement *operator->() const { return &stmt_; }

private:
    Statement &stmt_;
};

// A read-write connection opened before its store (the start's integrity
// check), kept for the store's Connection to take instead of opening the file
// again. Takes ownership; a second one for the same path closes the first.
void keepOpen(const QString &path, sqlite3 *db);

// An SQLite file opened the house way: readable by its owner only, WAL,
// commits synced to disk as the caller chooses, a busy timeout for a second
// process, and the schema brought up to date one version per transaction
// (PRAGMA user_version). The version is read in the same write transaction
// that migrates, so two processes opening a new file at once never both
// create its tables.
class Connection {
public:
    enum class Sync {
        Full,   // every commit reaches the disk before it returns
        Normal, // commits survive the process being killed; a power cut may lose the last few
    };

    // migrations[i] brings the file from version i to i + 1. Raises SqlError;
    // a damaged file or one of a newer schema is left as it is.
    Connection(const QString &path, const std::vector<const char *> &migrations, Sync sync = Sync::Full);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *handle() const { return db_; }
    const QString &path() const { return path_; }
    void exec(const char *sql);
    // Runs body inside BEGIN IMMEDIATE … COMMIT; rolls back and rethrows on failure.
    void transaction(const std::function<void()> &body);
    [[noreturn]] void fail(const QString &what) const;

private:
    void migrate(const std::vector<const char *> &migrations);

    QString path_;
    sqlite3 *db_ = nullptr;
};

} // namespace dayloom::sql
