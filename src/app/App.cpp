#include "App.h"

#include "AppSetup.h"
#include "AppState.h"
#include "BottomNavState.h"
#include "data/Auth.h"
#include "data/Database.h"
#include "data/LinkService.h"
#include "data/StudyService.h"
#include "ui/Navigator.h"
#include "ui/ThemeSwitcher.h"
#include "core/Log.h"
#include "platform/NotificationCenter.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <utility>

namespace dayloom {

namespace {
App *g_app = nullptr;
}

App::App(bool savedModeDark, QObject *parent)
    : QObject(parent),
      themes_(std::make_unique<ThemeSwitcher>(ThemeSwitcher::defaultIdFor(savedModeDark))),
      state_(std::make_unique<AppState>(nullptr)),
      navigator_(std::make_unique<Navigator>(nullptr)),
      engine_(std::make_unique<QQmlApplicationEngine>())
{
    g_app = this;
    AppSetup::configureEngine(*engine_);
    ThemeSwitcher::setCurrent(themes_.get());
    Navigator::setCurrent(navigator_.get());
    AppState::setCurrent(state_.get());
    state_->listen();
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            emit resumed();
    });
    connect(this, &App::resumed, this, [] { StudyService::event(QStringLiteral("app_opened")); });
}

App::~App()
{
    engine_.reset();
    if (AppState::current() == state_.get())
        AppState::setCurrent(nullptr);
    if (g_app == this)
        g_app = nullptr;
}

App *App::instance() { return g_app; }

bool App::start()
{
    navigator_->push(QStringLiteral("/"), QStringLiteral("SplashScreen"), {}, Transition::None);
    engine_->load(QUrl(QStringLiteral("qrc:/Dayloom/App/AppRoot.qml")));
    if (engine_->rootObjects().isEmpty()) {
        Log::print(QStringLiteral("could not load the app window"));
        return false;
    }
    // A tapped notification only brings the app to the front; what it opens is the
    // action handler's business.
    connect(&NotificationCenter::instance(), &NotificationCenter::tapped, this, &App::bringToFront);
    if (QQuickWindow *w = window()) {
        // frameSwapped may come from the render thread, queued several times over:
        // the launch runs for the first only.
        auto launched = std::make_shared<bool>(false);
        connect(w, &QQuickWindow::frameSwapped, this, [this, launched] {
            if (std::exchange(*launched, true))
                return;
            launch();
        });
    }
    return true;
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

namespace {

QCoro::Task<void> signInAndOpenHome()
{
    try {
        std::optional<AuthUser> user = co_await Auth::firstUser();
        if (!user)
            user = co_await Auth::signInAnon();
        co_await Database::createUser(*user);
        co_await LinkService::creditPendingReferral();
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("sign-in failed: ") + QString::fromUtf8(e.what()));
    }
    BottomNavState::navigateHome();
}

} // namespace

void App::launch()
{
    signInAndOpenHome();
}

QQuickWindow *App::window() const
{
    return engine_->rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine_->rootObjects().first());
}

} // namespace dayloom
