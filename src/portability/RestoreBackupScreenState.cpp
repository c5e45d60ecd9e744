/*
 * Lists the daily backups for the restore screen and carries out a chosen restore. ask shows the
 * confirm sheet, whose button calls restoreAtRestart. That call checks the backup, schedules it,
 * clears the recovery notice, asks for a restart and then ends the process through the replaceable
 * quit action.
 */
#include "RestoreBackupScreenState.h"

#include "Backups.h"
#include "DataTransfer.h"

#include "ui/Navigator.h"
#include "ui/Utils.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QPointer>

namespace dayloom {

const QString RestoreBackupScreenState::kScreen = QStringLiteral("RestoreBackupScreen");
const QString RestoreBackupScreenState::kRouteName = QStringLiteral("Restore Backup");

namespace {

// A function-local static, so the default quit action exists before any setQuit call.
std::function<void()> &quitter()
{
    static std::function<void()> quit = [] { QCoreApplication::quit(); };
    return quit;
}

} // namespace

RestoreBackupScreenState::RestoreBackupScreenState(QObject *parent) : QObject(parent) {}

void RestoreBackupScreenState::open() { Utils::openIfPresent(kRouteName, kScreen); }

void RestoreBackupScreenState::setQuit(std::function<void()> quit)
{
    // An empty function puts the default back, so the quitter is never left empty.
    quitter() = quit ? std::move(quit) : [] { QCoreApplication::quit(); };
}

QString RestoreBackupScreenState::restoreAtRestart(const QString &name)
{
    try {
        const BackupInfo backup = Backups::find(name);
        // A damaged backup returns its name and problem, and nothing is scheduled.
        if (!backup.isSound())
            return tr("The backup of %1 is damaged (%2).").arg(backup.name, backup.problem);
        Backups::scheduleRestore(backup.name);
    } catch (const BackupError &e) {
        return e.line();
    }
    // Reached only after scheduling succeeded; every failure has already returned above without
    // quitting.
    Backups::clearRecoveryNotice();
    Backups::requestRestart();
    quitter()();
    return {};
}

QVariantList RestoreBackupScreenState::backups() const
{
    QVariantList out;
    for (const BackupInfo &b : Backups::list()) {
        // A name that is not an ISO day gives an invalid date, and the label for it comes out
        // empty.
        const QDate day = QDate::fromString(b.name, Qt::ISODate);
        out << QVariantMap {{QStringLiteral("name"), b.name},
                            {QStringLiteral("label"), QLocale(QLocale::English).toString(day, QStringLiteral("dddd, d MMMM yyyy"))},
                            {QStringLiteral("files"), b.isSound() ? tr("%1, checked").arg(counted(b.files.size(), "data file", "data files")) : QString()},
                            {QStringLiteral("sound"), b.isSound()},
                            {QStringLiteral("problem"), b.problem}};
    }
    return out;
}

void RestoreBackupScreenState::ask(const QString &name)
{
    // The confirm action may run after this screen is gone; the QPointer lets it skip the message
    // then.
    QPointer<RestoreBackupScreenState> self(this);
    Utils::showConfirmSheet(
        [self, name] {
            if (Navigator *nav = Navigator::current(); nav && nav->topIsSheet())
                nav->pop();
            const QString error = restoreAtRestart(name);
            // On success the process is quitting, so only an error line reaches the screen.
            if (self && !error.isEmpty()) {
                self->message_ = error;
                emit self->changed();
            }
        },
        tr("Restore & restart Dayloom"));
}

} // namespace dayloom
