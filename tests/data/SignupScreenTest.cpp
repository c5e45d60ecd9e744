/*
 * Tests the signup screen, both its state logic on its own and the QML screen driven by key clicks
 * and taps. SignupScreenState holds the mode, texts, validation and busy flag. The fixture builds
 * a state, hands it to a freshly loaded SignupScreen as its state property, then types and submits
 * while watching Auth, the log and the navigator's route stack. Validation runs before any
 * request, so bad input leaves the user anonymous.
 */
#include "DataTest.h"

#include "core/Log.h"
#include "data/Auth.h"
#include "data/Database.h"
#include "data/SignupScreenState.h"
#include "support/QmlFixture.h"

#include <QDir>
#include <QQuickItem>
#include <QTest>

namespace dayloom {
namespace {

using test::QmlFixture;

TEST(SignupValidators, EmailAndPasswordRules)
{
    // An empty string from validateEmail means valid, and every rejected address gets the same
    // message. Single-label domains, spaces, a doubled @ and a missing local part all fail.
    const std::pair<const char *, bool> emails[] = {
        {"ada@example.org", true}, {"a.b+c@mail.example.co", true}, {"", false},       {"ada", false},
        {"ada@", false},           {"@example.org", false},          {"ada@example", false}, {"a da@example.org", false},
        {"ada@@example.org", false},
    };
    for (const auto &[email, ok] : emails)
        EXPECT_EQ(SignupScreenState::validateEmail(email), ok ? QString() : "This email address is not valid") << email;
    // The limit is a length of 8 inclusive: seven characters and the empty string fail, and eight
    // pass.
    EXPECT_EQ(SignupScreenState::validatePassword("1234567"), "Password must be at least 8 characters");
    EXPECT_EQ(SignupScreenState::validatePassword(""), "Password must be at least 8 characters");
    EXPECT_EQ(SignupScreenState::validatePassword("12345678"), QString());
}

TEST(SignupTexts, TitleExplanationAndModeFollowTheConstructionValues)
{
    const QString replace = "If you already have a Dayloom account and choose to login, your local data will be "
                            "replaced with the data from your account.";
    const QString secure = "To ensure the security of your account, please sign in before deleting all data.";
    // The title is chosen by reauthenticate when it is set, otherwise by isLogin. Mode and
    // canSignUp follow isLogin only, so a reauthenticating signup still reports signup mode.
    const struct {
        bool isLogin, reauthenticate;
        const char *title;
        QString explanation;
        const char *mode;
    } cases[] = {
        {false, false, "Create Dayloom Cloud account", replace, "signup"},
        {true, false, "Login to Dayloom Cloud", QString(), "login"},
        {true, true, "Reauthenticate to delete data", secure, "login"},
        {false, true, "Reauthenticate to delete data", secure, "signup"},
    };
    for (const auto &c : cases) {
        SignupScreenState state(c.isLogin, c.reauthenticate);
        EXPECT_EQ(state.title(), c.title);
        EXPECT_EQ(state.explanation(), c.explanation);
        EXPECT_EQ(state.mode(), c.mode);
        EXPECT_EQ(state.canSignUp(), !c.isLogin);
    }
}

class SignupScreenTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        // Every screen test begins with the Start route on the stack, and the route checks compare
        // against it.
        ScreenTest::SetUp();
        start("Start");
    }
    void TearDown() override
    {
        // The loaded screen is destroyed before the base teardown runs, while the state it points
        // at is still alive.
        qml.reset();
        ScreenTest::TearDown();
    }
    // The screen as the user sees it, drawn from a state of our own.
    SignupScreenState *show(bool isLogin, bool reauthenticate = false)
    {
        // Each call replaces both the state and the loaded screen, so a test can show the screen
        // again in another mode.
        state = std::make_unique<SignupScreenState>(isLogin, reauthenticate);
        qml = std::make_unique<QmlFixture>();
        EXPECT_NE(qml->load("SignupScreen", {{"state", QVariant::fromValue<QObject *>(state.get())}}), nullptr);
        return state.get();
    }
    void type(const QString &field, const QString &text)
    {
        QQuickItem *item = qml->find(field);
        ASSERT_NE(item, nullptr) << field.toStdString();
        // The field is focused and cleared first, then each character is sent to the window as a
        // key click; toLatin1 limits typing to Latin-1 text.
        item->forceActiveFocus();
        item->setProperty("text", QString());
        for (const QChar c : text)
            QTest::keyClick(qml->window(), c.toLatin1());
        qml->settle(10);
    }
    void submitAndWait()
    {
        qml->tap("submitButton");
        // Polls for up to 200 rounds while the state reports busy, then settles once more so the
        // screen shows the finished request.
        for (int i = 0; i < 200 && state->busy(); ++i)
            qml->settle(5);
        qml->settle(10);
    }
    bool shown(const QString &name) const
    {
        QQuickItem *item = qml->find(name);
        // An item with zero width counts as hidden even when its visible flag is set.
        return item && item->isVisible() && item->width() > 0;
    }
    std::unique_ptr<SignupScreenState> state;
    std::unique_ptr<QmlFixture> qml;
};

