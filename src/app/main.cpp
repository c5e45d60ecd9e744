#include "app/App.h"
#include "app/AppSetup.h"
#include "ui/ThemeSwitcher.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "data/LinkService.h"
#include "platform/DataFolderLock.h"
#include "reminders/NotificationService.h"

#include <QGuiApplication>
#include <optional>

int main(int argc, char **argv)
{
    // One Dayloom per data folder, held until the process ends; a second one
    // says why in one line and stops before it opens anything.
    std::optional<dayloom::DataFolderLock> folderLock;
    try {
        folderLock.emplace(dayloom::Paths::dataDir());
    } catch (const dayloom::DataFolderLockError &e) {
        dayloom::Log::print(QString::fromUtf8(e.what()));
        return 1;
    }
    QGuiApplication app(argc, argv);
    dayloom::AppSetup::initialiseProcess(app);
    try {
        // The three notification channels and the handler of notification taps.
        dayloom::NotificationService::initialize();
    } catch (const std::exception &e) {
        dayloom::Log::print(QStringLiteral("notifications not set up: ") + QString::fromUtf8(e.what()));
    }
    // `dayloom LINK`: the link that launched the app.
    const QStringList args = QGuiApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i)
        if (args[i].contains(QStringLiteral("://")))
            dayloom::LinkService::receiveLink(args[i], true);
    dayloom::AppSetup::startServices();
    dayloom::App root(dayloom::ThemeSwitcher::savedModeIsDark());
    if (!root.start())
        return 1;
    return QGuiApplication::exec();
}
