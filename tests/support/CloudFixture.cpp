/*
 * Test fixtures that start real servers as child processes. Postgres creates a private cluster
 * with initdb and pg_ctl in a temporary folder and hands out fresh databases over a Unix socket.
 * CloudServer launches the dayloom-cloud binary on one such database and learns its port from the
 * line it prints. The Postgres instances are function-local statics, so each starts on first use
 * and stops at process exit; a CloudServer can be killed and restarted on the port it first
 * reported.
 */
#include "CloudFixture.h"

#include <QDir>
#include <QRegularExpression>
#include <QThread>
#include <QTemporaryDir>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace dayloom::test {

namespace {

QString findPostgresBin()
{
    // Version folders are sorted by name and walked from the last, so the last-sorting folder that
    // holds an initdb is used.
    const QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (auto it = versions.rbegin(); it != versions.rend(); ++it) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(*it);
        if (QFile::exists(bin + QStringLiteral("/initdb")))
            return bin;
    }
    throw std::runtime_error("PostgreSQL is not installed (scripts/setup installs it)");
}

bool asRoot() { return ::geteuid() == 0; }

} // namespace

Postgres &Postgres::shared()
{
    static Postgres instance(false);
    return instance;
}

Postgres &Postgres::durable()
{
    static Postgres instance(true);
    return instance;
}

Postgres::Postgres(bool durable) : durable_(durable)
{
    bin_ = findPostgresBin();
    QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/dayloom-pg-XXXXXX"));
    // Auto-removal is off so the folder outlives tmp; the destructor removes it.
    tmp.setAutoRemove(false);
    dir_ = tmp.path();
    // As root, the folder is handed to the postgres user, because initdb then runs as that user
    // through runuser and must write there.
    if (asRoot()) {
        const passwd *pw = ::getpwnam("postgres");
        if (!pw || ::chown(dir_.toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) != 0)
            throw std::runtime_error("the postgres system user is missing");
    }
    start();
}

int Postgres::runAsOwner(const QString &program, const QStringList &args) const
{
    QProcess p;
    // Errors go to the test's own stderr; standard output is thrown away.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    if (asRoot())
        p.start(QStringLiteral("runuser"), QStringList {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} + args);
    else
        p.start(program, args);
    // A program still running after two minutes counts as failed (-1), and so does one that
    // crashed.
    if (!p.waitForFinished(120000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void Postgres::start()
{
    const QString data = dir_ + QStringLiteral("/data");
    // -A trust lets any local connection in without a password; --no-sync skips flushing the new
    // cluster to disk.
    if (runAsOwner(bin_ + QStringLiteral("/initdb"),
                   {QStringLiteral("-D"), data, QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-U"),
                    QStringLiteral("postgres"), QStringLiteral("--locale=C"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                    QStringLiteral("--no-sync")})
        != 0)
        throw std::runtime_error("initdb failed");
    // Only the socket in the folder. Durability of the test cluster itself
    // does not matter (fsync off) unless asked for; commits still wait for
    // the server.
    const QString options = QStringLiteral("-k %1 -c listen_addresses= -c fsync=%2 -c max_connections=200")
                                .arg(dir_, durable_ ? QStringLiteral("on") : QStringLiteral("off"));
    // -w makes pg_ctl wait until the server accepts connections, so freshDatabase can connect as
    // soon as the constructor returns.
    if (runAsOwner(bin_ + QStringLiteral("/pg_ctl"),
                   {QStringLiteral("-D"), data, QStringLiteral("-o"), options, QStringLiteral("-l"), dir_ + QStringLiteral("/log"),
                    QStringLiteral("-w"), QStringLiteral("start")})
        != 0)
        throw std::runtime_error("PostgreSQL did not start");
}

Postgres::~Postgres()
{
    // Immediate mode stops without a clean shutdown; the exit code is ignored and the folder is
    // removed whatever happened.
    runAsOwner(bin_ + QStringLiteral("/pg_ctl"),
               {QStringLiteral("-D"), dir_ + QStringLiteral("/data"), QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"),
                QStringLiteral("stop")});
    QDir(dir_).removeRecursively();
}

QString Postgres::conninfo(const QString &database) const
{
    // host is a folder path, which libpq takes as the directory of the Unix socket.
    return QStringLiteral("host=%1 user=postgres dbname=%2").arg(dir_, database);
}

QString Postgres::freshDatabase()
{
    // Names run t1, t2, … from a per-instance counter, so every call makes a new database; psql
    // runs as the current user but connects as postgres, which trust authentication admits.
    const QString name = QStringLiteral("t%1").arg(++databases_);
    QProcess psql;
    psql.start(bin_ + QStringLiteral("/psql"),
               {QStringLiteral("-q"), QStringLiteral("-h"), dir_, QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-d"),
                QStringLiteral("postgres"), QStringLiteral("-c"), QStringLiteral("CREATE DATABASE %1").arg(name)});
    // A timeout or a nonzero exit throws with psql's stderr.
    if (!psql.waitForFinished(60000) || psql.exitCode() != 0)
        throw std::runtime_error("CREATE DATABASE failed: " + psql.readAllStandardError().toStdString());
    return conninfo(name);
}

CloudServer::CloudServer(QString conninfo, unsigned short port, int connections)
    : conninfo_(std::move(conninfo)), port_(port), connections_(connections)
{
    // The outbox folder is made the same way and removed by the destructor.
    QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/dayloom-cloud-outbox-XXXXXX"));
    tmp.setAutoRemove(false);
    outbox_ = tmp.path();
    start();
}

CloudServer::~CloudServer()
{
    // Asks the process to end first and kills it only after ten seconds without exit.
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->terminate();
        if (!process_->waitForFinished(10000))
            process_->kill();
        process_->waitForFinished(5000);
    }
    QDir(outbox_).removeRecursively();
}

void CloudServer::start()
{
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->start(QStringLiteral(DAYLOOM_CLOUD_BINARY),
                    {QStringLiteral("--database"), conninfo_, QStringLiteral("--port"), QString::number(port_), QStringLiteral("--outbox"),
                     outbox_, QStringLiteral("--connections"), QString::number(connections_)});
    static const QRegularExpression listening(QStringLiteral("listening on [^:]+:(\\d+)"));
    QByteArray out;
    // Output is gathered across reads because the line may arrive in pieces; 30 seconds without
    // new output, or the process ending, throws with what was read.
    while (process_->waitForReadyRead(30000)) {
        out += process_->readAllStandardOutput();
        const auto m = listening.match(QString::fromUtf8(out));
        if (m.hasMatch()) {
            port_ = static_cast<unsigned short>(m.captured(1).toUInt());
            return;
        }
    }
    throw std::runtime_error("dayloom-cloud did not start: " + out.toStdString());
}

QUrl CloudServer::url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port_)); }

void CloudServer::kill()
{
    // No graceful stop here; process_ is kept, and restart replaces it.
    process_->kill();
    process_->waitForFinished(10000);
}

void CloudServer::restart()
{
    // Up to 21 starts, 100 ms apart; the last failure is rethrown.
    for (int attempt = 0;; ++attempt) {
        try {
            start();
            return;
        } catch (const std::exception &) {
            // The port may still be in use for a moment after the kill.
            if (attempt >= 20)
                throw;
            QThread::msleep(100);
        }
    }
}

} // namespace dayloom::test
