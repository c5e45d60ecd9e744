#include "LaunchDecision.h"

#include "AppState.h"
#include "BottomNavState.h"
#include "LaunchConfig.h"
#include "StartSequence.h"

#include "core/Analytics.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "data/Auth.h"
#include "data/Database.h"
#include "data/LinkService.h"
#include "model/ActiveRun.h"
#include "model/DateHelper.h"
#include "model/Providers.h"
#include "platform/KeepAwake.h"
#include "platform/NotificationCenter.h"
#include "reminders/NotificationService.h"
#include "runner/CompleteRoutineScreenState.h"
#include "runner/ContinueRoutineScreenState.h"
#include "runner/LiveActivity.h"
#include "runner/StreakScreenState.h"
#include "ui/Navigator.h"
#include "ui/Utils.h"

#include <QLocale>
#include <chrono>
#include <functional>
#include <qcoro/qcorosignal.h>

namespace dayloom {

const QString LaunchDecision::kStartScreen = QStringLiteral("StartScreen");
const QString LaunchDecision::kStartRoute = QStringLiteral("Start");
const QString LaunchDecision::kQuizScreen = QStringLiteral("OnboardingQuiz");
const QString LaunchDecision::kQuizRoute = QStringLiteral("Quiz");
const QString LaunchDecision::kGuideScreen = QStringLiteral("CreateRoutineGuide");
const QString LaunchDecision::kGuideRoute = QStringLiteral("Routine Guide");
const QString LaunchDecision::kRoutineScreen = QStringLiteral("RoutineScreen");
const QString LaunchDecision::kRoutineRoute = QStringLiteral("Routine");
const QString LaunchDecision::kNewsletterScreen = QStringLiteral("NewsletterScreen");
const QString LaunchDecision::kNewsletterRoute = QStringLiteral("Newsletter");

// ---- rules ----------------------------------------------------------------

std::int64_t LaunchDecision::minutesPast(const LocalDateTime &scheduledEnd, const LocalDateTime &now)
{
    // Whole minutes, cut toward zero like a duration's minutes.
    return now.microsSince(scheduledEnd) / (60 * std::int64_t(1'000'000));
}

LaunchDecision::SavedRunChoice LaunchDecision::choiceFor(std::int64_t minutesPast)
{
    if (minutesPast < kResumeBelowMinutes)
        return SavedRunChoice::Resume;
    if (minutesPast < kOfferBelowMinutes)
        return SavedRunChoice::Offer;
    return SavedRunChoice::GiveUp;
}

HourFormat LaunchDecision::hourFormatFor(const std::optional<QString> &stored, const QString &localeName)
{
    const QString twelve = QStringLiteral("jm");
    const QString twentyFour = QStringLiteral("Hm");
    if (!stored)
        return HourFormat(localeName.left(2) == QLatin1String("en") ? twelve : twentyFour);
    return HourFormat(*stored == QLatin1String("HH:mm") ? twentyFour : twelve);
}

bool LaunchDecision::needsCheckIn(const Account &account, const LocalDateTime &now)
{
    const LocalDateTime lastDay = DateHelper::toNormal(account.lastLogin.toLocal());
    return lastDay.isBefore(DateHelper::toNormal(now)) || account.checkIns.empty();
}

bool LaunchDecision::showsNewsletterPopup(const Account &account)
{
    return account.launchCount > kPopupAfterLaunches && !account.communityPopupTime && !account.communityEmail;
}

// ---- screens --------------------------------------------------------------

namespace {

QString reason(const std::exception &e) { return QString::fromUtf8(e.what()); }

// Runs a step whose failure is printed and does not stop the launch.
template <typename F>
void printed(F &&step)
{
    try {
        step();
    } catch (const std::exception &e) {
        Log::print(reason(e));
    }
}

QCoro::Task<void> printedTask(QCoro::Task<void> task)
{
    try {
        co_await task;
    } catch (const std::exception &e) {
        Log::print(reason(e));
    }
}

// Work whose result this launch does not read: while the start holds what can
// wait for the first screen, it waits there too (and is then not awaited);
// otherwise it is awaited here.
QCoro::Task<void> nowOrAfterFirstScreen(std::function<QCoro::Task<void>()> work)
{
    if (StartSequence::isHolding()) {
        StartSequence::defer({}, [work = std::move(work)] { printedTask(work()); });
        co_return;
    }
    co_await work();
}

void openHome() { BottomNavState::navigateHome(); }

// The route as the only one; the home shell while a build lacks the screen.
void navigateOrHome(const QString &screen, const QString &route, const QVariantMap &props = {})
{
    if (Navigator::hasScreen(screen))
        Utils::navigate(screen, route, props);
    else
        openHome();
}

QVariantMap withState(QObject *state) { return {{QStringLiteral("state"), QVariant::fromValue(state)}}; }

void select(const Routine &routine) { SelectRoutineProvider::current().setRoutine(std::make_shared<Routine>(routine)); }

QCoro::Task<void> launch(bool mayFallBack);

// The start flow in place of the splash. A build without the start screen
// makes the anonymous account the start screen would make and decides again
// (once: a second miss opens the home shell).
QCoro::Task<void> openStart(bool mayFallBack)
{
    Navigator *nav = Navigator::current();
    if (nav && Navigator::hasScreen(LaunchDecision::kStartScreen)) {
        nav->replaceTop(LaunchDecision::kStartRoute, LaunchDecision::kStartScreen);
        co_return;
    }
    if (!mayFallBack) {
        openHome();
        co_return;
    }
    try {
        std::optional<AuthUser> user = Auth::getUser();
        if (!user)
            user = co_await Auth::signInAnon();
        co_await Database::createUser(*user);
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("sign-in failed: ") + reason(e));
        openHome();
        co_return;
    }
    co_await launch(false);
}

// Step 14: the run the boxes kept. Answers true when a screen took over.
QCoro::Task<bool> handleSavedRun(const Account &account)
{
    try {
        // An empty or closed box leads straight to the clean-up below.
        const ActiveRunStore::ReadResult saved =
            ActiveRunStore::hasSavedRun() ? ActiveRunStore::read() : ActiveRunStore::ReadResult {};
        if (!saved.run && !saved.error.isEmpty())
            throw std::runtime_error(saved.error.toStdString());
        std::optional<Routine> routine;
        if (saved.run) {
            const std::vector<Routine> routines = co_await Database::getRoutines();
            for (const Routine &r : routines)
                if (r.id == saved.run->routineId)
                    routine = r;
        }
        if (routine) {
            const SavedRun &run = *saved.run;
            const std::int64_t past = LaunchDecision::minutesPast(run.info.scheduledEndTime, Clock::now());
            switch (LaunchDecision::choiceFor(past)) {
            case LaunchDecision::SavedRunChoice::Resume: {
                select(*routine);
                LaunchDecision::decideOnboardingScreen(account.onboardingStep, account.sawStreakScreenOnboarding);
                Analytics::capture(QStringLiteral("resume_routine"), {{QStringLiteral("minutesPast"), past}});
                const Timestamp start = routine->startToEnd.contains(QStringLiteral("0"))
                                            ? routine->startToEnd.value(QStringLiteral("0"))
                                            : Timestamp::fromLocal(Clock::now());
                const StepList steps = run.steps ? **run.steps : *routine->steps;
                auto *screen = new CompleteRoutineScreenState({*routine, steps, start, run.info, false});
                if (Navigator *nav = Navigator::current())
                    nav->push(CompleteRoutineScreenState::kRouteName, QStringLiteral("CompleteRoutineScreen"),
                              withState(screen));
                else
                    delete screen;
                co_return true;
            }
            case LaunchDecision::SavedRunChoice::Offer: {
                Analytics::capture(QStringLiteral("offer_continue_routine"), {{QStringLiteral("minutesPast"), past}});
                LaunchDecision::decideOnboardingScreen(account.onboardingStep, account.sawStreakScreenOnboarding);
                select(*routine);
                auto *screen = new ContinueRoutineScreenState(run.info, &SelectRoutineProvider::current());
                Navigator *nav = Navigator::current();
                if (!nav) {
                    delete screen;
                    co_return true;
                }
                co_await nav->push(ContinueRoutineScreenState::kRouteName, ContinueRoutineScreenState::kScreen,
                                   withState(screen));
                co_return true;
            }
            case LaunchDecision::SavedRunChoice::GiveUp:
                if (run.info.completionStats) {
                    CompletionStats stats = *run.info.completionStats;
                    stats.wasCancelled = true;
                    co_await Database::writeCompletionStats(*routine, stats);
                    ActiveRunStore::clearStats();
                }
                break;
            }
        }
    } catch (const std::exception &e) {
        Log::print(reason(e));
    }
    co_await printedTask(NotificationService::cancelProgressNotif());
    printed([] { ActiveRunStore::clearRun(); });
    co_return false;
}

// Step 15: the routine of the notification that launched the app.
QCoro::Task<bool> openLaunchRoutine(const Account &account)
{
    try {
        const std::optional<ReceivedAction> action = NotificationCenter::instance().takeLaunchAction();
        if (!action)
            co_return false;
        const std::vector<Routine> routines = co_await Database::getRoutines();
        const std::optional<Routine> routine = NotificationService::selectRoutine(*action, routines);
        if (!routine || !routine->id)
            co_return false;
        LaunchDecision::decideOnboardingScreen(account.onboardingStep, account.sawStreakScreenOnboarding);
        select(*routine);
        if (Navigator *nav = Navigator::current(); nav && Navigator::hasScreen(LaunchDecision::kRoutineScreen))
            nav->open(LaunchDecision::kRoutineRoute, LaunchDecision::kRoutineScreen,
                      {{QStringLiteral("routineId"), *routine->id}});
        co_return true;
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("error while getting launch action ") + reason(e));
    }
    co_return false;
}

