// Every test executable runs inside a QGuiApplication on the offscreen platform,
// so QML scenes, timers and coroutines work as in the app.
#include "app/AppSetup.h"
#include "TestSupport.h"

#include <QGuiApplication>
#include <gtest/gtest.h>


int main(int argc, char **argv)
{
    dayloom::test::prepareTestProcess();
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    dayloom::AppSetup::initialiseProcess(app);
    return RUN_ALL_TESTS();
}
