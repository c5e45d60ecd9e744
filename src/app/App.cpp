#include "App.h"

#include "AppSetup.h"
#include "AppState.h"
#include "BottomNavState.h"
#include "LaunchDecision.h"
#include "StartSequence.h"
#include "data/LinkService.h"
#include "data/StudyService.h"
#include "ui/Launcher.h"
#include "ui/Navigator.h"
#include "ui/ThemeSwitcher.h"
#include "ui/TintedImageProvider.h"
#include "core/Paths.h"
#include "core/Log.h"
#include "platform/NotificationCenter.h"
#include "portability/RecoveryNoticeState.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <memory>
#include <utility>

namespace dayloom {

namespace {
App *g_app = nullptr;
const QString kSplashRoute = QStringLiteral("/");
const QUrl kRootUrl(QStringLiteral("qrc:/Dayloom/App/AppRoot.qml"));

// The engine made ahead of the App that takes it, with the window's types
// loading (prepareEngine()); a process that ends before any App took them
// drops them while the application object still exists.
struct PreparedEngine {
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQmlComponent> root;
};
PreparedEngine g_prepared;

std::unique_ptr<QQmlEngine> makeEngine()
{
    auto engine = std::make_unique<QQmlEngine>();
    AppSetup::configureEngine(*engine);
    return engine;
}

// A component whose types load on the engine's loader thread ahead of its use.
std::unique_ptr<QQmlComponent> startLoading(QQmlEngine &engine, const QUrl &url)
{
    return std::make_unique<QQmlComponent>(&engine, url, QQmlComponent::Asynchronous);
}

// The launch decision, then the notice of data set aside at the start.
QCoro::Task<void> launch()
{
    co_await LaunchDecision::run();
    RecoveryNoticeState::showIfNeeded();
}
}

App::App(bool savedModeDark, QObject *parent)
    : QObject(parent),
      themes_(std::make_unique<ThemeSwitcher>(ThemeSwitcher::defaultIdFor(savedModeDark))),
      state_(std::make_unique<AppState>(nullptr)),
      navigator_(std::make_unique<Navigator>(nullptr)),
      engine_(g_prepared.engine ? std::move(g_prepared.engine) : makeEngine())
{
    g_app = this;
    // Qt.quit() and Qt.exit() end the application.
    connect(engine_.get(), &QQmlEngine::quit, qGuiApp, &QCoreApplication::quit, Qt::QueuedConnection);
    connect(engine_.get(), &QQmlEngine::exit, qGuiApp, &QCoreApplication::exit, Qt::QueuedConnection);
    ThemeSwitcher::setCurrent(themes_.get());
    Navigator::setCurrent(navigator_.get());
    AppState::setCurrent(state_.get());
    state_->listen();
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            emit resumed();
    });
    connect(this, &App::resumed, this, [] { StudyService::event(QStringLiteral("app_opened")); });
    // The window's types load on the engine's loader thread while the start
    // finishes (the fonts); start() then finds them read.
    if (g_prepared.root)
        preloads_.push_back(std::move(g_prepared.root));
    else
        preload(kRootUrl);
}

void App::prepareEngine()
{
    if (g_prepared.engine)
        return;
    g_prepared.engine = makeEngine();
    g_prepared.root = startLoading(*g_prepared.engine, kRootUrl);
    qAddPostRoutine([] {
        g_prepared.root.reset();
        g_prepared.engine.reset();
    });
}

void App::preload(const QUrl &url)
{
    preloads_.push_back(startLoading(*engine_, url));
}

App::~App()
{
    Launcher::setLaunch({});
    preloads_.clear();
    root_.reset();
    engine_.reset();
    TintedImageProvider::dropPrepared();
    if (AppState::current() == state_.get())
        AppState::setCurrent(nullptr);
    if (g_app == this)
        g_app = nullptr;
}

App *App::instance() { return g_app; }

QString App::startupImagesFile() { return Paths::dataFile(QStringLiteral("startup-images")); }

bool App::start()
{
    // The splash decides where the app opens once its first frame is drawn.
    Launcher::setLaunch([] { launch(); });
    // The fonts loading since the window was asked for are needed from here on.
    AppSetup::finishFonts();
    navigator_->push(kSplashRoute, QStringLiteral("SplashScreen"), {}, Transition::None);
    // The images the splash and the screen after it ask for are listed for the
    // next start, which draws them ahead (AppSetup); the list is written once
    // that screen is drawn.
    TintedImageProvider::startRecording();
    StartSequence::defer({}, [] { TintedImageProvider::finishRecording(startupImagesFile()); });
    // The window's types were read ahead (or are waited for here). A plain
    // engine: the application engine would also look for translation files
    // beside AppRoot.qml, which the app keeps elsewhere (AppSetup).
    QQmlComponent component(engine_.get(), kRootUrl);
    root_.reset(component.create());
    if (!qobject_cast<QQuickWindow *>(root_.get())) {
        Log::print(QStringLiteral("could not load the app window: ") + component.errorString());
        root_.reset();
        return false;
    }
    runDeferredAfterFirstScreen();
    // While the splash draws and the launch decides, the engine's loader thread
    // reads the home shell's types, which most launches open next.
    preload(Navigator::screenUrl(QStringLiteral("BottomNav")));
    // A tapped notification only brings the app to the front; what it opens is the
    // action handler's business.
    connect(&NotificationCenter::instance(), &NotificationCenter::tapped, this, &App::bringToFront);
    return true;
}

void App::runDeferredAfterFirstScreen()
{
    if (!StartSequence::isHolding())
        return;
    // The first screen the launch decision puts in place of the splash, once drawn.
    auto left = std::make_shared<QMetaObject::Connection>();
    *left = connect(navigator_.get(), &Navigator::stackChanged, this, [this, left] {
        if (navigator_->routeNames().contains(kSplashRoute))
            return;
        disconnect(*left);
        runDeferredOnceDrawn();
    });
}

void App::runDeferredOnceDrawn()
{
    // The home shell draws its rows once the routines and statistics are read:
    // the deferred work waits for those, so it does not hold up the first full frame.
    if (navigator_->routeNames().value(0) == BottomNavState::kRouteName && !state_->dataRead()) {
        auto read = std::make_shared<QMetaObject::Connection>();
        *read = connect(state_.get(), &AppState::firstDataRead, this, [this, read] {
            disconnect(*read);
            runDeferredOnceDrawn();
        });
        return;
    }
    QQuickWindow *w = window();
    if (!w) {
        StartSequence::runDeferred();
        return;
    }
    auto drawn = std::make_shared<QMetaObject::Connection>();
    *drawn = connect(w, &QQuickWindow::frameSwapped, this, [drawn] {
        disconnect(*drawn);
        StartSequence::runDeferred();
    }, Qt::QueuedConnection);
}

void App::bringToFront()
{
    QQuickWindow *w = window();
    if (!w)
        return;
    if (w->windowStates() & Qt::WindowMinimized)
        w->setWindowStates(w->windowStates() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->requestActivate();
}

void App::openLink(const QUrl &link)
{
    LinkService::receiveLink(link.toString(QUrl::FullyEncoded), false);
}

QQuickWindow *App::window() const
{
    return qobject_cast<QQuickWindow *>(root_.get());
}

} // namespace dayloom
