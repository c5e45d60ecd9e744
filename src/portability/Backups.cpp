/*
 * Keeps daily copies of the store files in folders named after the day under the backups folder,
 * and inspects each store copy with an integrity check. restore moves the current stores aside
 * before copying a backup in. prepareStores runs at start-up: it first performs a restore noted by
 * scheduleRestore, then moves any store that fails its check aside and writes a recovery notice.
 * While that notice exists, makeDaily makes no copies; a restore removes it. BackupTimer calls
 * makeDaily at start-up and then hourly, and restartIfAsked re-executes the program after
 * requestRestart.
 */
#include "Backups.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "platform/SqliteBackup.h"
#include "platform/SqliteFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <unistd.h>

namespace dayloom {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("Backups", text); }

const QString kNoticeFile = QStringLiteral("recovery-notice.json");
const QString kPendingFile = QStringLiteral("restore-pending");
// Only folder names of four, two and two digits joined by hyphens count as daily backups;
// "replaced-…" and ".partial-…" folders never match.
const QRegularExpression kDayName(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));

// Process-wide; set by requestRestart and read at exit by restartIfAsked.
bool g_restart = false;

QString dataPath(const QString &name) { return Paths::dataDir() + QLatin1Char('/') + name; }

// A sortable local timestamp with second resolution that names aside folders and damaged files.
QString stamp() { return Clock::now().toQDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")); }

// A store file and the journal files beside it, moved together so that what
// was committed stays readable in its new place.
bool moveWithCompanions(const QString &from, const QString &to)
{
    // Every rename is attempted even after one fails; the result is true only if all succeed, and
    // missing companions are skipped.
    bool ok = QFile::rename(from, to);
    for (const char *suffix : {"-wal", "-shm", "-journal"}) {
        const QString companion = from + QLatin1String(suffix);
        if (QFileInfo::exists(companion))
            ok = QFile::rename(companion, to + QLatin1String(suffix)) && ok;
    }
    return ok;
}

BackupInfo inspect(const QString &path)
{
    BackupInfo info;
    info.path = path;
    info.name = QFileInfo(path).fileName();
    // Only the store files present are listed; the first failed check becomes the problem and
    // later ones are not recorded.
    for (const QString &file : Backups::storeFiles()) {
        const QString copy = path + QLatin1Char('/') + file;
        if (!QFileInfo::exists(copy))
            continue;
        info.files << file;
        if (const QString check = SqliteBackup::integrityCheck(copy); check != QLatin1String("ok") && info.problem.isEmpty())
            info.problem = file + QStringLiteral(": ") + check;
    }
    // A folder with no store file also carries a problem.
    if (info.files.isEmpty() && info.problem.isEmpty())
        info.problem = tr("holds no store file");
    return info;
}

} // namespace

const QStringList &Backups::storeFiles()
{
    static const QStringList files {QStringLiteral("documents.sqlite"), QStringLiteral("accounts.sqlite"),
                                    QStringLiteral("boxes.sqlite"), QStringLiteral("notifications.sqlite"),
                                    QStringLiteral("cloud-cache.sqlite")};
    return files;
}

QString Backups::folder() { return dataPath(QStringLiteral("backups")); }

