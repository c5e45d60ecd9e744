// Every QML file of the module compiles; every file that can stand alone also
// instantiates without a warning. (Files with required inputs are built with those
// inputs by their own tests.)
#include "app/AppSetup.h"
#include "ui/Navigator.h"
#include "ui/SheetState.h"
#include "ui/ThemeSwitcher.h"
#include "support/TestSupport.h"

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <gtest/gtest.h>

using namespace dayloom;

namespace {

class QmlSmokeTest : public test::AppTest {};

TEST_F(QmlSmokeTest, EveryModuleFileCompilesAndStandaloneOnesLoad)
{
    ThemeSwitcher themes(0);
    ThemeSwitcher::setCurrent(&themes);
    Navigator nav(nullptr);
    Navigator::setCurrent(&nav);
    ConfirmSheetState sheet([] {}, "OK", false);
    const QMap<QString, QVariantMap> inputs {
        {"ConfirmSheet", {{"state", QVariant::fromValue<QObject *>(&sheet)}}},
        {"PositivePopup", {{"state", QVariant::fromValue<QObject *>(&sheet)}}},
    };
    int compiled = 0, loaded = 0;
    QDirIterator it(QStringLiteral(DAYLOOM_SOURCE_DIR "/src"), {"*.qml"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The widget's module belongs to its own program, not to the app.
        if (path.contains(QStringLiteral("/src/glanceboard/")))
            continue;
        const QString name = QFileInfo(path).baseName();
        SCOPED_TRACE(name.toStdString());
        QQmlEngine engine;
        AppSetup::configureEngine(engine);
        QStringList warnings;
        QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError> &ws) {
            for (const auto &w : ws)
                warnings << w.toString();
        });
        QQmlComponent component(&engine, Navigator::screenUrl(name));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        ++compiled;
        std::unique_ptr<QObject> object(component.createWithInitialProperties(inputs.value(name)));
        if (!object) {
            EXPECT_TRUE(component.errorString().contains("Required property")) << component.errorString().toStdString();
            continue;
        }
        object.reset();
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
        ++loaded;
    }
    EXPECT_GT(compiled, 20);
    EXPECT_GT(loaded, 15);
    ThemeSwitcher::setCurrent(nullptr);
    Navigator::setCurrent(nullptr);
}

} // namespace
