#pragma once

#include "core/LocalDateTime.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>
#include <stdexcept>
#include <vector>

namespace dayloom {

// A backup that cannot be made or restored; what() is one line for the person.
class BackupError : public std::runtime_error {
public:
    explicit BackupError(const QString &line) : std::runtime_error(line.toStdString()) {}
    QString line() const { return QString::fromStdString(what()); }
};

// One backup: a folder backups/YYYY-MM-DD in the data folder holding a copy
// of each store file as it was that day.
struct BackupInfo {
    QString name; // YYYY-MM-DD
    QString path;
    QStringList files;
    QString problem; // empty when every copy passes the integrity check
    bool isSound() const { return problem.isEmpty() && !files.isEmpty(); }
};

// What the start found: store files set aside as damaged (never deleted) and
// the newest sound backup to offer. Kept in the data folder until the person
// has seen it.
struct RecoveryNotice {
    QStringList setAside; // the new names of the damaged files
    std::optional<QString> backup;
};

// Copies of the embedded stores, made once a day while Dayloom runs, with
// SQLite's online backup (a consistent copy while the stores are in use);
// the last kKeep days are kept, and every copy passes PRAGMA integrity_check
// or the day's backup is not kept. A restore replaces the store files only
// while none is open (at the start of the process, or from the command line):
// the files it replaces are moved to backups/replaced-<time>, never deleted.
struct Backups {
    static constexpr int kKeep = 7;
    // The store files of the data folder, in the order they are copied.
    static const QStringList &storeFiles();
    // backups/ in the data folder.
    static QString folder();

    // Makes the backup of now's day unless it exists; answers its folder, or
    // none when there was nothing to do. Raises BackupError when a copy fails
    // (no half backup is left).
    static std::optional<QString> makeDaily();
    // The backups, newest first, each checked.
    static std::vector<BackupInfo> list();
    static std::optional<BackupInfo> newestSound();
    // A backup by its folder (a path or a YYYY-MM-DD name), checked.
    static BackupInfo find(const QString &pathOrName);

    // Replaces the store files with the backup's. Call only while no store
    // is open. Raises BackupError for a missing or unsound backup, changing nothing.
    // Answers the folder the replaced files were moved to (empty: there were none);
    // a recovery notice is settled by it.
    static QString restore(const QString &pathOrName);

    // A restore asked for while the stores are open waits for the next start.
    static void scheduleRestore(const QString &name);
    // Runs before any store opens: carries out a scheduled restore, then sets
    // aside every store file that fails its check and records a RecoveryNotice.
    static void prepareStores();
    static std::optional<RecoveryNotice> recoveryNotice();
    static void clearRecoveryNotice();

    // Asks the process to start again once its event loop ends (a restore
    // scheduled from the window); restartIfAsked() at the end of main does it.
    static void requestRestart();
    static bool restartRequested();
    static int restartIfAsked(int status, char **argv);
};

// Makes the day's backup when Dayloom starts and whenever a new day has come
// while it runs (checked hourly); a failure is printed and tried again an
// hour later.
class BackupTimer : public QObject {
    Q_OBJECT
public:
    explicit BackupTimer(QObject *parent = nullptr);
    void check();

private:
    QTimer timer_;
};

} // namespace dayloom
