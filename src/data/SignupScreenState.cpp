/*
 * Backs the sign-up, login, reauthentication and password-recovery screen as one QObject. Setters
 * and mode switches update the fields, clear errors and emit changed. submit runs submitForm,
 * which validates, marks the form busy and awaits login, signUp or recoverPassword according to
 * the mode. Each of these answers an error message, empty on success, which submitForm stores in
 * formError_. A successful recovery also sets a notice.
 */
#include "SignupScreenState.h"

#include "Auth.h"
#include "LoginErrors.h"

#include "core/Analytics.h"
#include "core/Log.h"
#include "platform/AuthBackend.h"
#include "ui/Navigator.h"
#include "ui/Utils.h"

namespace dayloom {

namespace {

const QString kLogin = QStringLiteral("login");
const QString kSignup = QStringLiteral("signup");
const QString kRecover = QStringLiteral("recover");

void showSplash() { Utils::navigate(QStringLiteral("SplashScreen"), QStringLiteral("Splash")); }

} // namespace

// The starting mode follows isLogin, and backToLogin returns to this same mode.
SignupScreenState::SignupScreenState(bool isLogin, bool reauthenticate, std::function<void()> onLoggedIn,
                                     QObject *parent)
    : QObject(parent),
      isLogin_(isLogin),
      reauthenticate_(reauthenticate),
      onLoggedIn_(std::move(onLoggedIn)),
      mode_(isLogin ? kLogin : kSignup)
{
}

void SignupScreenState::open(bool isLogin, bool reauthenticate, std::function<void()> onLoggedIn, Navigator *nav)
{
    // A null nav falls back to the current navigator.
    auto *state = new SignupScreenState(isLogin, reauthenticate, std::move(onLoggedIn)); // the route owns it
    (nav ? nav : Navigator::current())->open(QStringLiteral("Signup"), QStringLiteral("SignupScreen"),
                               {{QStringLiteral("state"), QVariant::fromValue<QObject *>(state)}});
}

QString SignupScreenState::validateEmail(const QString &email)
{
    // Surrounding spaces are ignored, which matches the trimmed email that submitForm sends.
    return AuthBackend::isValidEmail(email.trimmed()) ? QString() : tr("This email address is not valid");
}

QString SignupScreenState::validatePassword(const QString &password)
{
    // Only the length is checked: seven characters fail and eight pass.
    return password.size() >= 8 ? QString() : tr("Password must be at least 8 characters");
}

QString SignupScreenState::title() const
{
    if (reauthenticate_)
        return tr("Reauthenticate to delete data");
    return isLogin_ ? tr("Login to Dayloom Cloud") : tr("Create Dayloom Cloud account");
}

QString SignupScreenState::explanation() const
{
    if (reauthenticate_)
        return tr("To ensure the security of your account, please sign in before deleting all data.");
    if (!isLogin_)
        return tr("If you already have a Dayloom account and choose to login, your local data will be replaced with "
                  "the data from your account.");
    return {};
}

void SignupScreenState::setEmail(const QString &email)
{
    // Unchanged text returns early, so a field's error is cleared only by a real edit.
    if (email == email_)
        return;
    email_ = email;
    emailError_.clear();
    emit changed();
}

void SignupScreenState::setPassword(const QString &password)
{
    if (password == password_)
        return;
    password_ = password;
    passwordError_.clear();
    emit changed();
}

void SignupScreenState::setMode(const QString &mode)
{
    // Every mode change clears all three errors and the notice, so a message from one mode never
    // shows in another.
    mode_ = mode;
    emailError_.clear();
    passwordError_.clear();
    formError_.clear();
    notice_.clear();
    emit changed();
}

void SignupScreenState::switchMode()
{
    // Ignored in recovery and when canSignUp is false; otherwise it toggles between login and
    // signup.
    if (canSignUp() && mode_ != kRecover)
        setMode(mode_ == kLogin ? kSignup : kLogin);
}

void SignupScreenState::showRecovery() { setMode(kRecover); }

void SignupScreenState::backToLogin() { setMode(isLogin_ ? kLogin : kSignup); }

bool SignupScreenState::validate()
{
    emailError_ = validateEmail(email_);
    // Recovery needs only the email, so the password error is cleared there instead of checked.
    passwordError_ = mode_ == kRecover ? QString() : validatePassword(password_);
    emit changed();
    return emailError_.isEmpty() && passwordError_.isEmpty();
}

void SignupScreenState::submit() { submitForm(); }

QCoro::Task<void> SignupScreenState::submitForm()
{
    // A repeat submit while a request runs, or an invalid form, does nothing; validate has already
    // set the field errors.
    if (busy_ || !validate())
        co_return;
    // The screen may be destroyed while a request is awaited; the QPointer shows whether this
    // object still exists afterwards.
    QPointer<SignupScreenState> self(this);
    busy_ = true;
    formError_.clear();
    notice_.clear();
    emit changed();
    // The inputs are copied before the await, so edits made while the form is busy do not change
    // the request.
    const QString mode = mode_;
    const QString email = email_.trimmed();
    const QString password = password_;
    QString message;
    if (mode == kRecover)
        message = co_await recoverPassword(email);
    else if (mode == kSignup)
        message = co_await signUp(email, password);
    else
        message = co_await login(email, password);
    if (!self)
        co_return;
    busy_ = false;
    formError_ = message;
    // Only a successful recovery shows a notice; for login and signup, an empty message just
    // clears the form error.
    if (mode == kRecover && message.isEmpty())
        notice_ = tr("We sent you an email with a link to reset your password.");
    emit changed();
}

QCoro::Task<QString> SignupScreenState::login(QString email, QString password)
{
    Log::print(QStringLiteral("login"));
    Analytics::capture(QStringLiteral("login"));
    std::optional<AuthUser> user;
    try {
        user = co_await Auth::loginUserWithEmail(email, password);
    } catch (const AuthError &e) {
        co_return Utils::getLoginErrorMessage(e.code());
    }
    // A null user without an error gives an empty message and no navigation.
    if (user) {
        // A caller-supplied onLoggedIn replaces the default move to the splash screen.
        if (onLoggedIn_)
            onLoggedIn_();
        else
            showSplash();
    }
    co_return QString();
}

QCoro::Task<QString> SignupScreenState::signUp(QString email, QString password)
{
    if (!canSignUp())
        co_return QString();
    Log::print(QStringLiteral("sign up"));
    Analytics::capture(QStringLiteral("sign_up"), {{QStringLiteral("method"), QStringLiteral("email")}});
    // Empty input ends here with no message and no account call.
    if (email.isEmpty() || password.isEmpty())
        co_return QString();
    std::optional<AuthUser> user;
    try {
        user = co_await Auth::addEmailAddress(email, password);
    } catch (const AuthError &e) {
        co_return Utils::getLoginErrorMessage(e.code());
    }
    if (user) {
        Analytics::capture(QStringLiteral("cloud_account_created"));
        showSplash();
    }
    co_return QString();
}

QCoro::Task<QString> SignupScreenState::recoverPassword(QString email)
{
    try {
        co_await Auth::resetPassword(email);
    } catch (const AuthError &e) {
        // The exception's text is printed before its code is mapped to a message.
        Log::print(QString::fromUtf8(e.what()));
        co_return Utils::getLoginErrorMessage(e.code());
    }
    co_return QString();
}

} // namespace dayloom
