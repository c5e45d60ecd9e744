// Glanceboard: Dayloom's next-routine widget as a small frameless window that
// stays on top. `glanceboard` shows it; `glanceboard --autostart on|off` sets
// whether it starts at login; `glanceboard --intent background [--url URL]
// [--app-group GROUP]` runs the background intent.
#include "BackgroundIntent.h"
#include "GlanceboardHost.h"
#include "Provider.h"

#include "core/Log.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <qcoro/qcorotask.h>

// Registers the statically linked QML plugin so that its types are available when the window's QML
// is loaded.
Q_IMPORT_QML_PLUGIN(Dayloom_GlanceboardPlugin)

using namespace dayloom;
using namespace dayloom::glanceboard;

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Glanceboard"));
    QGuiApplication::setApplicationDisplayName(QString::fromLatin1(WidgetConfiguration::kDisplayName));
    QGuiApplication::setOrganizationName(QStringLiteral("Dayloom"));
    QGuiApplication::setDesktopFileName(QStringLiteral("glanceboard"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(WidgetConfiguration::kDescription));
    parser.addHelpOption();
    const QCommandLineOption autostart(QStringLiteral("autostart"), QStringLiteral("Start at login: on or off."),
                                       QStringLiteral("on|off"));
    const QCommandLineOption intent(QStringLiteral("intent"), QStringLiteral("Run an intent (background)."),
                                    QStringLiteral("name"));
    const QCommandLineOption url(QStringLiteral("url"), QStringLiteral("The intent's widget URI."), QStringLiteral("url"));
    const QCommandLineOption group(QStringLiteral("app-group"), QStringLiteral("The intent's app group."),
                                   QStringLiteral("group"));
    const QCommandLineOption theme(QStringLiteral("theme"), QStringLiteral("light or dark (default: the desktop's)."),
                                   QStringLiteral("light|dark"));
    parser.addOptions({autostart, intent, url, group, theme});
    // Handles --help and option errors itself, exiting before the code below runs.
    parser.process(app);

    // The intent path runs without a window and returns before the fonts, theme or window are set
    // up. Exit code 2 means an unknown intent name, 1 a failed run and 0 success.
    if (parser.isSet(intent)) {
        if (parser.value(intent) != QLatin1String("background")) {
            Log::print(QStringLiteral("unknown intent ") + parser.value(intent));
            return 2;
        }
        // --url and --app-group are passed only when given, so the intent can tell an absent
        // option from an empty one.
        BackgroundIntent run(parser.isSet(url) ? std::optional<QUrl>(QUrl(parser.value(url))) : std::nullopt,
                             parser.isSet(group) ? std::optional<QString>(parser.value(group)) : std::nullopt);
        try {
            // Blocks until the coroutine finishes; an exception thrown inside it surfaces here and
            // becomes exit code 1.
            QCoro::waitFor(run.perform());
        } catch (const std::exception &e) {
            Log::print(QStringLiteral("background intent failed: ") + QString::fromUtf8(e.what()));
            return 1;
        }
        return 0;
    }

    // Every bundled .ttf file is registered; a font that fails to load is logged, and the rest
    // still load.
    const QDir fonts(QStringLiteral(":/glanceboard/fonts"));
    for (const QString &file : fonts.entryList({QStringLiteral("*.ttf")}))
        if (QFontDatabase::addApplicationFont(fonts.filePath(file)) < 0)
            Log::print(QStringLiteral("could not load font ") + file);
    // Emoji in step lines come from the colour emoji face.
    for (const char *family : {"Nunito", "PT Mono"})
        QFont::insertSubstitution(QString::fromLatin1(family), QStringLiteral("Noto Color Emoji"));

    // An explicit --theme wins, and any value other than "dark" means light. Otherwise the desktop
    // counts as dark when its window colour has a lightness below 128 of 255; a lightness of 40,
    // for example, counts as dark.
    const bool dark = parser.isSet(theme) ? parser.value(theme) == QLatin1String("dark")
                                          : QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    GlanceboardHost host(dark);
    // --autostart only changes the login setting and exits without listening or showing the
    // window. Any value other than "on" turns autostart off.
    if (parser.isSet(autostart)) {
        host.setAutostart(parser.value(autostart) == QLatin1String("on"));
        return 0;
    }
    host.listen();

    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    // Set before load, so the root window already has its host when it is created.
    engine.setInitialProperties({{QStringLiteral("host"), QVariant::fromValue<QObject *>(&host)}});
    engine.load(QUrl(QStringLiteral("qrc:/Dayloom/Glanceboard/GlanceboardWindow.qml")));
    // An empty root list means the QML failed to load or to create its window, and the program
    // ends with code 1.
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
