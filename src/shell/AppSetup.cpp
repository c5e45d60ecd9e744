#include "AppSetup.h"

#include "TintedImageProvider.h"
#include "core/Log.h"
#include "core/Text.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>

namespace dayloom {

void AppSetup::initialiseProcess(QGuiApplication &app)
{
    QGuiApplication::setApplicationName(QStringLiteral("Dayloom"));
    QGuiApplication::setOrganizationName(QStringLiteral("Dayloom"));
    QGuiApplication::setDesktopFileName(QStringLiteral("dayloom"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    const QDir fonts(QStringLiteral(":/assets/fonts"));
    for (const QString &file : fonts.entryList({QStringLiteral("*.ttf")})) {
        if (QFontDatabase::addApplicationFont(fonts.filePath(file)) < 0)
            Log::print(QStringLiteral("could not load font ") + file);
    }
    // Glyphs missing from the app's faces (emoji above all) come from the colour
    // emoji face before any other system font is tried.
    for (const char *family : {"Nunito", "PT Mono"})
        QFont::insertSubstitution(QString::fromLatin1(family), QStringLiteral("Noto Color Emoji"));
    QFont base(QStringLiteral("Nunito"));
    base.setPixelSize(14);
    QGuiApplication::setFont(base);
    installTranslations(app);
}

} // namespace dayloom

namespace dayloom {

void AppSetup::configureEngine(QQmlEngine &engine)
{
    engine.addImageProvider(QStringLiteral("tinted"), new TintedImageProvider);
}

} // namespace dayloom
