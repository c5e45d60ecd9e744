// Every QML file of the module compiles and instantiates without errors.
#include "shell/Navigator.h"
#include "shell/SheetState.h"
#include "shell/ThemeSwitcher.h"
#include "support/QmlFixture.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>

using namespace dayloom;

namespace {

class QmlSmokeTest : public test::AppTest {};

TEST_F(QmlSmokeTest, EveryModuleFileLoads)
{
    ThemeSwitcher themes(0);
    ThemeSwitcher::setCurrent(&themes);
    Navigator nav(nullptr);
    Navigator::setCurrent(&nav);
    ConfirmSheetState sheet([] {}, "OK", false);
    // Files that need more than a bare scene get their inputs here.
    const QMap<QString, QVariantMap> inputs {
        {"ConfirmSheet", {{"state", QVariant::fromValue<QObject *>(&sheet)}}},
        {"PositivePopup", {{"state", QVariant::fromValue<QObject *>(&sheet)}}},
    };
    const QStringList skipped {"AppRoot"}; // a Window of its own; loaded by the app test
    int loaded = 0;
    QDirIterator it(QStringLiteral(DAYLOOM_SOURCE_DIR "/src"), {"*.qml"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QFileInfo(it.next()).baseName();
        if (skipped.contains(name))
            continue;
        SCOPED_TRACE(name.toStdString());
        test::QmlFixture ui;
        EXPECT_NE(ui.load(name, inputs.value(name)), nullptr);
        EXPECT_TRUE(ui.warnings().isEmpty()) << ui.warnings().join("\n").toStdString();
        ++loaded;
    }
    EXPECT_GT(loaded, 15);
    ThemeSwitcher::setCurrent(nullptr);
    Navigator::setCurrent(nullptr);
}

} // namespace
