#pragma once

#include "AuthBackend.h"
#include "CloudConnection.h"

namespace dayloom {

// The account service of the cloud server. Account operations wait for the
// server (on a local event loop) and fail with "network-request-failed" when
// it cannot be reached; the signed-in user stays while offline. When the
// cloud is turned on over an embedded account, that account (uid, address and
// password hash) is taken over by the server at the first chance, so the user
// keeps the same id and every document. A session the server ended (the
// account deleted elsewhere, a new password) signs the user out here too.
class RemoteAuthBackend : public AuthBackend {
    Q_OBJECT
public:
    // localAccounts: the embedded service's file to take over (may not exist).
    RemoteAuthBackend(CloudConnection &cloud, const QString &localAccounts, QObject *parent = nullptr);

    AuthUser signInAnonymously() override;
    AuthUser signInWithEmail(const QString &email, const QString &password) override;
    AuthUser linkWithEmail(const QString &email, const QString &password) override;
    std::optional<AuthUser> reload() override;
    void signOut() override;
    void deleteCurrentUser(const std::function<void(const QString &uid)> &beforeDelete = {}) override;
    void sendPasswordResetEmail(const QString &email) override;
    void confirmPasswordReset(const QString &code, const QString &newPassword) override;

    // Waits (at most timeoutMs) until every write made so far has reached the
    // server; the store installs it. An account is deleted only after that.
    void setFlushWrites(std::function<bool(int timeoutMs)> flush) { flush_ = std::move(flush); }

private:
    OrderedJson callOrThrow(const QString &path, const OrderedJson &body, bool authed);
    AuthUser startSession(const OrderedJson &answer, bool passwordGiven);
    static AuthUser userOf(const CloudConnection::Session &s);

    CloudConnection &cloud_;
    std::function<bool(int)> flush_;
};

} // namespace dayloom
