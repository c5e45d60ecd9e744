/*
 * Runs export, import and restore as a short command-line process in place of the app. run checks
 * the arguments, takes the data-folder lock (required for import and restore, optional for
 * export), calls one helper, then closes the document store and the auth backend. Each helper
 * reports through say and complain and returns a DataCommands status. Anything that would replace
 * existing data first goes through confirm.
 */
#include "DataCommands.h"

#include "AppSetup.h"

#include "core/Paths.h"
#include "platform/AuthBackend.h"
#include "platform/DataFolderLock.h"
#include "platform/DocumentStore.h"
#include "portability/Backups.h"
#include "portability/DataTransfer.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace dayloom {

namespace {

const char *const kUsage = "usage: dayloom export FILE | dayloom import FILE [--yes] | dayloom restore DAY [--yes]\n";

// Lines are converted with the local 8-bit encoding for the terminal.
void say(const QString &line) { std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData()); }
void complain(const QString &line) { std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData()); }

// Asks on the terminal; without one the answer is no.
bool confirm(const QString &question, bool yes)
{
    // --yes answers without asking, even when a terminal is present.
    if (yes)
        return true;
    // Without a terminal the question goes to stderr with a hint, and the answer is no.
    if (!::isatty(STDIN_FILENO)) {
        complain(question + QStringLiteral(" (no terminal to ask: run again with --yes to go ahead)"));
        return false;
    }
    std::fprintf(stdout, "%s [y/N] ", question.toLocal8Bit().constData());
    std::fflush(stdout);
    // Only the first character counts: "yes" or "Y" means yes, while "n", an empty line or end of
    // input means no.
    char answer[16] = {};
    if (!std::fgets(answer, sizeof answer, stdin))
        return false;
    return answer[0] == 'y' || answer[0] == 'Y';
}

int exportData(const QString &file)
{
    try {
        // Export needs a signed-in user; only that uid's data is written.
        const auto user = AuthBackend::instance().currentUser();
        if (!user) {
            complain(QStringLiteral("Nobody is signed in on this data folder; there is nothing to export."));
            return DataCommands::NothingToExport;
        }
        DataTransfer::exportTo(file, DocumentStore::instance(), user->uid);
    } catch (const TransferError &e) {
        complain(e.line());
        return DataCommands::WriteFailed;
    } catch (const std::exception &e) {
        complain(QStringLiteral("The data folder could not be read: ") + QString::fromUtf8(e.what()));
        return DataCommands::WriteFailed;
    }
    say(QStringLiteral("Exported to %1.").arg(file));
    return DataCommands::Done;
}

int importData(const QString &file, bool yes)
{
    DataFile data;
    try {
        // A file that cannot be read returns BadInput (3) before any store is opened.
        data = DataTransfer::read(file);
    } catch (const TransferError &e) {
        complain(e.line());
        return DataCommands::BadInput;
    }
    try {
        AuthBackend &auth = AuthBackend::instance();
        DocumentStore &store = DocumentStore::instance();
        const auto user = auth.currentUser();
        // When nobody is signed in, the plan is made with an empty uid.
        const ImportPlan plan = DataTransfer::plan(std::move(data), store, user ? user->uid : QString());
        say(QStringLiteral("This file brings ") + plan.summary());
        // Asks only when the plan replaces something. An empty replaced list with replaces() true
        // means only the preferences are replaced; otherwise the count comes from counted and the
        // routine names are joined by commas.
        if (plan.replaces()) {
            const QString what = plan.replaced.isEmpty()
                                     ? QStringLiteral("the account's preferences")
                                     : QStringLiteral("%1 (%2)").arg(counted(plan.replaced.size(), "routine", "routines"),
                                                                     plan.replaced.join(QStringLiteral(", ")));
            if (!confirm(QStringLiteral("Replace %1 with the file's newer copies?").arg(what), yes)) {
                complain(QStringLiteral("Nothing was imported."));
                return DataCommands::Refused;
            }
        }
        // Applied only after the confirmation; any exception from here on returns WriteFailed.
        DataTransfer::apply(plan, store, DataTransfer::userFor(auth));
    } catch (const TransferError &e) {
        complain(e.line());
        return DataCommands::WriteFailed;
    } catch (const std::exception &e) {
        complain(QStringLiteral("The data folder could not be written: ") + QString::fromUtf8(e.what()));
        return DataCommands::WriteFailed;
    }
    say(QStringLiteral("Imported. Reminders of new routines are set when Dayloom starts next."));
    return DataCommands::Done;
}

