/*
 * Tests for the login error table and the account flows in Auth: the user stream, sign-out for
 * anonymous and cloud accounts, copying the sign-in address into the user document, deleting all
 * data, and asking for the password again when the sign-in is too old. AuthTest starts a
 * ScreenTest with a "Settings" route and swaps the widget-feed hook for a counter.
 * cloudUserWithData builds the documents that deleteData must either remove or keep.
 */
#include "DataTest.h"

#include "core/Analytics.h"
#include "core/Log.h"
#include "data/Auth.h"
#include "data/Database.h"
#include "data/LoginErrors.h"
#include "data/SignupScreenState.h"

#include <QTest>

namespace dayloom {
namespace {


TEST(LoginErrorMessage, MapsEveryCodeOfTheTable)
{
    // Several codes share one message. The lowercase "too-many-requests", "requires-recent-login"
    // and the empty code all fall through to the generic message, while "ERROR_TOO_MANY_REQUESTS"
    // has a message of its own.
    const std::pair<const char *, const char *> rows[] = {
        {"ERROR_EMAIL_ALREADY_IN_USE", "Wrong email/password combination."},
        {"account-exists-with-different-credential", "Wrong email/password combination."},
        {"email-already-in-use", "Wrong email/password combination."},
        {"ERROR_WRONG_PASSWORD", "Wrong email/password combination."},
        {"wrong-password", "Wrong email/password combination."},
        {"ERROR_USER_NOT_FOUND", "Wrong email/password combination."},
        {"user-not-found", "Wrong email/password combination."},
        {"ERROR_USER_DISABLED", "User disabled."},
        {"user-disabled", "User disabled."},
        {"ERROR_TOO_MANY_REQUESTS", "Too many requests to log into this account."},
        {"ERROR_OPERATION_NOT_ALLOWED", "Server error, please try again later."},
        {"operation-not-allowed", "Server error, please try again later."},
        {"ERROR_INVALID_EMAIL", "Email address is invalid."},
        {"invalid-email", "Email address is invalid."},
        {"too-many-requests", "Login failed. Please try again."},
        {"requires-recent-login", "Login failed. Please try again."},
        {"", "Login failed. Please try again."},
    };
    for (const auto &[code, message] : rows) {
        // A fresh capture for each row, so the check sees only the single "errorcode == <code>"
        // line that this lookup logs.
        Log::Capture log;
        EXPECT_EQ(Utils::getLoginErrorMessage(code), QString::fromUtf8(message)) << code;
        EXPECT_EQ(log.lines(), QStringList {QStringLiteral("errorcode == ") + code});
    }
}

class AuthTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        start("Settings");
        // The hook is a coroutine that only counts its calls, so tests can check that the feed was
        // cleared exactly once.
        DataHooks::instance().clearWidgetFeed = [this]() -> QCoro::Task<void> {
            ++widgetClears;
            co_return;
        };
    }
    // A user with a cloud account, a routine with reminders, statistics and a shared copy.
    QString cloudUserWithData()
    {
        // The order matters: the user document and the routine come first, then its stats and
        // shared copy, and adding an email and password last turns the anonymous user into a cloud
        // account.
        const QString uid = signInAnon();
        run(Database::createUser(*auth().currentUser()));
        Routine r = withReminders(routine("Mine", 2, {"Monday"}));
        run(Database::createRoutine(r, false));
        run(Database::writeCompletionStats(r, CompletionStats {}));
        run(Database::shareRoutine(r));
        run(Auth::addEmailAddress("ada@example.org", "password1"));
        routineId = *r.id;
        return uid;
    }
    SignupScreenState *topSignupState() const
    {
        // Reads the properties of the top route and casts its "state" object. The result is null
        // if that route carries no SignupScreenState.
        const QVariantMap props = nav->data(nav->index(nav->rowCount() - 1), Navigator::PropertiesRole).toMap();
        return qobject_cast<SignupScreenState *>(props.value("state").value<QObject *>());
    }
    static Routine withReminders(Routine r)
    {
        // Giving the routine a start time is what makes creating it schedule reminders, as the
        // listScheduled checks show.
        r.startTime = Timestamp::fromLocal(LocalDateTime::fromFields(2024, 3, 5, 7, 30));
        return r;
    }
    int widgetClears = 0;
    QString routineId;
};

