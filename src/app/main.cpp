#include "app/App.h"
#include "app/AppSetup.h"
#include "app/StartSequence.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "platform/DataFolderLock.h"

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
    const bool savedModeDark = dayloom::StartSequence::run();
    dayloom::App root(savedModeDark);
    if (!root.start())
        return 1;
    return QGuiApplication::exec();
}
