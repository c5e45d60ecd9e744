/*
 * Runs the start screen's anonymous sign-up as a coroutine guarded by the loading flag. It signs
 * in anonymously, creates the user record, confirms the account exists, records analytics and
 * attribution, then goes to the splash screen. Any exception on the way is logged and leaves the
 * user on this screen with the button usable again. The remaining actions open the cloud login or
 * launch URLs held in settings.
 */
#include "StartScreenState.h"

#include "core/Analytics.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "data/Auth.h"
#include "data/Database.h"
#include "data/SignupScreenState.h"
#include "model/DateHelper.h"
#include "platform/Attribution.h"
#include "platform/UrlLauncher.h"
#include "ui/Utils.h"

#include <QPointer>
#include <QTimer>
#include <qcoro/qcorotimer.h>
#include <stdexcept>

namespace dayloom {

const QString StartScreenState::kRouteName = QStringLiteral("Start");

void StartScreenState::setLoading(bool on)
{
    // Emits only on a real change.
    if (loading_ == on)
        return;
    loading_ = on;
    emit loadingChanged();
}

// Called from QML without waiting; the returned task is dropped.
void StartScreenState::getStartedTapped() { getStarted(); }

QCoro::Task<bool> StartScreenState::getStarted()
{
    // A second tap while loading returns false at once, so only one sign-up runs at a time.
    if (loading_)
        co_return false;
    setLoading(true);
    // The awaits below may outlive the page, so self is checked before members are touched at the
    // end.
    QPointer<StartScreenState> self(this);
    bool started = false;
    // One turn of the event loop first, so the overlay is drawn before the work.
    QTimer turn;
    turn.setSingleShot(true);
    turn.start(0);
    co_await turn;
    try {
        const AuthUser user = co_await Auth::signInAnon();
        // An empty uid counts as no sign-in: nothing is recorded, there is no navigation, and the
        // method answers false.
        if (!user.uid.isEmpty()) {
            Log::print(QStringLiteral("received user cred"));
            Analytics::identify(user.uid);
            Analytics::capture(QStringLiteral("sign_up"), {{QStringLiteral("method"), Value("anonymous")}});
            co_await Database::createUser(user);
            // createUser reports its own failures; without the account the next
            // launch would come back here, so stay and let the user try again.
            if (!co_await Database::getAccount())
                throw std::runtime_error("the account could not be created");
            Analytics::setPersonProperties(
                {{QStringLiteral("sign_up_date"), Value(DateHelper::toNormal(Clock::now()).toIso())}});
            Attribution::reportInstallReferrer(user.uid);
            Utils::navigate(QStringLiteral("SplashScreen"), QStringLiteral("Splash"));
            started = true;
        }
    } catch (const std::exception &e) {
        Log::print(QString::fromUtf8(e.what()));
    }
    // Cleared after both success and failure, but only if the object still exists.
    if (self)
        self->setLoading(false);
    co_return started;
}

void StartScreenState::loginFromCloud() { SignupScreenState::open(true); }

void StartScreenState::openTerms() { UrlLauncher::launchSetting(QStringLiteral("termsUrl")); }

void StartScreenState::openPrivacyPolicy() { UrlLauncher::launchSetting(QStringLiteral("privacyPolicyUrl")); }

} // namespace dayloom
