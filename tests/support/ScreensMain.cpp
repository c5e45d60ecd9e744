// Renders the finished screens with sample data to PNG files, in a light and a
// dark theme: dayloom_screens OUTDIR [NAME-FILTER]
#include "support/Shots.h"
#include "app/AppSetup.h"
#include "ui/Navigator.h"
#include "ui/ThemeSwitcher.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>


using namespace dayloom;
using dayloom::test::Shot;

namespace {

// Renders one shot in one theme and reports whether it worked. It installs a fresh theme switcher
// and navigator as the current ones, builds the QML item in an offscreen window and saves a window
// grab as a PNG. It returns false when the component cannot be created, when the save fails, or
// when the engine printed any warning.
bool render(const Shot &shot, int themeId, const QString &outDir)
{
    ThemeSwitcher themes(themeId);
    // The constructor can take a stored preference over its argument, so the id is set again to
    // force the theme this shot asks for.
    themes.setTheme(themeId);
    ThemeSwitcher::setCurrent(&themes);
    Navigator nav(nullptr);
    Navigator::setCurrent(&nav);

    QQmlEngine engine;
    AppSetup::configureEngine(engine);
    bool warned = false;
    // Each warning is printed. Any warning marks the shot as failed even if its PNG is written.
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError> &ws) {
        for (const auto &w : ws)
            std::fprintf(stderr, "%s\n", qPrintable(w.toString()));
        warned = true;
    });
    QQuickWindow window;
    window.resize(shot.size);
    // targetTheme gives the final colours at once, while the theme's own colours still blend
    // towards them after setTheme.
    window.setColor(themes.targetTheme().background);
    window.show();

    QQmlComponent component(&engine);
    // There are two kinds of shot. One fills the navigator's routes and draws them through an
    // inline RouteStack. The other loads a screen type as the whole window.
    if (shot.routes) {
        shot.routes(nav);
        // The qrc URL is where names in the inline source resolve from.
        component.setData("import QtQuick\nimport Dayloom\nRouteStack {}", QUrl("qrc:/Dayloom/shot.qml"));
    } else {
        component.loadUrl(Navigator::screenUrl(shot.type));
    }
    auto *item = qobject_cast<QQuickItem *>(component.create());
    if (!item) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(shot.name), qPrintable(component.errorString()));
        return false;
    }
    item->setParentItem(window.contentItem());
    item->setSize(window.size());
    QTest::qWait(700); // let transitions and image loads finish
    // For example, a shot named "home" in theme 6 is written as OUTDIR/home-dark.png.
    const QString file = QStringLiteral("%1/%2-%3.png").arg(outDir, shot.name, themes.isDark() ? "dark" : "light");
    const bool ok = window.grabWindow().save(file) && !warned;
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(file));
    // The item is deleted and both currents are cleared before the locals they point to go out of
    // scope.
    delete item;
    ThemeSwitcher::setCurrent(nullptr);
    Navigator::setCurrent(nullptr);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // This must be set before QGuiApplication is built, because the platform is chosen when the
    // application is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir data;
    qputenv("DAYLOOM_DATA_DIR", data.path().toUtf8()); // never touch the user's preferences
    QGuiApplication app(argc, argv);
    AppSetup::initialiseProcess(app);
    if (argc < 2) {
        std::fprintf(stderr, "usage: dayloom_screens OUTDIR [FILTER]\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    const QString filter = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QDir().mkpath(outDir);

    bool ok = true;
    for (const Shot &shot : test::ShotList::all()) {
        if (!filter.isEmpty() && !shot.name.contains(filter))
            continue;
        // Each shot is drawn in theme 0 (light) and theme 6 (dark). render is called before && so
        // that one failure does not skip the remaining renders.
        for (int theme : {0, 6})
            ok = render(shot, theme, outDir) && ok;
    }
    // The exit code is 1 if any shot failed, and 0 otherwise.
    return ok ? 0 : 1;
}
