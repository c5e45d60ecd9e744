/*
 * Builds the recovery sheet from the notice the start left behind. The constructor copies the
 * set-aside file names and the backup name once, text and restoreText phrase them, and restore or
 * dismiss answer the sheet. An empty backup name stands for "no sound backup", so hasBackup, the
 * choice of message and restore all turn on it.
 */
#include "RecoveryNoticeState.h"

#include "Backups.h"
#include "RestoreBackupScreenState.h"

#include "core/Paths.h"
#include "ui/Navigator.h"

namespace dayloom {

const QString RecoveryNoticeState::kScreen = QStringLiteral("RecoveryNoticeSheet");
const QString RecoveryNoticeState::kRouteName = QStringLiteral("Recovery");

RecoveryNoticeState::RecoveryNoticeState(QObject *parent) : QObject(parent)
{
    // Read once here; the properties are CONSTANT, so a notice that changes later does not reach a
    // sheet already open.
    if (const auto notice = Backups::recoveryNotice()) {
        setAside_ = notice->setAside;
        backup_ = notice->backup.value_or(QString());
    }
}

bool RecoveryNoticeState::showIfNeeded()
{
    Navigator *nav = Navigator::current();
    // With no navigator or no notice nothing opens, and the caller learns it from false.
    if (!nav || !Backups::recoveryNotice())
        return false;
    nav->openSheet(kRouteName, kScreen, {}, false, false);
    return true;
}

QString RecoveryNoticeState::text() const
{
    const QString files = setAside_.join(QStringLiteral(", "));
    const QString where = Paths::dataDir();
    return hasBackup()
               ? tr("Part of your data was damaged. Dayloom set it aside (%1 in %2, nothing was deleted) and started "
                    "without it. The backup of %3 is sound and can take its place.")
                     .arg(files, where, backup_)
               : tr("Part of your data was damaged. Dayloom set it aside (%1 in %2, nothing was deleted) and started "
                    "without it. There is no sound backup to restore.")
                     .arg(files, where);
}

QString RecoveryNoticeState::restoreText() const { return tr("Restore the backup of %1").arg(backup_); }

void RecoveryNoticeState::restore()
{
    if (!hasBackup())
        return;
    // The sheet is popped first. restoreAtRestart clears the notice only when the restore was
    // scheduled, and its error line is dropped here.
    if (Navigator *nav = Navigator::current(); nav && nav->topIsSheet())
        nav->pop();
    RestoreBackupScreenState::restoreAtRestart(backup_);
}

void RecoveryNoticeState::dismiss()
{
    Backups::clearRecoveryNotice();
    if (Navigator *nav = Navigator::current(); nav && nav->topIsSheet())
        nav->pop();
}

} // namespace dayloom
