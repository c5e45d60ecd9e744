// Renders the finished screens with sample data to PNG files, in a light and a
// dark theme: dayloom_screens OUTDIR [NAME-FILTER]
#include "core/Clock.h"
#include "runner/CompleteRoutineScreenState.h"
#include "data/SignupScreenState.h"
#include "shell/AppSetup.h"
#include "shell/Navigator.h"
#include "shell/SheetState.h"
#include "shell/ThemeSwitcher.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(DayloomPlugin)

using namespace dayloom;

namespace {

struct Shot {
    QString name;
    QString type;           // a type of the module, loaded as the whole window
    std::function<void(Navigator &)> routes; // or: a route stack to draw
};

// A morning routine of `count` steps, run from step `index` with `seconds` on it.
void pushRun(Navigator &nav, int count, int index, std::int64_t seconds, bool guide = false)
{
    static const QStringList names {"Drink a glass of water", "Stretch", "Meditate", "Journal", "Shower"};
    static const QStringList emojis {"💧", "🤸", "🧘", "📓", "🚿"};
    Routine routine;
    routine.id = QStringLiteral("morning");
    routine.name = QStringLiteral("Morning routine");
    for (int i = 0; i < count; ++i) {
        RoutineStep step;
        step.id = QStringLiteral("s%1").arg(i);
        step.name = names[i % names.size()];
        step.emoji = emojis[i % emojis.size()];
        step.minutes = i == 1 ? 0 : 5;
        if (i == 2)
            step.notes = QStringLiteral("Sit by the window, breathe in for four, out for six.");
        routine.steps->push_back(makeStep(step));
    }
    CompletionInfo info;
    info.stepId = QStringLiteral("s%1").arg(index);
    info.closedTime = Clock::now();
    info.stepTime = seconds;
    auto *state = new CompleteRoutineScreenState({routine, {}, {}, info, guide});
    nav.push(CompleteRoutineScreenState::kRouteName, "CompleteRoutineScreen",
             {{"state", QVariant::fromValue<QObject *>(state)}}, Transition::None);
}

bool render(const Shot &shot, int themeId, const QString &outDir)
{
    ThemeSwitcher themes(themeId);
    themes.setTheme(themeId);
    ThemeSwitcher::setCurrent(&themes);
    Navigator nav(nullptr);
    Navigator::setCurrent(&nav);

    QQmlEngine engine;
    AppSetup::configureEngine(engine);
    bool warned = false;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError> &ws) {
        for (const auto &w : ws)
            std::fprintf(stderr, "%s\n", qPrintable(w.toString()));
        warned = true;
    });
    QQuickWindow window;
    window.resize(390, 844);
    window.setColor(themes.targetTheme().background);
    window.show();

    QQmlComponent component(&engine);
    if (shot.routes) {
        shot.routes(nav);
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
    const QString file = QStringLiteral("%1/%2-%3.png").arg(outDir, shot.name, themes.isDark() ? "dark" : "light");
    const bool ok = window.grabWindow().save(file) && !warned;
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(file));
    delete item;
    ThemeSwitcher::setCurrent(nullptr);
    Navigator::setCurrent(nullptr);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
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

    const QList<Shot> shots {
        {"splash", "SplashScreen", {}},
        {"theme-picker", {}, [](Navigator &nav) { nav.push("Settings", "ThemePickerPage", {}, Transition::None); }},
        {"onboarding-colour", "DecideThemeWidget", {}},
        {"controls", "ControlsGallery", {}},
        {"confirm-sheet", {}, [](Navigator &nav) {
             nav.push("Home", "ControlsGallery", {}, Transition::None);
             nav.openSheet("Confirm", "ConfirmSheet",
                           {{"state", QVariant::fromValue<QObject *>(
                                          new ConfirmSheetState([] {}, QObject::tr("DELETE ROUTINE"), false))}},
                           true, true, 220);
         }},
        {"signup", {}, [](Navigator &nav) { SignupScreenState::open(false, false, {}, &nav); }},
        {"signup-login-errors", {}, [](Navigator &nav) {
             auto *state = new SignupScreenState(true, false);
             state->setEmail(QStringLiteral("ada@example"));
             state->setPassword(QStringLiteral("short"));
             state->submit();
             nav.push("Signup", "SignupScreen", {{"state", QVariant::fromValue<QObject *>(state)}}, Transition::None);
         }},
        {"signup-reauthenticate", {}, [](Navigator &nav) { SignupScreenState::open(true, true, {}, &nav); }},
        {"run-step", {}, [](Navigator &nav) { pushRun(nav, 5, 0, 127); }},
        {"run-overtime", {}, [](Navigator &nav) { pushRun(nav, 5, 2, 331); }},
        {"run-untimed-step", {}, [](Navigator &nav) { pushRun(nav, 5, 1, 12); }},
        {"run-last-step", {}, [](Navigator &nav) { pushRun(nav, 5, 4, 45); }},
        {"run-guide", {}, [](Navigator &nav) { pushRun(nav, 3, 0, 5, true); }},
        {"run-many-steps", {}, [](Navigator &nav) { pushRun(nav, 20, 6, 70); }},
        {"run-reorder", {}, [](Navigator &nav) {
             pushRun(nav, 5, 2, 40);
             auto *run = qobject_cast<CompleteRoutineScreenState *>(
                 nav.data(nav.index(nav.rowCount() - 1), Navigator::PropertiesRole).toMap().value("state").value<QObject *>());
             run->openReorderSheet();
         }},
    };
    bool ok = true;
    for (const Shot &shot : shots) {
        if (!filter.isEmpty() && !shot.name.contains(filter))
            continue;
        for (int theme : {0, 6})
            ok = render(shot, theme, outDir) && ok;
    }
    return ok ? 0 : 1;
}
