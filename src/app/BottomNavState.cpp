/*
 * Holds the state of the home shell, made anew for each navigation to Home. It owns the state
 * object of the selected tab and rebuilds it on every switch. On each routine list from AppState
 * it schedules a widget refresh. Once the first frame is shown, it runs either the rating decision
 * or the import of a shared routine after a delay.
 */
#include "BottomNavState.h"

#include "HomeScreenState.h"

#include "core/Analytics.h"
#include "core/Log.h"
#include "data/Database.h"
#include "outreach/RatingService.h"
#include "data/LinkService.h"
#include "platform/BoxStore.h"
#include "platform/KeepAwake.h"
#include "ui/Navigator.h"
#include "widgetfeed/NextRoutineWidgetService.h"

#include <QTimer>
#include <qcoro/qcorotimer.h>

#if __has_include("stats/AnalyticsScreenState.h")
#include "stats/AnalyticsScreenState.h"
// Defined only when the insights header exists; without it tab 1 never gets a state and insights
// stays null.
#define DAYLOOM_HAS_INSIGHTS 1
#endif

namespace dayloom {

const QString BottomNavState::kRouteName = QStringLiteral("Home");

namespace {
const QString kLibraryScreen = QStringLiteral("OldRoutineLib");
const QString kInsightsScreen = QStringLiteral("AnalyticsScreen");
} // namespace

// app_ is a QPointer, so later callbacks see null once the AppState is gone.
BottomNavState::BottomNavState(std::optional<Account> account, bool askForRating, AppState *app, QObject *parent)
    : QObject(parent), app_(app ? app : AppState::current()), account_(std::move(account)), askForRating_(askForRating)
{
    if (app_) {
        connect(app_.data(), &AppState::routinesChanged, this, &BottomNavState::dependenciesChanged);
        connect(app_.data(), &AppState::accountChanged, this, [] { KeepAwake::enable(false); });
    }
    // Links opened while the shell is up open their import at once.
    LinkService::handleDynamicLinksForeground(this);
    // Builds the tab-0 state and runs the first refresh now, rather than waiting for the first
    // routinesChanged.
    makeTab();
    dependenciesChanged();
}

BottomNavState::~BottomNavState() = default;

void BottomNavState::navigateHome(std::optional<Account> account, bool askForRating)
{
    // Without a navigator no route takes ownership, so the state is deleted here.
    auto *state = new BottomNavState(std::move(account), askForRating); // the route owns it
    if (Navigator *nav = Navigator::current())
        nav->navigate(kRouteName, QStringLiteral("BottomNav"), {{QStringLiteral("state"), QVariant::fromValue<QObject *>(state)}});
    else
        delete state;
}

QObject *BottomNavState::home() const { return home_; }

QUrl BottomNavState::insightsUrl() const
{
    return insights_ ? Navigator::screenUrl(kInsightsScreen) : QUrl();
}

bool BottomNavState::canCreate() const { return Navigator::hasScreen(kLibraryScreen); }

void BottomNavState::makeTab()
{
    // Each visit to a tab starts its screen afresh.
    // (Later: the old screen may still be bound to its state until it unloads.)
    if (home_)
        home_->deleteLater();
    // Both tab states are cleared before one is made, so at most one exists at a time.
    home_ = nullptr;
    if (insights_)
        insights_->deleteLater();
    insights_ = nullptr;
    if (selectedTab_ == 0) {
        home_ = new HomeScreenState(app_, this);
        return;
    }
#ifdef DAYLOOM_HAS_INSIGHTS
    // Insights needs both the screen and a live AppState; otherwise insights_ stays null.
    if (Navigator::hasScreen(kInsightsScreen) && app_) {
        auto *insights = new AnalyticsScreenState(this);
        // feed pushes the current routines and stats. Using insights as the connections' context
        // ends them when that state is deleted on the next switch.
        const auto feed = [this, insights] {
            insights->setRoutines(*app_->routines());
            insights->setStats(app_->stats());
        };
        feed();
        connect(app_.data(), &AppState::routinesChanged, insights, feed);
        connect(app_.data(), &AppState::statsChanged, insights, feed);
        insights_ = insights;
    }
#endif
}

void BottomNavState::selectTab(int tab)
{
    // Only tabs 0 and 1 are accepted. The tap is recorded before the equality check, so tapping
    // the tab already shown is still counted.
    if (tab < 0 || tab > 1)
        return;
    Analytics::capture(tab == 0 ? QStringLiteral("nav_routines_tapped") : QStringLiteral("nav_insights_tapped"));
    if (tab == selectedTab_)
        return;
    selectedTab_ = tab;
    makeTab();
    emit selectedTabChanged();
}

void BottomNavState::createRoutine()
{
    Navigator *nav = Navigator::current();
    // Does nothing without a navigator or without the library screen.
    if (!nav || !canCreate())
        return;
    Analytics::capture(QStringLiteral("nav_create_routine_tapped"),
                       {{QStringLiteral("routines"), std::int64_t(app_ ? app_->routineCount() : 0)}});
    if (app_)
        app_->selectRoutine().reset();
    nav->push(QStringLiteral("Routine Library"), kLibraryScreen, {{QStringLiteral("onboarding"), false}});
}

void BottomNavState::dependenciesChanged()
{
    Log::print(QStringLiteral("dependencies changed"));
    // KeepAwake is switched off on every call, including the one from the constructor.
    KeepAwake::enable(false);
    if (!app_)
        return;
    const RoutineList list = app_->routines();
    if (list != seen_)
        seen_ = list;
    // Only while the shell is still shown: the timer dies with it.
    QTimer::singleShot(kWidgetDelayMs, this, [this] {
        if (app_)
            NextRoutineWidgetService::setRoutines(*app_->routines());
    });
}

void BottomNavState::shown()
{
    if (started_)
        return;
    // started_ makes later calls to shown do nothing.
    started_ = true;
    afterFirstFrame();
}

QCoro::Task<void> BottomNavState::afterFirstFrame()
{
    // (The shell may be gone by the time the waits end: nothing below touches it.)
    const bool askForRating = askForRating_;
    const std::optional<Account> handedOver = account_;
    const std::optional<Account> stored = co_await Database::getAccount();
    // The rating path needs both a stored account and the wish, and it prefers the account handed
    // over to the stored one; otherwise the shared-routine import runs after 500 ms instead.
    if (stored && askForRating) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(kRatingDelayMs));
        Log::print(QStringLiteral("determining to show review"));
        RatingService::decideRatingLogic(handedOver.value_or(*stored));
        co_return;
    }
    co_await QCoro::sleepFor(std::chrono::milliseconds(kImportDelayMs));
    co_await importSharedRoutine();
}

QCoro::Task<void> BottomNavState::importSharedRoutine()
{
    // Reads the string "id" from the "sharedRoutine" box; a missing box or a non-string id ends
    // the import quietly.
    BoxStore &boxes = BoxStore::instance();
    Box *box = boxes.findBox(QStringLiteral("sharedRoutine"));
    if (!box)
        co_return;
    const Value id = box->get(QStringLiteral("id"));
    if (!id.isString())
        co_return;
    const std::optional<Routine> routine = co_await Database::findSharedRoutine(id.toString());
    try {
        // The box is cleared whether or not the routine was found. A failed clear is only logged
        // and does not stop the import.
        box->clear();
    } catch (const BoxError &e) {
        Log::print(e.message());
    }
    if (routine)
        LinkService::showImport(*routine);
}

} // namespace dayloom
