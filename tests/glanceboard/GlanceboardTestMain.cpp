// The widget's tests run like the widget: a QGuiApplication offscreen with the
// widget's own fonts, and nothing of the app.
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include "support/TestSupport.h"

int main(int argc, char **argv)
{
    dayloom::test::prepareTestProcess();
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    const QDir fonts(QStringLiteral(":/glanceboard/fonts"));
    for (const QString &file : fonts.entryList({QStringLiteral("*.ttf")}))
        QFontDatabase::addApplicationFont(fonts.filePath(file));
    return RUN_ALL_TESTS();
}
