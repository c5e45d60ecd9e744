#include "app/AppSetup.h"
#include "app/AutomationCommands.h"
#include "app/BackgroundReminders.h"
#include "app/DataCommands.h"
#include "app/DesktopSession.h"
#include "app/StartSequence.h"
#include "ui/ThemeSwitcher.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "data/LinkService.h"
#include "platform/DataFolderLock.h"
#include "portability/Backups.h"
#include "reminders/NotificationService.h"

#include <QGuiApplication>
#include <optional>

int main(int argc, char **argv)
{
    // `dayloom list|start|complete …`: answered by the running Dayloom, or on
    // the data folder itself when none runs.
    if (dayloom::AutomationCommands::matches(argc, argv))
        return dayloom::AutomationCommands::run(argc, argv);
    // dayloom export|import|restore: a command on the data, no app.
    if (dayloom::DataCommands::matches(argc, argv))
        return dayloom::DataCommands::run(argc, argv);
    // One Dayloom per data folder, held until the process ends. A second start
    // hands its arguments (activate, links) to the running one and ends; only
    // when that one cannot be reached does it say why in one line and fail.
    std::optional<dayloom::DataFolderLock> folderLock;
    try {
        folderLock.emplace(dayloom::Paths::dataDir());
    } catch (const dayloom::DataFolderLockError &e) {
        if (e.heldElsewhere())
            return dayloom::DesktopSession::handOver(argc, argv, QString::fromUtf8(e.what()));
        dayloom::Log::print(QString::fromUtf8(e.what()));
        return 1;
    }
    // Before any store opens: a restore asked for, damaged files set aside.
    dayloom::Backups::prepareStores();
    QGuiApplication app(argc, argv);
    dayloom::AppSetup::nameProcess();
    // The three notification channels and the handler of notification taps, which
    // the background needs as much as the window.
    dayloom::StartSequence::step(QStringLiteral("notifications not set up: "),
                                 [] { dayloom::NotificationService::initialize(); });
    // The window, or the background when started with --background; what only
    // the window needs waits until one is asked for.
    dayloom::DesktopSession session(
        dayloom::StartArguments::parse(QGuiApplication::arguments().mid(1)), dayloom::ThemeSwitcher::savedModeIsDark(),
        dayloom::DesktopSession::sessionBus(), dayloom::DesktopSession::makeReminders());
    session.setWindowPreparation([&app] {
        dayloom::AppSetup::initialiseProcess(app);
        dayloom::StartSequence::run();
    });
    switch (session.start()) {
    case dayloom::DesktopSession::Outcome::Done: return 0;
    case dayloom::DesktopSession::Outcome::Failed: return 1;
    case dayloom::DesktopSession::Outcome::Running: break;
    }
    // The day's backup, in the window and in the background alike.
    dayloom::BackupTimer dailyBackup;
    return dayloom::Backups::restartIfAsked(QGuiApplication::exec(), argv);
}
