#pragma once

#include <QProcess>
#include <QString>
#include <QUrl>
#include <memory>

namespace dayloom::test {

// A PostgreSQL of the test process's own: initdb into a temporary folder, a
// Unix socket there and no TCP. Run as the "postgres" system user when the
// tests run as root (PostgreSQL refuses root), else as the current user.
// Stopped and removed when the process ends.
class Postgres {
public:
    // The one of this process, started on first use. Its commits are not
    // flushed to disk (the tests need no durability of their own cluster).
    static Postgres &shared();
    // One that flushes every commit, as a deployed server does (benchmarks).
    static Postgres &durable();
    ~Postgres();

    // A new empty database; answers its libpq connection string.
    QString freshDatabase();
    QString conninfo(const QString &database) const;

private:
    explicit Postgres(bool durable);
    void start();
    int runAsOwner(const QString &program, const QStringList &args) const;

    QString dir_;
    QString bin_;
    int databases_ = 0;
    bool durable_ = false;
};

// One dayloom-cloud process on a database, listening on 127.0.0.1, with
// `connections` database connections.
class CloudServer {
public:
    explicit CloudServer(QString conninfo, unsigned short port = 0, int connections = 4);
    ~CloudServer();

    QUrl url() const;
    unsigned short port() const { return port_; }
    const QString &outboxDir() const { return outbox_; }
    // Ends the process at once, as a crash would.
    void kill();
    // Starts it again on the same port.
    void restart();

private:
    void start();

    QString conninfo_;
    QString outbox_;
    unsigned short port_;
    int connections_;
    std::unique_ptr<QProcess> process_;
};

} // namespace dayloom::test