TEST_F(AuthTest, UserStreamStartsWithTheCurrentStateThenFollowsChanges)
{
    const QString first = signInAnon();
    std::vector<std::optional<QString>> seen;
    Subscription sub = Auth::user([&](const std::optional<AuthUser> &u) {
        seen.push_back(u ? std::optional<QString>(u->uid) : std::nullopt);
    });
    // Subscribing does not call back at once. The current user arrives only once events are
    // delivered.
    EXPECT_TRUE(seen.empty());
    deliver();
    EXPECT_EQ(seen, (std::vector<std::optional<QString>> {first}));
    run(Auth::signOut());
    deliver();
    EXPECT_EQ(seen.back(), std::nullopt);
    // After cancel, later sign-ins are not reported, so the list stays at the first uid plus the
    // sign-out.
    sub.cancel();
    signInAnon();
    deliver();
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(AuthTest, SignOutDeletesAnAnonymousUserButKeepsACloudAccount)
{
    run(Auth::signOut()); // nobody signed in: nothing happens

    const QString anon = signInAnon();
    Routine r = withReminders(routine("R", 1, {"Friday"}));
    run(Database::createRoutine(r, false));
    EXPECT_FALSE(center().listScheduled().empty());
    EXPECT_TRUE(Auth::isAnon());
    const QString analyticsId = Analytics::distinctId();
    run(Auth::signOut());
    // Signing out an anonymous user cancels its scheduled reminders, leaves no current user and
    // gives analytics a new identity.
    EXPECT_TRUE(center().listScheduled().empty());
    EXPECT_FALSE(Auth::getUser());
    EXPECT_NE(Analytics::distinctId(), analyticsId);
    // The next start makes a new anonymous user.
    EXPECT_NE(signInAnon(), anon);

    const QString uid = cloudUserWithData();
    EXPECT_FALSE(Auth::isAnon());
    run(Auth::signOut());
    EXPECT_FALSE(Auth::getUser());
    // A cloud account outlives sign-out: logging in with the same email and password returns the
    // same uid.
    EXPECT_EQ(run(Auth::loginUserWithEmail("ada@example.org", "password1"))->uid, uid);
}

TEST_F(AuthTest, WriteEmailCopiesTheSignInAddressOnlyWhenMissing)
{
    const QString uid = cloudUserWithData();
    // The call with true writes nothing. The call with false writes the sign-in address, which is
    // visible after delivery.
    Auth::writeEmailToFirebase(true);
    EXPECT_TRUE(data("users/" + uid).value("email").isNull());
    Auth::writeEmailToFirebase(false);
    deliver();
    EXPECT_EQ(data("users/" + uid).value("email"), Value("ada@example.org"));
}

TEST_F(AuthTest, DeleteDataRemovesTheUsersDocumentsAndShowsTheStart)
{
    const QString uid = cloudUserWithData();
    // A referral document is made so the test can show that deletion leaves it in place.
    run(Database::addReferral("referrer"));
    run(Auth::deleteData(nav.get()));
    // The stack is replaced by the single Start route, reminders are cancelled, the widget hook
    // runs once and the user is signed out.
    EXPECT_EQ(nav->routeNames(), QStringList {"Start"});
    EXPECT_TRUE(center().listScheduled().empty());
    EXPECT_EQ(widgetClears, 1);
    EXPECT_FALSE(Auth::getUser());
    EXPECT_FALSE(doc("users/" + uid).exists());
    EXPECT_FALSE(doc("users/" + uid + "/routines/" + routineId).exists());
    EXPECT_FALSE(doc("users/" + uid + "/stats/" + routineId).exists());
    // What others may hold links to stays.
    EXPECT_TRUE(doc("sharedRoutines/" + routineId).exists());
    EXPECT_TRUE(doc("referrals/referrer").exists());
}

TEST_F(AuthTest, StaleSignInAsksForThePasswordThenDeletes)
{
    const QString uid = cloudUserWithData();
    // Moving the clock 6 minutes on makes the sign-in too old. deleteData then pushes a Signup
    // route and deletes nothing, although it has already cleared the widget feed once.
    Clock::advance(6 * 60 * kMicrosPerSecond);
    run(Auth::deleteData(nav.get()));
    EXPECT_EQ(nav->routeNames(), (QStringList {"Settings", "Signup"}));
    EXPECT_TRUE(doc("users/" + uid).exists()); // nothing deleted yet
    EXPECT_EQ(widgetClears, 1);
    SignupScreenState *state = topSignupState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->title(), "Reauthenticate to delete data");
    EXPECT_EQ(state->mode(), "login");
    // The re-authentication form is login only, with its own title and explanation.
    EXPECT_FALSE(state->canSignUp());
    EXPECT_EQ(state->explanation(), "To ensure the security of your account, please sign in before deleting all data.");

    state->setEmail("ada@example.org");
    state->setPassword("wrong-password");
    run(state->submitForm());
    // A wrong password shows the table's message and leaves the data in place.
    EXPECT_EQ(state->formError(), "Wrong email/password combination.");
    EXPECT_TRUE(doc("users/" + uid).exists());

    state->setPassword("password1");
    run(state->submitForm());
    // The short wait lets the queued navigation and deletion that follow a good login finish.
    QTest::qWait(1);
    EXPECT_EQ(nav->routeNames(), QStringList {"Start"});
    EXPECT_FALSE(Auth::getUser());
    EXPECT_FALSE(doc("users/" + uid).exists());
    EXPECT_FALSE(doc("users/" + uid + "/routines/" + routineId).exists());
}

} // namespace
} // namespace dayloom
