#pragma once

#include <QObject>
#include <memory>
#include <vector>

class QUrl;

class QQmlEngine;
class QQmlComponent;
class QQuickWindow;

namespace dayloom {

class AppState;
class Navigator;
class ThemeSwitcher;

// The app root: owns the theme switcher, the navigator and the shared state for
// the process, opens the window and installs the splash screen as the first
// route, whose first frame starts the launch decision. The start sequence's
// deferred steps run once the screen the decision opens has been drawn.
class App : public QObject {
    Q_OBJECT
public:
    explicit App(bool savedModeDark, QObject *parent = nullptr);
    ~App() override;

    // Loads the window; answers false when the QML could not be loaded.
    bool start();
    // For a window that is coming: makes the engine and starts reading the
    // window's types on its loader thread, so that they load while the start
    // sequence opens the stores; the next App takes both.
    static void prepareEngine();
    QQuickWindow *window() const;
    QQmlEngine &engine() { return *engine_; }
    ThemeSwitcher &themes() { return *themes_; }
    Navigator &navigator() { return *navigator_; }
    AppState &state() { return *state_; }
    static App *instance();
    // The images the last start's first screens asked for (TintedImageProvider).
    static QString startupImagesFile();
    // Shows the window in front of the others and gives it the focus (a tapped
    // notification, a second start).
    void bringToFront();
    // Where every link handed to Dayloom from outside arrives: the one it was
    // started with, one opened by the desktop or a second start while it runs.
    // A link opened while Dayloom runs goes to the link handling, which refuses what is not ours.
    void openLink(const QUrl &link);

signals:
    // The application came back to the foreground.
    void resumed();

private:
    // What the start sequence left for later runs once the first screen after
    // the splash has been drawn (the home shell with its routines).
    void runDeferredAfterFirstScreen();
    void runDeferredOnceDrawn();
    void preload(const QUrl &url);

    std::unique_ptr<ThemeSwitcher> themes_;
    std::unique_ptr<AppState> state_;
    std::unique_ptr<Navigator> navigator_;
    std::unique_ptr<QQmlEngine> engine_;
    // The window, made from AppRoot.qml; it goes before the engine.
    std::unique_ptr<QObject> root_;
    // Components whose types load ahead of their use (kept so the loading goes on).
    std::vector<std::unique_ptr<QQmlComponent>> preloads_;
};

} // namespace dayloom