TEST_F(SignupScreenTest, SignUpValidatesBeforeAnyRequestThenLinksTheAnonymousUser)
{
    const QString uid = signInAnon();
    show(false);
    EXPECT_EQ(qml->text("title"), "Create Dayloom Cloud account");
    EXPECT_TRUE(shown("explanation"));
    EXPECT_EQ(qml->text("submitText"), "SIGNUP");
    EXPECT_FALSE(shown("emailError"));

    // Submitting empty fields shows both messages at once.
    submitAndWait();
    EXPECT_TRUE(shown("emailError"));
    EXPECT_EQ(qml->text("emailError"), "This email address is not valid");
    EXPECT_EQ(qml->text("passwordError"), "Password must be at least 8 characters");

    type("emailField", "ada@example.org");
    type("passwordField", "1234567");
    submitAndWait();
    EXPECT_FALSE(shown("emailError"));
    EXPECT_EQ(qml->text("passwordError"), "Password must be at least 8 characters");
    // A valid email with a seven-character password is stopped locally: only the password error
    // remains and the account stays anonymous.
    EXPECT_TRUE(Auth::isAnon()); // nothing was sent

    type("passwordField", "12345678");
    Log::Capture log;
    submitAndWait();
    EXPECT_TRUE(log.contains("sign up"));
    EXPECT_FALSE(shown("passwordError"));
    EXPECT_FALSE(Auth::isAnon());
    // The uid is unchanged, so the anonymous user was upgraded with the email rather than replaced
    // by a new account.
    EXPECT_EQ(Auth::getUser()->uid, uid);
    EXPECT_EQ(Auth::getUser()->email, "ada@example.org");
    EXPECT_EQ(nav->routeNames(), QStringList {"Splash"});
}

TEST_F(SignupScreenTest, AnAddressInUseShowsTheTableMessageAndStays)
{
    signInAnon();
    // The address is claimed by one anonymous user; then a second anonymous user tries to sign up
    // with it and stays on Start.
    run(Auth::addEmailAddress("taken@example.org", "12345678"));
    signInAnon();
    show(false);
    type("emailField", "taken@example.org");
    type("passwordField", "abcdefgh");
    submitAndWait();
    EXPECT_TRUE(shown("formError"));
    EXPECT_EQ(qml->text("formError"), "Wrong email/password combination.");
    EXPECT_TRUE(Auth::isAnon());
    EXPECT_EQ(nav->routeNames(), QStringList {"Start"});
}

TEST_F(SignupScreenTest, LoginFromTheStartScreenLoadsTheAccountThroughTheSplash)
{
    const QString cloud = signInAnon();
    run(Database::createUser(*auth().currentUser()));
    run(Auth::addEmailAddress("ada@example.org", "12345678"));
    run(Auth::signOut());
    // The account with the email now exists in the database, and the screen is then used from a
    // different anonymous user.
    signInAnon(); // a new device's anonymous user

    show(true);
    EXPECT_EQ(qml->text("title"), "Login to Dayloom Cloud");
    EXPECT_FALSE(shown("explanation"));
    EXPECT_FALSE(shown("switchButton")); // no sign-up in login mode
    EXPECT_EQ(qml->text("submitText"), "LOGIN");
    type("emailField", "ada@example.org");
    type("passwordField", "12345678");
    Log::Capture log;
    submitAndWait();
    EXPECT_TRUE(log.contains("login"));
    EXPECT_EQ(nav->routeNames(), QStringList {"Splash"});
    // Logging in switches to the cloud account's uid, not the local anonymous one, and its account
    // record can be read.
    EXPECT_EQ(Auth::getUser()->uid, cloud);
    EXPECT_TRUE(run(Database::getAccount()).has_value());
}

TEST_F(SignupScreenTest, PasswordRecoveryWritesTheMailOrShowsTheError)
{
    signInAnon();
    run(Auth::addEmailAddress("ada@example.org", "12345678"));
    show(true);
    qml->tap("forgotPasswordButton");
    // Recover mode hides the password field, so only the email is submitted.
    EXPECT_EQ(state->mode(), "recover");
    EXPECT_FALSE(shown("passwordField"));
    EXPECT_EQ(qml->text("submitText"), "RECOVER");

    type("emailField", "nobody@example.org");
    Log::Capture log;
    submitAndWait();
    EXPECT_EQ(qml->text("formError"), "Wrong email/password combination.");
    // An unknown address gets the generic form error, while the log keeps the specific error code.
    EXPECT_TRUE(log.containsPrefix("[user-not-found]"));

    type("emailField", "ada@example.org");
    submitAndWait();
    EXPECT_FALSE(shown("formError"));
    EXPECT_TRUE(shown("notice"));
    // A successful recovery leaves exactly one file in the data directory's outbox.
    EXPECT_EQ(QDir(dataDir() + "/outbox").entryList(QDir::Files).size(), 1);

    qml->tap("switchButton"); // BACK
    EXPECT_EQ(state->mode(), "login");
    EXPECT_FALSE(shown("notice"));
}

} // namespace
} // namespace dayloom