// Steps 5 to 13: the account's launch bookkeeping.
QCoro::Task<void> recordLaunch(const Account &account)
{
    // 5. The sign-in address, when the account has none.
    printed([&] { Auth::writeEmailToFirebase(account.email.has_value() && !account.email->isEmpty()); });

    // 6. A referral that a link left behind.
    co_await LinkService::creditPendingReferral();

    // 7. The launch event and whether the device shows live activities.
    Analytics::capture(QStringLiteral("app_launched"));
    try {
        Singleton::instance().liveActivitiesSupported = co_await Utils::canRunLiveActivities();
    } catch (const std::exception &e) {
        Log::print(reason(e));
    }

    // 8. This login's time for the streak reminders (not awaited). Nothing in
    // the launch reads it, so while the start holds its work for the first
    // screen it waits there too: the launch does not pay for its write.
    StartSequence::defer({}, [] { printedTask(NotificationService::addLoginTime()); });

    // 9. Flags and configuration; the shared configuration document on its own
    // (not awaited, and held for the first screen like step 8).
    LaunchConfig::readFlags(account);
    Singleton::instance().studyConsentGivenAt =
        account.studyConsentGivenAt ? std::optional(account.studyConsentGivenAt->toLocal()) : std::nullopt;
    StartSequence::defer({}, [] { Database::setVortellePromo(); });

    // 10. The user's referral link, made once.
    if (!account.referLink || account.referLink->isEmpty()) {
        try {
            if (const auto user = Auth::getUser()) {
                const QString link = co_await LinkService::createReferLink(user->uid);
                ValueMap change {{QStringLiteral("referLink"), link}};
                co_await Database::writeUserData(std::move(change));
            }
        } catch (const std::exception &e) {
            Log::print(reason(e));
        }
    }

    // 11. How times of day are printed.
    Singleton::instance().hourFormat = LaunchDecision::hourFormatFor(account.hourFormat, QLocale::system().name());

    // 12. Count the launch (only later launches read the count: step 18 reads
    // the account as it was).
    co_await nowOrAfterFirstScreen([] {
        return Database::writeUserData({{QStringLiteral("launchCount"), FieldValue::increment(std::int64_t(1))}});
    });

    // 13. The day's check-in, and the streak reminders planned anew.
    const LocalDateTime now = Clock::now();
    if (LaunchDecision::needsCheckIn(account, now)) {
        ValueMap checkIn {{QStringLiteral("lastLogin"), Timestamp::fromLocal(now)},
                          {QStringLiteral("checkIns"), FieldValue::arrayUnion({Value(Timestamp::fromLocal(now))})}};
        co_await Database::writeUserData(std::move(checkIn));
        if (Singleton::instance().streakFeature && account.showAccountabilityStreak)
            co_await printedTask(NotificationService::createReminderSchedule(account.checkIns, true, account.logins));
    }
}

