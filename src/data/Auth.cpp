/*
 * Implements the app's account operations as calls on the AuthBackend singleton, wrapped as QCoro
 * tasks that contain no co_await. The user stream combines two paths: a queued first delivery of
 * the current user, and a connection to stateChanged that is filtered by the backend's change
 * counter. A shared flag lets the returned Subscription silence both paths. Sign-out and deletion
 * cancel every notification through NotificationCenter before the account call. Deletion also
 * passes the backend a callback that removes the users/{uid} document tree.
 */
#include "Auth.h"

#include "Database.h"

#include "core/Analytics.h"
#include "core/Log.h"
#include "platform/DocumentStore.h"
#include "platform/NotificationCenter.h"

#include <QMetaObject>

namespace dayloom {

namespace {

void cancelAllNotifications() { NotificationCenter::instance().cancelAll(); }

} // namespace

Subscription Auth::user(std::function<void(const std::optional<AuthUser> &)> onUser)
{
    AuthBackend &backend = AuthBackend::instance();
    // The flag is shared by both lambdas and the Subscription. After cancelling, a first event
    // that is already queued is dropped, which disconnect alone could not do.
    auto alive = std::make_shared<bool>(true);
    // Changes made before subscribing are already in the first event.
    const std::uint64_t seen = backend.changeCount();
    const auto connection = QObject::connect(
        &backend, &AuthBackend::stateChanged, [onUser, alive, seen](const std::optional<AuthUser> &u, std::uint64_t change) {
            if (*alive && change > seen)
                onUser(u);
        });
    QMetaObject::invokeMethod(
        &backend,
        [onUser, alive, initial = backend.currentUser()] {
            if (*alive)
                onUser(initial);
        },
        Qt::QueuedConnection);
    return Subscription([connection, alive] {
        *alive = false;
        QObject::disconnect(connection);
    });
}

std::optional<AuthUser> Auth::getUser() { return AuthBackend::instance().currentUser(); }

bool Auth::isAnon()
{
    const auto u = getUser();
    return !u || u->isAnonymous;
}

QCoro::Task<std::optional<AuthUser>> Auth::firstUser()
{
    // The embedded service knows its state at once: the first event carries it.
    co_return getUser();
}

QCoro::Task<AuthUser> Auth::signInAnon() { co_return AuthBackend::instance().signInAnonymously(); }

QCoro::Task<std::optional<AuthUser>> Auth::loginUserWithEmail(QString email, QString password)
{
    co_return AuthBackend::instance().signInWithEmail(email, password);
}

QCoro::Task<std::optional<AuthUser>> Auth::addEmailAddress(QString email, QString password)
{
    AuthBackend &backend = AuthBackend::instance();
    if (!backend.currentUser())
        co_return std::nullopt;
    backend.linkWithEmail(email, password);
    co_return backend.reload();
}

QCoro::Task<void> Auth::resetPassword(QString email)
{
    AuthBackend::instance().sendPasswordResetEmail(email);
    co_return;
}

QCoro::Task<void> Auth::signOut()
{
    const auto current = getUser();
    if (!current)
        co_return;
    // A failing analytics reset is only logged; notifications are still cancelled and the user is
    // still signed out or deleted.
    try {
        Analytics::reset();
    } catch (const std::exception &e) {
        Log::print(QString::fromUtf8(e.what()));
    }
    cancelAllNotifications();
    if (current->isAnonymous)
        AuthBackend::instance().deleteCurrentUser();
    else
        AuthBackend::instance().signOut();
}

QCoro::Task<void> Auth::deleteUserAndData()
{
    cancelAllNotifications();
    // No server cleans up after a deleted account here, so its documents go with
    // it. Shared copies and referral records, which others may link to, stay.
    AuthBackend::instance().deleteCurrentUser([](const QString &uid) {
        const DocPath account = DocPath::of({QStringLiteral("users"), uid});
        DocumentStore::instance().removeTree(account);
    });
    co_return;
}

void Auth::writeEmailToFirebase(bool accountHasEmail)
{
    const auto current = getUser();
    // Skips when nobody is signed in, when the user has no address, or when the caller says the
    // account already has one.
    if (!current || !current->email || accountHasEmail)
        return;
    ValueMap data {{QStringLiteral("email"), *current->email}};
    // The returned task is not awaited, so this call does not wait for the write to finish.
    Database::writeUserData(std::move(data));
}

} // namespace dayloom
