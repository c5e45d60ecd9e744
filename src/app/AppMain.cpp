#include "AppMain.h"

#include "App.h"
#include "AppSetup.h"
#include "BackgroundReminders.h"
#include "DesktopSession.h"
#include "StartSequence.h"

#include "background/BackgroundProgram.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "platform/DataFolderLock.h"
#include "portability/Backups.h"
#include "reminders/NotificationService.h"
#include "ui/ThemeSwitcher.h"

#include <QGuiApplication>
#include <optional>
#include <utility>

namespace dayloom {

int AppMain::run(int argc, char **argv, const std::function<void(DesktopSession &)> &prepared)
{
    // A login start runs in dayloom-background, which loads nothing for drawing;
    // without that program beside this one the background runs here.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Started by that program to answer a command, this one stays in the background.
    const bool backgroundHere = qEnvironmentVariableIsSet(BackgroundProgram::kBackgroundHereVariable);
    qunsetenv(BackgroundProgram::kBackgroundHereVariable);
    const StartArguments startArguments = StartArguments::parse(arguments);
    const bool backgroundOnly = startArguments.backgroundOnly();
    if (backgroundOnly && !backgroundHere)
        BackgroundProgram::execInstead(argv);
    // A window follows: the font configuration is read meanwhile.
    const bool windowComing = !backgroundOnly && !startArguments.quit;
    if (windowComing)
        AppSetup::readFontConfiguration();

    // One Dayloom per data folder, held until the process ends. A second start
    // hands its arguments (activate, links) to the running one and ends; only
    // when that one cannot be reached does it say why in one line and fail.
    std::optional<DataFolderLock> folderLock;
    try {
        folderLock.emplace(Paths::dataDir());
    } catch (const DataFolderLockError &e) {
        if (e.heldElsewhere())
            return DesktopSession::handOver(argc, argv, QString::fromUtf8(e.what()));
        Log::print(QString::fromUtf8(e.what()));
        return 1;
    }
    QGuiApplication app(argc, argv);
    AppSetup::nameProcess();
    // What only a window needs, made ready once: at once for a start that opens
    // one, so that the engine's loader thread reads the window's types while the
    // stores are checked and opened; otherwise when a window is asked for.
    bool windowPrepared = false;
    const auto prepareWindow = [&app, &windowPrepared] {
        if (std::exchange(windowPrepared, true))
            return;
        AppSetup::initialiseProcess(app, AppSetup::Fonts::InBackground);
        AppSetup::drawStartImagesAhead();
        App::prepareEngine();
    };
    if (windowComing)
        prepareWindow();
    // Before any store opens: a restore asked for, damaged files set aside.
    Backups::prepareStores();
    // The three notification channels and the handler of notification taps, which
    // the background needs as much as the window.
    StartSequence::step(QStringLiteral("notifications not set up: "), [] { NotificationService::initialize(); });
    // The window, or the background when started with --background; what only
    // the window needs waits until one is asked for.
    DesktopSession session(StartArguments::parse(QGuiApplication::arguments().mid(1)), ThemeSwitcher::savedModeIsDark(),
                           DesktopSession::sessionBus(), DesktopSession::makeReminders());
    session.setWindowPreparation([&prepareWindow] {
        prepareWindow();
        StartSequence::run();
    });
    if (prepared)
        prepared(session);
    switch (session.start()) {
    case DesktopSession::Outcome::Done: return 0;
    case DesktopSession::Outcome::Failed: return 1;
    case DesktopSession::Outcome::Running: break;
    }
    // The day's backup while the window or this process's background runs.
    BackupTimer dailyBackup;
    return Backups::restartIfAsked(QGuiApplication::exec(), argv);
}

} // namespace dayloom
