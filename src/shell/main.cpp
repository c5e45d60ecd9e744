/*
 * Starts the application: process setup, then the root App with the saved dark-mode choice. A
 * failed start exits with code 1; otherwise the event loop runs.
 */
#include "shell/App.h"
#include "shell/AppSetup.h"
#include "shell/ThemeSwitcher.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(DayloomPlugin)

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    dayloom::AppSetup::initialiseProcess(app);
    dayloom::App root(dayloom::ThemeSwitcher::savedModeIsDark());
    if (!root.start())
        return 1;
    return QGuiApplication::exec();
}
