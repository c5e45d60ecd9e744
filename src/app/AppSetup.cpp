#include "AppSetup.h"

#include "App.h"

#include "BottomNavState.h"
#include "RatingHooks.h"
#include "runner/HomeRoute.h"

#include "data/DataHooks.h"
#include "data/LinkService.h"
#include "data/ReminderWrites.h"
#include "platform/BoxStore.h"
#include "runner/LiveActivity.h"
#include "ui/Launcher.h"
#include "ui/TintedImageProvider.h"
#include "widgetfeed/NextRoutineWidgetService.h"
#include "core/Log.h"
#include "core/Text.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <fontconfig/fontconfig.h>
#include <future>

namespace dayloom {

// Generated with the list of the app's QML modules: imports each static plugin.
void importQmlPlugins();

namespace {
std::future<void> g_fontConfiguration;
std::future<void> g_fonts;

void loadFonts()
{
    if (g_fontConfiguration.valid())
        g_fontConfiguration.wait();
    const QDir fonts(QStringLiteral(":/assets/fonts"));
    for (const QString &file : fonts.entryList({QStringLiteral("*.ttf")})) {
        if (QFontDatabase::addApplicationFont(fonts.filePath(file)) < 0)
            Log::print(QStringLiteral("could not load font ") + file);
    }
    // Glyphs missing from the app's faces (emoji above all) come from the colour
    // emoji face before any other system font is tried.
    for (const char *family : {"Nunito", "PT Mono"})
        QFont::insertSubstitution(QString::fromLatin1(family), QStringLiteral("Noto Color Emoji"));
    // Each font added above empties the font database; it is filled again here,
    // and each face's fallback families are looked up, so that the window's first
    // text finds both ready (the font engines themselves are each thread's own).
    QFontDatabase::families();
    for (const char *family : {"Nunito", "PT Mono"}) {
        QFont font(QString::fromLatin1(family));
        font.setPixelSize(14);
        QFontMetricsF(font).height();
    }
}
} // namespace

void AppSetup::initialiseProcess(QGuiApplication &app, Fonts fonts)
{
    g_fonts = std::async(std::launch::async, loadFonts);
    importQmlPlugins();
    nameProcess();
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    if (fonts == Fonts::Now)
        finishFonts();
    installTranslations(app);
    // Screens below the app (run endings, onboarding) return home through this.
    HomeRoute::setOpener([](std::optional<Account> account, bool askForRating) {
        BottomNavState::navigateHome(std::move(account), askForRating);
    });
}

void AppSetup::drawStartImagesAhead()
{
    Launcher::prepareSplash();
    TintedImageProvider::prepareListed(App::startupImagesFile());
}

void AppSetup::readFontConfiguration()
{
    if (!g_fontConfiguration.valid())
        g_fontConfiguration = std::async(std::launch::async, [] { FcInit(); });
}

void AppSetup::nameProcess()
{
    QGuiApplication::setApplicationName(QStringLiteral("Dayloom"));
    QGuiApplication::setOrganizationName(QStringLiteral("Dayloom"));
    QGuiApplication::setDesktopFileName(QStringLiteral("dayloom"));
}

void AppSetup::finishFonts()
{
    if (!g_fonts.valid())
        return;
    g_fonts.get();
    QFont base(QStringLiteral("Nunito"));
    base.setPixelSize(14);
    QGuiApplication::setFont(base);
}

} // namespace dayloom

namespace dayloom {

void AppSetup::configureEngine(QQmlEngine &engine)
{
    // The app's modules sit at qrc:/Dayloom and qrc:/Dayloom/<Folder>.
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.addImageProvider(QStringLiteral("tinted"), new TintedImageProvider);
}

} // namespace dayloom

namespace dayloom {

void AppSetup::startServices()
{
    ReminderWrites::install();
    RatingHooks::install();
    DataHooks::instance().clearWidgetFeed = []() -> QCoro::Task<void> {
        NextRoutineWidgetService::setRoutines({});
        co_return;
    };
    // One guarded step: a failure skips what follows it here.
    try {
        // The boxes of a pending referral and import and of an interrupted run.
        for (const char *box : {"referral", "sharedRoutine", "activeRoutine", "completionStats"})
            BoxStore::instance().openBox(QString::fromLatin1(box));
        NextRoutineWidgetService::init();
        LiveActivity::setUp();
        // The link Dayloom was started with: its routine and referral wait in the boxes.
        LinkService::handleDynamicLinksBackground();
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("local services not started: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace dayloom
