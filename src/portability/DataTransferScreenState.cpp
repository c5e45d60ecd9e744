/*
 * Backs the screen that exports or imports a data file: it holds the path, the mode and the last
 * message, and every change goes out through changed(). Export writes the file at once. Import
 * reads and plans first and keeps the plan in pending_, then applies it directly or, when it would
 * overwrite something, only after the person accepts a confirmation sheet. A successful import
 * ends by resyncing reminders from the database.
 */
#include "DataTransferScreenState.h"

#include "DataTransfer.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "data/Database.h"
#include "platform/AuthBackend.h"
#include "platform/DocumentStore.h"
#include "reminders/NotificationService.h"
#include "ui/Navigator.h"
#include "ui/Utils.h"

#include <QDateTime>
#include <QPointer>

namespace dayloom {

const QString DataTransferScreenState::kScreen = QStringLiteral("DataTransferScreen");
const QString DataTransferScreenState::kExportRoute = QStringLiteral("Export Data");
const QString DataTransferScreenState::kImportRoute = QStringLiteral("Import Data");

namespace {

// Imported routines get their reminders like any saved routine.
QCoro::Task<void> resyncReminders()
{
    // Read after the import so the imported routines are included; with no account the routine
    // alarm is off.
    const std::vector<Routine> routines = co_await Database::getRoutines();
    const std::optional<Account> account = co_await Database::getAccount();
    co_await NotificationService::syncNotifs(routines, account ? account->routineAlarm : false);
}

} // namespace

// The path field starts with a suggested file name for the clock's current day.
DataTransferScreenState::DataTransferScreenState(QObject *parent) : QObject(parent), path_(suggestedPath()) {}

DataTransferScreenState::~DataTransferScreenState() = default;

void DataTransferScreenState::open(bool importing)
{
    // The route depends on the mode, which is also handed to the screen as its "importing"
    // property.
    Utils::openIfPresent(importing ? kImportRoute : kExportRoute, kScreen, {{QStringLiteral("importing"), importing}});
}

QString DataTransferScreenState::suggestedPath()
{
    return Paths::documentsDir() + QStringLiteral("/dayloom-data-")
           + Clock::now().toQDateTime().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".json");
}

void DataTransferScreenState::setImporting(bool importing)
{
    // Setting the same mode changes nothing and emits nothing; a real switch clears the old result
    // so it is not shown under the other mode.
    if (importing_ == importing)
        return;
    importing_ = importing;
    message_.clear();
    failed_ = false;
    emit changed();
}

QString DataTransferScreenState::title() const { return importing_ ? tr("Import data") : tr("Export data"); }

QString DataTransferScreenState::hint() const
{
    return importing_ ? tr("Routines, run records and preferences from a Dayloom data file join yours. A routine you "
                           "already have stays unless the file's copy is newer; you are asked before anything is "
                           "replaced.")
                      : tr("Your account's preferences, every routine and every run record go into one file you "
                           "keep. Import it here or on another computer.");
}

QString DataTransferScreenState::actionText() const { return importing_ ? tr("Import") : tr("Export"); }

void DataTransferScreenState::setPath(const QString &path)
{
    if (path_ == path)
        return;
    path_ = path;
    emit changed();
}

void DataTransferScreenState::report(const QString &message, bool failed)
{
    message_ = message;
    failed_ = failed;
    emit changed();
}

void DataTransferScreenState::run()
{
    // A blank or whitespace-only path is refused; every later use trims the path.
    if (path_.trimmed().isEmpty()) {
        report(tr("Type the path of a file first."), true);
        return;
    }
    if (importing_)
        importNow();
    else
        exportNow();
}

void DataTransferScreenState::exportNow()
{
    const auto user = AuthBackend::instance().currentUser();
    // Export needs a signed-in user, while import can plan without one.
    if (!user) {
        report(tr("Nobody is signed in, so there is nothing to export."), true);
        return;
    }
    try {
        DataTransfer::exportTo(path_.trimmed(), DocumentStore::instance(), user->uid);
        report(tr("Saved to %1.").arg(path_.trimmed()), false);
    } catch (const std::exception &e) {
        report(QString::fromUtf8(e.what()), true);
    }
}

void DataTransferScreenState::importNow()
{
    try {
        DataFile file = DataTransfer::read(path_.trimmed());
        const auto user = AuthBackend::instance().currentUser();
        // With nobody signed in the plan gets an empty uid, so everything in the file counts as
        // added.
        pending_ = std::make_unique<ImportPlan>(
            DataTransfer::plan(std::move(file), DocumentStore::instance(), user ? user->uid : QString()));
    } catch (const std::exception &e) {
        // A failed read or plan drops any earlier plan so it cannot be applied later.
        pending_.reset();
        report(QString::fromUtf8(e.what()), true);
        return;
    }
    // Nothing would be overwritten, so the import runs without asking.
    if (!pending_->replaces()) {
        applyPending();
        return;
    }
    report(tr("This file brings %1").arg(pending_->summary()), false);
    // The sheet may be accepted after this object is gone; the guard skips applying then.
    QPointer<DataTransferScreenState> self(this);
    Utils::showConfirmSheet(
        [self] {
            // The sheet is popped before applying so the result shows on this screen.
            if (Navigator *nav = Navigator::current(); nav && nav->topIsSheet())
                nav->pop();
            if (self)
                self->applyPending();
        },
        pending_->replaced.isEmpty() ? tr("Replace the preferences")
                                     : tr("Replace %1").arg(counted(pending_->replaced.size(), "routine", "routines")));
}

QCoro::Task<void> DataTransferScreenState::applyPending()
{
    if (!pending_)
        co_return;
    // Moving the plan out makes a second call find nothing and return.
    const std::unique_ptr<ImportPlan> plan = std::move(pending_);
    try {
        // The user is settled only now, so an anonymous user is created only for an import that
        // goes ahead.
        DataTransfer::apply(*plan, DocumentStore::instance(), DataTransfer::userFor(AuthBackend::instance()));
    } catch (const std::exception &e) {
        report(QString::fromUtf8(e.what()), true);
        co_return;
    }
    Log::print(QStringLiteral("data imported: ") + plan->summary());
    report(tr("Imported %1").arg(plan->summary()), false);
    // Reminders are resynced only after a successful import.
    co_await resyncReminders();
}

} // namespace dayloom