QCoro::Task<void> dataRead()
{
    AppState *state = AppState::current();
    if (!state || !state->isListening() || state->dataRead())
        co_return;
    // Never longer than this: a stream that does not answer leaves home to
    // show its rows when they come.
    co_await qCoro(state, &AppState::firstDataRead, std::chrono::milliseconds(LaunchDecision::kDataWaitMs));
}

QCoro::Task<void> resyncReminders(bool routineAlarm)
{
    try {
        const std::vector<Routine> routines = co_await Database::getRoutines();
        co_await NotificationService::syncNotifs(routines, routineAlarm);
    } catch (const std::exception &e) {
        Log::print(reason(e));
    }
}

QCoro::Task<void> decide(bool mayFallBack)
{
    // 3. The account and the remote configuration.
    const std::optional<Account> read = co_await Database::getAccount();
    try {
        co_await FirebaseRemoteConfigService::setupFirebaseRemoteConfig();
    } catch (const std::exception &e) {
        Log::print(reason(e));
    }
    // 4. No account document: the start flow.
    if (!read) {
        co_await openStart(mayFallBack);
        co_return;
    }
    const Account account = *read;
    co_await recordLaunch(account);

    // 14. An interrupted run.
    if (co_await handleSavedRun(account))
        co_return;
    // 15. The routine of a tapped notification.
    if (co_await openLaunchRoutine(account))
        co_return;
    // 16. Reminders in step with the routines; the schedule keeps the last plan
    // until the first screen is drawn, so the start waits for none of this.
    co_await nowOrAfterFirstScreen([routineAlarm = account.routineAlarm] { return resyncReminders(routineAlarm); });
    // 17. The screen the onboarding step calls for, once the routines and their
    // statistics are read (a moment after the account), so that the home shell
    // is made with them and its first frame shows them.
    co_await dataRead();
    LaunchDecision::decideOnboardingScreen(account.onboardingStep, account.sawStreakScreenOnboarding);
    // 18. The newsletter pop-up, once, from the sixth launch on.
    if (LaunchDecision::showsNewsletterPopup(account) && Navigator::hasScreen(LaunchDecision::kNewsletterScreen))
        if (Navigator *nav = Navigator::current())
            nav->open(LaunchDecision::kNewsletterRoute, LaunchDecision::kNewsletterScreen,
                      {{QStringLiteral("isPopup"), true}});
}