std::optional<QString> Backups::makeDaily()
{
    // The local day names the folder; if it already exists, today's copy is done, so hourly calls
    // make at most one a day.
    const QString name = Clock::now().toQDateTime().toString(QStringLiteral("yyyy-MM-dd"));
    const QString target = folder() + QLatin1Char('/') + name;
    if (QFileInfo::exists(target))
        return std::nullopt;
    // While a damaged store waits for the user's answer, the stores hold what
    // was left after setting it aside; copying those would push the sound
    // backups the notice offers out of the seven kept.
    if (recoveryNotice())
        return std::nullopt;
    QStringList present;
    for (const QString &file : storeFiles()) {
        if (QFileInfo::exists(dataPath(file)))
            present << file;
    }
    // With no store on disk yet, there is nothing to copy.
    if (present.isEmpty())
        return std::nullopt;
    // Copied into a folder of another name first: a day's folder is complete or absent.
    const QString partial = folder() + QStringLiteral("/.partial-") + name;
    // Any partial folder left by an interrupted run is removed before copying starts.
    QDir(partial).removeRecursively();
    Paths::ensurePrivateDir(partial);
    try {
        for (const QString &file : present) {
            const QString copy = partial + QLatin1Char('/') + file;
            SqliteBackup::copy(dataPath(file), copy);
            if (const QString check = SqliteBackup::integrityCheck(copy); check != QLatin1String("ok"))
                throw BackupError(tr("The copy of %1 failed its check: %2").arg(file, check));
        }
    } catch (const sql::SqlError &e) {
        QDir(partial).removeRecursively();
        throw BackupError(tr("Could not copy the data: %1").arg(e.message()));
    } catch (...) {
        QDir(partial).removeRecursively();
        throw;
    }
    // A single rename makes the day's folder appear complete.
    if (!QDir().rename(partial, target)) {
        QDir(partial).removeRecursively();
        throw BackupError(tr("Could not store the backup in %1").arg(target));
    }
    // The oldest days go; what else lies in the folder is left alone.
    QStringList days = QDir(folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    days.erase(std::remove_if(days.begin(), days.end(), [](const QString &d) { return !kDayName.match(d).hasMatch(); }),
               days.end());
    while (days.size() > kKeep)
        QDir(folder() + QLatin1Char('/') + days.takeFirst()).removeRecursively();
    return target;
}

std::vector<BackupInfo> Backups::list()
{
    std::vector<BackupInfo> out;
    // Newest first, so newestSound answers the most recent sound backup.
    QStringList days = QDir(folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString &day : days) {
        if (kDayName.match(day).hasMatch())
            out.push_back(inspect(folder() + QLatin1Char('/') + day));
    }
    return out;
}

std::optional<BackupInfo> Backups::newestSound()
{
    for (BackupInfo &b : list()) {
        if (b.isSound())
            return std::move(b);
    }
    return std::nullopt;
}

BackupInfo Backups::find(const QString &pathOrName)
{
    // A bare day name resolves inside the backups folder unless a path of that name exists
    // relative to the working directory.
    const QString path = kDayName.match(pathOrName).hasMatch() && !QFileInfo::exists(pathOrName)
                             ? folder() + QLatin1Char('/') + pathOrName
                             : pathOrName;
    if (!QFileInfo(path).isDir())
        throw BackupError(tr("There is no backup %1.").arg(pathOrName));
    // The path is made absolute so that restore copies from it wherever the working directory is.
    return inspect(QFileInfo(path).absoluteFilePath());
}

QString Backups::restore(const QString &pathOrName)
{
    const BackupInfo backup = find(pathOrName);
    if (!backup.isSound())
        throw BackupError(tr("The backup %1 is damaged (%2); nothing was restored.").arg(backup.name, backup.problem));
    // The files it replaces go aside first, all of them, so that the folder
    // never mixes the backup's files with today's.
    QString aside;
    for (const QString &file : storeFiles()) {
        if (!QFileInfo::exists(dataPath(file)))
            continue;
        // The aside folder is created only when at least one store exists; otherwise restore
        // answers an empty string.
        if (aside.isEmpty()) {
            aside = folder() + QStringLiteral("/replaced-") + stamp();
            Paths::ensurePrivateDir(aside);
        }
        if (!moveWithCompanions(dataPath(file), aside + QLatin1Char('/') + file))
            throw BackupError(tr("Could not move %1 aside; the data folder was left as it was.").arg(file));
    }
    try {
        // Only the files the backup holds are copied back; a store it lacks stays absent, since
        // today's copy was moved aside.
        for (const QString &file : backup.files)
            SqliteBackup::copy(backup.path + QLatin1Char('/') + file, dataPath(file));
    } catch (const sql::SqlError &e) {
        // The message names the aside folder so that the replaced data can still be found.
        throw BackupError(tr("Could not copy the backup: %1. The replaced files are in %2.").arg(e.message(), aside));
    }
    clearRecoveryNotice(); // what it offered is settled
    return aside;
}

void Backups::scheduleRestore(const QString &name)
{
    QFile pending(dataPath(kPendingFile));
    // The file holds only the name and replaces any earlier request; prepareStores reads it at the
    // next start.
    if (!pending.open(QIODevice::WriteOnly | QIODevice::Truncate) || pending.write(name.toUtf8()) < 0)
        throw BackupError(tr("Could not note the restore: %1").arg(pending.errorString()));
}

void Backups::prepareStores()
{
    try {
        QFile pending(dataPath(kPendingFile));
        if (pending.open(QIODevice::ReadOnly)) {
            const QString name = QString::fromUtf8(pending.readAll()).trimmed();
            pending.close();
            // The note is removed before restoring, so a restore that fails is not tried again at
            // every start.
            pending.remove();
            try {
                restore(name);
                Log::print(QStringLiteral("backup restored: ") + name);
            } catch (const BackupError &e) {
                // A failed restore is logged and start-up goes on to the checks below.
                Log::print(QStringLiteral("backup not restored: ") + e.line());
            }
        }
        RecoveryNotice notice;
        for (const QString &file : storeFiles()) {
            const QString path = dataPath(file);
            if (!QFileInfo::exists(path))
                continue;
            // A sound store's connection is kept for the store, which opens next.
            const QString check =
                SqliteBackup::integrityCheck(path, SqliteBackup::Depth::Quick, SqliteBackup::Keep::IfSound);
            if (check == QLatin1String("ok"))
                continue;
            // The damaged store stays in the data folder under its name followed by ".damaged-"
            // and the timestamp.
            const QString aside = file + QStringLiteral(".damaged-") + stamp();
            if (!moveWithCompanions(path, dataPath(aside))) {
                Log::print(QStringLiteral("damaged store not set aside: ") + file);
                // A store that could not be moved stays in place and is not listed in the notice.
                continue;
            }
            Log::print(QStringLiteral("damaged store set aside: %1 (%2)").arg(aside, check));
            notice.setAside << aside;
        }
        if (notice.setAside.isEmpty())
            return;
        // When no sound backup exists, the notice's backup is written as JSON null.
        if (const auto backup = newestSound())
            notice.backup = backup->name;
        QJsonObject json {{QStringLiteral("setAside"), QJsonArray::fromStringList(notice.setAside)},
                          {QStringLiteral("backup"), notice.backup ? QJsonValue(*notice.backup) : QJsonValue()}};
        QFile out(dataPath(kNoticeFile));
        // A notice that cannot be written is skipped without a log line.
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(QJsonDocument(json).toJson(QJsonDocument::Compact));
    } catch (const std::exception &e) {
        // Any exception is logged so that start-up continues.
        Log::print(QStringLiteral("stores not checked: ") + QString::fromUtf8(e.what()));
    }
}

std::optional<RecoveryNotice> Backups::recoveryNotice()
{
    QFile in(dataPath(kNoticeFile));
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Invalid JSON gives an empty object, hence no set-aside entries and no notice.
    const QJsonObject json = QJsonDocument::fromJson(in.readAll()).object();
    RecoveryNotice notice;
    for (const QJsonValue &v : json.value(QStringLiteral("setAside")).toArray())
        notice.setAside << v.toString();
    if (json.value(QStringLiteral("backup")).isString())
        notice.backup = json.value(QStringLiteral("backup")).toString();
    // A notice listing nothing set aside counts as no notice.
    if (notice.setAside.isEmpty())
        return std::nullopt;
    return notice;
}

void Backups::clearRecoveryNotice() { QFile::remove(dataPath(kNoticeFile)); }

void Backups::requestRestart() { g_restart = true; }

bool Backups::restartRequested() { return g_restart; }

int Backups::restartIfAsked(int status, char **argv)
{
    if (!g_restart)
        return status;
    // The data-folder lock and the stores' files close with the old image.
    ::execl("/proc/self/exe", argv[0], static_cast<char *>(nullptr));
    Log::print(QStringLiteral("could not start Dayloom again; start it to finish the restore"));
    return status;
}

BackupTimer::BackupTimer(QObject *parent) : QObject(parent)
{
    // Coarse and hourly is enough, since makeDaily does nothing once the day's folder exists.
    timer_.setInterval(std::chrono::hours(1));
    timer_.setTimerType(Qt::VeryCoarseTimer);
    connect(&timer_, &QTimer::timeout, this, &BackupTimer::check);
    timer_.start();
    // The first check runs at the next turn of the event loop, so a backup is made soon after
    // start-up.
    QTimer::singleShot(0, this, &BackupTimer::check);
}

void BackupTimer::check()
{
    try {
        if (const auto made = Backups::makeDaily())
            Log::print(QStringLiteral("backup made: ") + *made);
    } catch (const BackupError &e) {
        // Only BackupError is caught and logged here.
        Log::print(QStringLiteral("backup not made: ") + e.line());
    }
}

} // namespace dayloom
