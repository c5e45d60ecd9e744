#pragma once

#include "Subscription.h"

#include "platform/AuthBackend.h"

#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dayloom {

class Navigator;

// The app's side of the account service: the signed-in user, sign-in, linking
// an e-mail address, password reset, sign-out and deletion. Service refusals
// arrive as AuthError with the service's code.
class Auth {
public:
    // The authentication-state stream: the current user (or none) on the next
    // turn of the event loop, then every change, in order.
    static Subscription user(std::function<void(const std::optional<AuthUser> &)> onUser);
    static std::optional<AuthUser> getUser();
    // True when nobody is signed in or the user is anonymous.
    static bool isAnon();
    // The user the first authentication-state event carries.
    static QCoro::Task<std::optional<AuthUser>> firstUser();

    static QCoro::Task<AuthUser> signInAnon();
    static QCoro::Task<std::optional<AuthUser>> loginUserWithEmail(QString email, QString password);
    // Null when nobody is signed in.
    static QCoro::Task<std::optional<AuthUser>> addEmailAddress(QString email, QString password);
    static QCoro::Task<void> resetPassword(QString email);
    // Signed in only: forgets the analytics identity, cancels every notification,
    // then deletes an anonymous user (it could never be reached again) or signs out.
    static QCoro::Task<void> signOut();
    // Signed in only: deletes the user's documents and account and shows the
    // start screen; a stale sign-in first asks for the password again.
    static QCoro::Task<void> deleteData(Navigator *context);
    // Copies the sign-in address into the account when it lacks one; not awaited.
    static void writeEmailToFirebase(bool accountHasEmail);

    // Cancels all notifications, deletes every document under users/{uid} and
    // then the account itself. Raises AuthError ("requires-recent-login"…).
    static QCoro::Task<void> deleteUserAndData();
};

} // namespace dayloom