QCoro::Task<void> launch(bool mayFallBack)
{
    // 1. Keep-awake off; the analytics identity.
    printed([] { KeepAwake::enable(false); });
    printed([] { Singleton::instance().analyticsDistinctId = Analytics::distinctId(); });

    // 2. Nobody signed in: the start flow.
    std::optional<AuthUser> user;
    try {
        user = co_await Auth::firstUser();
    } catch (const std::exception &e) {
        Log::print(reason(e));
    }
    if (!user) {
        co_await openStart(mayFallBack);
        co_return;
    }
    bool failed = false;
    try {
        co_await decide(mayFallBack);
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("error during splash ") + reason(e));
        failed = true;
    }
    if (failed)
        co_await openStart(false);
}

} // namespace

QCoro::Task<void> LaunchDecision::run() { return launch(true); }

void LaunchDecision::decideOnboardingScreen(std::int64_t onboardingStep, bool sawStreakScreenOnboarding)
{
    if (onboardingStep == 1) {
        navigateOrHome(kGuideScreen, kGuideRoute);
    } else if (onboardingStep == 0) {
        navigateOrHome(kQuizScreen, kQuizRoute);
    } else if (onboardingStep == 2 && !sawStreakScreenOnboarding && Singleton::instance().streakFeature) {
        Database::writeUserData({{QStringLiteral("sawStreakScreenOnboarding"), true}});
        Utils::navigate(StreakScreenState::kScreen, StreakScreenState::kRouteName,
                        {{QStringLiteral("onboarding"), true}});
    } else {
        openHome();
    }
}

} // namespace dayloom