int restoreBackup(const QString &day, bool yes)
{
    BackupInfo backup;
    try {
        backup = Backups::find(day);
    } catch (const BackupError &e) {
        complain(e.line());
        return DataCommands::BadInput;
    }
    // A damaged backup is refused as BadInput before anything is asked.
    if (!backup.isSound()) {
        complain(QStringLiteral("The backup %1 is damaged (%2); nothing was restored.").arg(backup.name, backup.problem));
        return DataCommands::BadInput;
    }
    if (!confirm(QStringLiteral("Replace the data folder's stores with the backup of %1? The files it replaces are "
                                "kept in %2.")
                     .arg(backup.name, Backups::folder()),
                 yes)) {
        complain(QStringLiteral("Nothing was restored."));
        return DataCommands::Refused;
    }
    try {
        // restore answers the folder the replaced files went to; an empty answer selects the
        // shorter message.
        const QString aside = Backups::restore(backup.path);
        say(aside.isEmpty() ? QStringLiteral("Restored the backup of %1.").arg(backup.name)
                            : QStringLiteral("Restored the backup of %1; the replaced files are in %2.")
                                  .arg(backup.name, aside));
    } catch (const BackupError &e) {
        complain(e.line());
        return DataCommands::WriteFailed;
    }
    return DataCommands::Done;
}

} // namespace

bool DataCommands::matches(int argc, char **argv)
{
    // Only argv[1] is checked, so a data command must come first, before any option.
    if (argc < 2)
        return false;
    for (const char *command : {"export", "import", "restore"}) {
        if (std::strcmp(argv[1], command) == 0)
            return true;
    }
    return false;
}

int DataCommands::run(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    AppSetup::nameProcess();
    QStringList args = QCoreApplication::arguments().mid(1);
    const QString command = args.takeFirst();
    // --yes may stand anywhere. After it is removed exactly one argument must remain, not starting
    // with '-'. For example, "dayloom import a.json b.json" leaves two and returns Usage (2), and
    // so does export with --yes.
    const bool yes = args.removeAll(QStringLiteral("--yes")) > 0;
    if (args.size() != 1 || args[0].startsWith(QLatin1Char('-')) || (yes && command == QLatin1String("export"))) {
        std::fputs(kUsage, stderr);
        return Usage;
    }
    const QString target = args[0];

    // Import and restore write the stores: only with the data folder to
    // themselves. Export reads committed data and needs no lock.
    std::optional<DataFolderLock> lock;
    try {
        lock.emplace(Paths::dataDir());
    } catch (const DataFolderLockError &e) {
        // Export goes on without the lock whatever the failure was.
        if (command != QLatin1String("export")) {
            complain(e.heldElsewhere()
                         ? QStringLiteral("Dayloom is running on this data folder; quit it (dayloom --quit) and try again.")
                         : QString::fromUtf8(e.what()));
            // Busy (5) when another process holds the folder, WriteFailed (6) for any other lock
            // failure.
            return e.heldElsewhere() ? Busy : WriteFailed;
        }
    }
    int status = Usage;
    if (command == QLatin1String("export"))
        status = exportData(target);
    else if (command == QLatin1String("import"))
        status = importData(target, yes);
    else
        status = restoreBackup(target, yes);
    // The lock is released only after these closes, because it is destroyed when run returns.
    DocumentStore::closeInstance();
    AuthBackend::closeInstance();
    return status;
}

} // namespace dayloom
