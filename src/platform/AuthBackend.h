#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace dayloom {

namespace sql {
class Connection;
}

// A refusal of the account service with its error code ("email-already-in-use",
// "invalid-email", "wrong-password", "user-not-found", "requires-recent-login",
// "weak-password", "provider-already-linked", "no-current-user",
// "invalid-action-code", "expired-action-code", "internal"; from the cloud
// also "too-many-requests" and "network-request-failed").
class AuthError : public std::runtime_error {
public:
    AuthError(QString code, const QString &message);
    const QString &code() const { return code_; }
    QString message() const { return message_; }

private:
    QString code_;
    QString message_;
};

// A user as the app sees it.
struct AuthUser {
    QString uid;
    std::optional<QString> email;
    bool isAnonymous = true;
    bool operator==(const AuthUser &) const = default;
};

// The account service as the app sees it: the signed-in user, sign-in,
// linking, reset and deletion. State changes reach stateChanged() on the event
// loop after they happened, in order. Nothing secret is ever printed.
class AuthBackend : public QObject {
    Q_OBJECT
public:
    explicit AuthBackend(QObject *parent = nullptr) : QObject(parent) {}

    // The process-wide service, opened on first use: the cloud's when the
    // setting "cloudUrl" is set, else the embedded one in the data folder.
    static AuthBackend &instance();
    static void closeInstance();

    static constexpr int kUidLength = 28;
    static constexpr int kMinPasswordLength = 6;
    static constexpr std::int64_t kRecentLoginSeconds = 5 * 60;
    static constexpr std::int64_t kResetCodeSeconds = 60 * 60;

    // A well-formed address: one "@", a local part, a dotted domain, no blanks.
    static bool isValidEmail(const QString &email);

    std::optional<AuthUser> currentUser() const { return current_; }

    // Signs in a new anonymous user, replacing the current one.
    virtual AuthUser signInAnonymously() = 0;
    // Signs in with e-mail and password, replacing the current user.
    virtual AuthUser signInWithEmail(const QString &email, const QString &password) = 0;
    // Attaches an e-mail/password credential to the current (anonymous) user;
    // the uid stays, so the user's data stays.
    virtual AuthUser linkWithEmail(const QString &email, const QString &password) = 0;
    // The current user as stored now.
    virtual std::optional<AuthUser> reload() = 0;
    virtual void signOut() = 0;
    // Deletes the current account and signs out. An account with a password is
    // refused with "requires-recent-login" when its last sign-in is older than
    // five minutes (an anonymous account cannot sign in again, so it never is).
    // beforeDelete runs once the deletion is allowed and before the account
    // goes; if it throws, the account stays.
    virtual void deleteCurrentUser(const std::function<void(const QString &uid)> &beforeDelete = {}) = 0;
    // Sends the password-reset message for the address.
    virtual void sendPasswordResetEmail(const QString &email) = 0;
    // Sets a new password with the code of a reset message (single use).
    virtual void confirmPasswordReset(const QString &code, const QString &newPassword) = 0;

    // How many state changes there have been; each stateChanged() carries its number.
    std::uint64_t changeCount() const { return changes_; }

signals:
    // The signed-in user (or none) after change number `change`.
    void stateChanged(const std::optional<dayloom::AuthUser> &user, std::uint64_t change);

protected:
    // Makes user the current one and announces the change.
    void setCurrent(std::optional<AuthUser> user);
    static QString normalizedEmail(const QString &email);
    static void checkEmail(const QString &email);
    static void checkPassword(const QString &password);

    std::optional<AuthUser> current_;

private:
    std::uint64_t changes_ = 0;
};

// The embedded account service: accounts in one SQLite file ("accounts.sqlite"
// in the data folder), passwords kept only as Argon2id hashes, the signed-in
// session kept in the file so that it survives restarts. Password-reset mails
// are written as files into an outbox folder, since no mail server exists here.
class LocalAuthBackend : public AuthBackend {
    Q_OBJECT
public:
    LocalAuthBackend(const QString &file, const QString &outboxDir, QObject *parent = nullptr);
    ~LocalAuthBackend() override;

    static constexpr int kSchemaVersion = 1;

    AuthUser signInAnonymously() override;
    AuthUser signInWithEmail(const QString &email, const QString &password) override;
    AuthUser linkWithEmail(const QString &email, const QString &password) override;
    std::optional<AuthUser> reload() override;
    void signOut() override;
    void deleteCurrentUser(const std::function<void(const QString &uid)> &beforeDelete = {}) override;
    void sendPasswordResetEmail(const QString &email) override;
    void confirmPasswordReset(const QString &code, const QString &newPassword) override;

    const QString &outboxDir() const { return outbox_; }

    // What the cloud needs to take the signed-in account over: its uid, its
    // address and its password hash (empty for an anonymous account).
    struct Export {
        QString uid;
        std::optional<QString> email;
        QByteArray passwordHash;
    };
    std::optional<Export> exportCurrent() const;

private:
    struct Account;
    std::optional<Account> findByEmail(const QString &email) const;
    std::optional<Account> findByUid(const QString &uid) const;
    QString newUid() const;
    void startSession(const QString &uid);

    std::unique_ptr<sql::Connection> db_;
    QString outbox_;
};

} // namespace dayloom
