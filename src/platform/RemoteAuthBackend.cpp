/*
 * Forwards each account operation to the cloud server through callOrThrow, which turns any failed
 * reply into an AuthError, and keeps current_ in step with the session stored in CloudConnection.
 * The constructor takes over an embedded account when no session exists, storing a session marked
 * importPending that carries the local password hash. Sign-ins build a fresh session in
 * startSession, while linking and reload copy the stored session and change only its email.
 * Deletion checks recent sign-in, runs the caller's hook, then flushes pending writes before
 * asking the server.
 */
#include "RemoteAuthBackend.h"

#include "core/Log.h"

#include <QDateTime>
#include <QFile>

namespace dayloom {

namespace {

std::string str(const QString &s) { return s.toStdString(); }
std::int64_t nowSeconds() { return QDateTime::currentSecsSinceEpoch(); }

} // namespace

RemoteAuthBackend::RemoteAuthBackend(CloudConnection &cloud, const QString &localAccounts, QObject *parent)
    : AuthBackend(parent), cloud_(cloud)
{
    // Only without a session: an existing cloud session is never replaced by the local file, and
    // an empty path or missing file skips the takeover.
    if (!cloud_.session() && !localAccounts.isEmpty() && QFile::exists(localAccounts)) {
        try {
            LocalAuthBackend local(localAccounts, QString());
            if (const auto account = local.exportCurrent()) {
                CloudConnection::Session s;
                s.uid = account->uid;
                s.email = account->email;
                // importPending marks a session the server does not know yet; signOut skips the
                // server call for such a session.
                s.importPending = true;
                s.importHash = account->passwordHash;
                s.signedInAt = nowSeconds();
                cloud_.setSession(s);
            }
        } catch (const std::exception &e) {
            // An unreadable local file is only logged, leaving the backend signed out.
            Log::print(QStringLiteral("cloud: the local account cannot be read: ") + QString::fromUtf8(e.what()));
        }
    }
    // Either the session the connection already held or the one just imported.
    if (cloud_.session())
        current_ = userOf(*cloud_.session());
    // The account deleted or given a new password on another device: here the
    // user is signed out, as after a deletion on this one.
    connect(&cloud_, &CloudConnection::sessionEnded, this, [this](const QString &uid) {
        // A session ending for another uid leaves the current user alone.
        if (current_ && current_->uid == uid)
            setCurrent(std::nullopt);
    });
}

// A user without an email address counts as anonymous.
AuthUser RemoteAuthBackend::userOf(const CloudConnection::Session &s) { return AuthUser {s.uid, s.email, !s.email.has_value()}; }

OrderedJson RemoteAuthBackend::callOrThrow(const QString &path, const OrderedJson &body, bool authed)
{
    const CloudConnection::Reply reply = cloud_.callNow(path, body, authed);
    if (!reply.ok())
        throw AuthError(reply.code(), reply.message());
    return reply.body;
}

AuthUser RemoteAuthBackend::startSession(const OrderedJson &answer, bool passwordGiven)
{
    // passwordGiven stamps signedInAt with now, else 0; deleteCurrentUser compares this stamp
    // against kRecentLoginSeconds for email accounts.
    cloud_.setSession(CloudConnection::sessionFrom(answer, passwordGiven ? nowSeconds() : 0));
    const AuthUser user = userOf(*cloud_.session());
    setCurrent(user);
    return user;
}

AuthUser RemoteAuthBackend::signInAnonymously()
{
    // Sent without authentication; the anonymous session is still stamped as a fresh sign-in.
    return startSession(callOrThrow(QStringLiteral("/v1/auth/anonymous"), OrderedJson::object(), false), true);
}

AuthUser RemoteAuthBackend::signInWithEmail(const QString &email, const QString &password)
{
    // The normalized address is only checked; the server receives the address as typed.
    checkEmail(normalizedEmail(email));
    return startSession(callOrThrow(QStringLiteral("/v1/auth/signIn"), {{"email", str(email)}, {"password", str(password)}}, false), true);
}

AuthUser RemoteAuthBackend::linkWithEmail(const QString &email, const QString &password)
{
    if (!current_)
        throw AuthError(QStringLiteral("no-current-user"), QStringLiteral("No user is signed in."));
    if (!current_->isAnonymous)
        throw AuthError(QStringLiteral("provider-already-linked"), QStringLiteral("This user already has an email address."));
    checkEmail(normalizedEmail(email));
    // Password rules apply when a password is set here or by reset, not on sign-in.
    checkPassword(password);
    const OrderedJson user = callOrThrow(QStringLiteral("/v1/auth/link"), {{"email", str(email)}, {"password", str(password)}}, true);
    // A copy of the stored session keeps its other fields; the stamp is refreshed since a password
    // was just entered.
    CloudConnection::Session s = *cloud_.session();
    s.email = QString::fromStdString(user["email"].get<std::string>());
    s.signedInAt = nowSeconds();
    cloud_.setSession(s);
    const AuthUser out = userOf(s);
    setCurrent(out);
    return out;
}

std::optional<AuthUser> RemoteAuthBackend::reload()
{
    // Nobody signed in: no server call.
    if (!current_)
        return std::nullopt;
    const OrderedJson user = callOrThrow(QStringLiteral("/v1/auth/me"), OrderedJson::object(), true);
    CloudConnection::Session s = *cloud_.session();
    // An answer whose "email" is absent or not a string makes the user anonymous again.
    s.email = user["email"].is_string() ? std::optional<QString>(QString::fromStdString(user["email"].get<std::string>())) : std::nullopt;
    cloud_.setSession(s);
    current_ = userOf(s);
    return current_;
}

void RemoteAuthBackend::signOut()
{
    // A failed server sign-out is only logged; the local sign-out below happens in every case.
    if (cloud_.session() && !cloud_.session()->importPending) {
        // The session ends on the server too; offline it simply expires.
        const CloudConnection::Reply reply = cloud_.callNow(QStringLiteral("/v1/auth/signOut"), OrderedJson::object(), true);
        if (!reply.ok())
            Log::print(QStringLiteral("cloud: sign-out not confirmed: ") + reply.code());
    }
    cloud_.setSession(std::nullopt);
    setCurrent(std::nullopt);
}

void RemoteAuthBackend::deleteCurrentUser(const std::function<void(const QString &uid)> &beforeDelete)
{
    if (!current_ || !cloud_.session())
        throw AuthError(QStringLiteral("no-current-user"), QStringLiteral("No user is signed in."));
    const CloudConnection::Session s = *cloud_.session();
    // Anonymous users skip the recent-login check; email users must have signed in within
    // kRecentLoginSeconds.
    if (s.email && nowSeconds() - s.signedInAt > kRecentLoginSeconds)
        throw AuthError(QStringLiteral("requires-recent-login"),
                        QStringLiteral("This operation is sensitive and requires recent authentication. Log in again."));
    // The hook runs while the account still exists, so its writes can reach the server under the
    // uid.
    if (beforeDelete)
        beforeDelete(s.uid);
    // The writes of beforeDelete need the account to reach the server.
    if (flush_ && !flush_(15000))
        throw AuthError(QStringLiteral("network-request-failed"), QStringLiteral("The cloud server cannot be reached."));
    // The session is cleared only after the server confirmed the deletion; an AuthError here
    // leaves the user signed in.
    callOrThrow(QStringLiteral("/v1/auth/delete"), OrderedJson::object(), true);
    cloud_.setSession(std::nullopt);
    setCurrent(std::nullopt);
}

void RemoteAuthBackend::sendPasswordResetEmail(const QString &email)
{
    checkEmail(normalizedEmail(email));
    callOrThrow(QStringLiteral("/v1/auth/reset"), {{"email", str(email)}}, false);
}

void RemoteAuthBackend::confirmPasswordReset(const QString &code, const QString &newPassword)
{
    checkPassword(newPassword);
    // The reset code goes to the server unchecked; only the new password is checked locally.
    callOrThrow(QStringLiteral("/v1/auth/confirmReset"), {{"code", str(code)}, {"password", str(newPassword)}}, false);
}

} // namespace dayloom
