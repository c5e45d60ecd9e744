#pragma once

class QGuiApplication;
class QQmlEngine;

namespace dayloom {

struct AppSetup {
    // Process-wide set-up shared by the app, the tests and the screen renderer:
    // names, the Basic controls style, the shipped fonts and the translations.
    // With Fonts::InBackground the fonts load on a worker thread (the font
    // database is thread-safe) while the start goes on; finishFonts() waits for
    // them and makes them the app's faces, before anything draws text.
    enum class Fonts { Now, InBackground };
    static void initialiseProcess(QGuiApplication &app, Fonts fonts = Fonts::Now);
    static void finishFonts();
    // Reads the system's font configuration on a worker thread (several
    // milliseconds of parsing), so that it runs beside the store checks and the
    // application object; the font loading of initialiseProcess waits for it.
    static void readFontConfiguration();
    // For a window that is coming: draws the splash's icon and the images the
    // last start's first screens asked for on worker threads (TintedImageProvider);
    // the app root waits for them before it goes.
    static void drawStartImagesAhead();
    // Only the names (application, organisation, desktop entry): all the
    // background needs before a window is asked for.
    static void nameProcess();
    // What every QML engine of the app needs (image providers).
    static void configureEngine(QQmlEngine &engine);
    // The local services the app starts before its window: the four boxes in
    // their order, the home-screen widget feed and the live-activity channel
    // (a failure is printed and skips the rest), and the feed's reset when the
    // user's data is deleted; the rating requests of the editor and the lesson.
    static void startServices();
};

} // namespace dayloom
