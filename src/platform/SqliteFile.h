#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace dayloom::sql {

// A failure of SQLite itself; callers turn it into their own error kinds.
class SqlError : public std::runtime_error {
public:
    explicit SqlError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Runs body and turns an SQLite failure into Error(code "internal", message).
template <typename Error, typename F>
auto rethrowAs(F &&body) -> decltype(body())
{
    try {
        return body();
    } catch (const SqlError &e) {
        throw Error(QStringLiteral("internal"), e.message());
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
    void bindText(int index, const QString &text);
    void bindBlob(int index, const QByteArray &bytes);
    void bindInt(int index, std::int64_t value);
    void bindNull(int index);
    // One step: true for a row, false when done; raises SqlError on failure.
    bool step();
    QString text(int col) const;
    QByteArray blob(int col) const;
    std::int64_t integer(int col) const;
    bool isNull(int col) const;

private:
    sqlite3 *db_;
    sqlite3_stmt *stmt_ = nullptr;
};

// An SQLite file opened the house way: WAL, every commit synced to disk before
// it returns, a busy timeout for a second process, and the schema brought up to
// date one version per transaction (PRAGMA user_version).
class Connection {
public:
    // migrations[i] brings the file from version i to i + 1. Raises SqlError.
    Connection(const QString &path, const std::vector<const char *> &migrations);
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
