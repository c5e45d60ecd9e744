// Every test executable runs inside a QGuiApplication on the offscreen platform,
// so QML scenes, timers and coroutines work as in the app.
#include "app/AppSetup.h"

#include <QGuiApplication>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>


int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        const QByteArray runtime = "/tmp/dayloom-test-runtime-" + QByteArray::number(getuid());
        mkdir(runtime.constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", runtime);
    }
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    dayloom::AppSetup::initialiseProcess(app);
    return RUN_ALL_TESTS();
}
