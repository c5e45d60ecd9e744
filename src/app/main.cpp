#include "app/App.h"
#include "app/AppSetup.h"
#include "ui/ThemeSwitcher.h"
#include "core/Log.h"
#include "reminders/NotificationService.h"

#include <QGuiApplication>


int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    dayloom::AppSetup::initialiseProcess(app);
    try {
        // The three notification channels and the handler of notification taps.
        dayloom::NotificationService::initialize();
    } catch (const std::exception &e) {
        dayloom::Log::print(QStringLiteral("notifications not set up: ") + QString::fromUtf8(e.what()));
    }
    dayloom::App root(dayloom::ThemeSwitcher::savedModeIsDark());
    if (!root.start())
        return 1;
    return QGuiApplication::exec();
}
