/*
 * Implements the embedded account service on one SQLite file opened through sql::Connection with
 * kMigrations, together with the helpers shared by every AuthBackend. The constructor restores the
 * signed-in user from the session table's single slot. Each operation first validates its input
 * and may refuse by throwing AuthError. It then runs its queries through guarded, using a
 * transaction when several rows change, and ends with setCurrent, which counts the change and
 * queues stateChanged. Reset codes are random text stored only as hashes with an expiry time, and
 * the code itself goes into a message file in the outbox.
 */
#include "AuthBackend.h"

#include "Credentials.h"
#include "RemoteAuthBackend.h"
#include "SqliteFile.h"

#include "core/Clock.h"
#include "core/Paths.h"
#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <sodium.h>

namespace dayloom {

// passwordHash stays empty and email stays unset when the row has NULL there, as anonymous rows
// do. lastSignIn is what deleteCurrentUser compares with the current time.
struct LocalAuthBackend::Account {
    QString uid;
    std::optional<QString> email;
    QByteArray passwordHash;
    std::int64_t lastSignIn = 0; // microseconds since the epoch
};

namespace {

// One script creates all three tables. Because SQLite lets a UNIQUE column hold many NULLs, any
// number of anonymous accounts can exist without an email.
const std::vector<const char *> kMigrations = {
    "CREATE TABLE accounts ("
    "  uid TEXT PRIMARY KEY,"
    "  email TEXT UNIQUE,"
    "  password_hash TEXT,"
    "  created_at INTEGER NOT NULL,"
    "  last_sign_in INTEGER NOT NULL);"
    // slot 1 holds the signed-in user of this device.
    "CREATE TABLE session (slot INTEGER PRIMARY KEY CHECK (slot = 1), uid TEXT NOT NULL);"
    // Only a hash of each reset code is kept; the code itself is only in the message.
    "CREATE TABLE reset_codes ("
    "  code_hash TEXT PRIMARY KEY,"
    "  uid TEXT NOT NULL,"
    "  expires_at INTEGER NOT NULL)",
};

// instance fills this lazily and closeInstance empties it, so the next instance() call builds a
// new backend and reads the settings again.
std::unique_ptr<AuthBackend> &globalBackend()
{
    static std::unique_ptr<AuthBackend> backend;
    return backend;
}

[[noreturn]] void refuse(const char *code, const QString &message)
{
    throw AuthError(QString::fromLatin1(code), message);
}

// Hands body to sql::rethrowAs<AuthError> and returns whatever body returns, so callers can use it
// around lookups as well as writes.
template <typename F>
auto guarded(F &&body) -> decltype(body())
{
    return sql::rethrowAs<AuthError>(std::forward<F>(body));
}

using credentials::hashOf;
using credentials::passwordMatches;
using credentials::randomText;

QByteArray hashPassword(const QString &password)
{
    // An empty result is taken as a memory failure and refused with "internal".
    QByteArray hash = credentials::hashPassword(password);
    if (hash.isEmpty())
        refuse("internal", QStringLiteral("password hashing ran out of memory"));
    return hash;
}

} // namespace

void AuthBackend::checkPassword(const QString &password)
{
    // The length counts QString code units. For example, a 5-character password is refused with
    // "weak-password" and a 6-character one passes.
    if (password.size() < AuthBackend::kMinPasswordLength)
        refuse("weak-password", QStringLiteral("Password should be at least %1 characters").arg(AuthBackend::kMinPasswordLength));
}

namespace {

std::int64_t nowMicros() { return Clock::now().micros(); }

} // namespace

// what() reads "[code] message", for example "[wrong-password] The password is invalid.". code()
// and message() keep the two parts apart.
AuthError::AuthError(QString code, const QString &message)
    : std::runtime_error(QStringLiteral("[%1] %2").arg(code, message).toStdString()),
      code_(std::move(code)),
      message_(message)
{
}

LocalAuthBackend::LocalAuthBackend(const QString &file, const QString &outboxDir, QObject *parent)
    : AuthBackend(parent), outbox_(outboxDir)
{
    // sodium_init returns 1 when it has already run, so only a negative result, meaning failure,
    // stops construction.
    if (sodium_init() < 0)
        refuse("internal", QStringLiteral("the crypto library cannot start"));
    // Reset messages carry sign-in codes: the outbox is for the owner only.
    if (!outbox_.isEmpty()) {
        Paths::makePrivate(outbox_);
        // Files already in the outbox, hidden ones included, are restricted as well as the folder
        // itself.
        for (const QString &name : QDir(outbox_).entryList(QDir::Files | QDir::Hidden))
            Paths::makePrivate(QDir(outbox_).filePath(name));
    }
    guarded([&] { db_ = std::make_unique<sql::Connection>(file, kMigrations); });
    // A session naming a uid that has no account row leaves current_ empty. A restored user counts
    // as anonymous exactly when the row has no email.
    guarded([&] {
        sql::Statement stmt(db_->handle(), "SELECT uid FROM session WHERE slot = 1");
        if (stmt.step()) {
            if (auto account = findByUid(stmt.text(0)))
                current_ = AuthUser {account->uid, account->email, !account->email.has_value()};
        }
    });
}

LocalAuthBackend::~LocalAuthBackend() = default;

AuthBackend &AuthBackend::instance()
{
    auto &backend = globalBackend();
    if (!backend) {
        // The choice of backend is made once. Changing cloudUrl afterwards only takes effect after
        // closeInstance.
        if (!Settings::value(QStringLiteral("cloudUrl")).isEmpty())
            backend = std::make_unique<RemoteAuthBackend>(CloudConnection::instance(), Paths::dataFile(QStringLiteral("accounts.sqlite")));
        else
            backend = std::make_unique<LocalAuthBackend>(Paths::dataFile(QStringLiteral("accounts.sqlite")),
                                                         Paths::dataDir() + QStringLiteral("/outbox"));
    }
    return *backend;
}

void AuthBackend::closeInstance() { globalBackend().reset(); }

bool AuthBackend::isValidEmail(const QString &email)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?"
                       "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*\\.[A-Za-z]{2,}$"));
    return email.size() <= 254 && pattern.match(email).hasMatch();
}

QString AuthBackend::normalizedEmail(const QString &email) { return email.trimmed().toLower(); }

void AuthBackend::checkEmail(const QString &email)
{
    if (!isValidEmail(email))
        refuse("invalid-email", QStringLiteral("The email address is badly formatted."));
}

std::optional<LocalAuthBackend::Account> LocalAuthBackend::findByEmail(const QString &email) const
{
    sql::Statement stmt(db_->handle(), "SELECT uid, email, password_hash, last_sign_in FROM accounts WHERE email = ?1");
    stmt.bindText(1, email);
    if (!stmt.step())
        return std::nullopt;
    // The email column is read without a NULL check because the WHERE clause only matches a row
    // whose email equals the given address.
    return Account {stmt.text(0), stmt.text(1), stmt.text(2).toUtf8(), stmt.integer(3)};
}

std::optional<LocalAuthBackend::Account> LocalAuthBackend::findByUid(const QString &uid) const
{
    sql::Statement stmt(db_->handle(), "SELECT uid, email, password_hash, last_sign_in FROM accounts WHERE uid = ?1");
    stmt.bindText(1, uid);
    if (!stmt.step())
        return std::nullopt;
    Account a {stmt.text(0), std::nullopt, {}, stmt.integer(3)};
    if (!stmt.isNull(1))
        a.email = stmt.text(1);
    if (!stmt.isNull(2))
        a.passwordHash = stmt.text(2).toUtf8();
    return a;
}

// Draws kUidLength random characters until no account has that uid. Inside signInAnonymously's
// transaction, the check and the insert commit together.
QString LocalAuthBackend::newUid() const
{
    for (;;) {
        QString uid = randomText(kUidLength);
        if (!findByUid(uid))
            return uid;
    }
}

void LocalAuthBackend::startSession(const QString &uid)
{
    // The slot is fixed at 1, so there is at most one session row, and each sign-in overwrites the
    // previous one.
    sql::Statement stmt(db_->handle(), "INSERT OR REPLACE INTO session (slot, uid) VALUES (1, ?1)");
    stmt.bindText(1, uid);
    stmt.step();
}

void AuthBackend::setCurrent(std::optional<AuthUser> user)
{
    current_ = user;
    // The counter rises at once, but the signal is queued, so listeners run on the event loop
    // after the caller returns. They can order changes or drop stale ones by their number.
    const std::uint64_t change = ++changes_;
    QMetaObject::invokeMethod(this, [this, user, change] { emit stateChanged(user, change); }, Qt::QueuedConnection);
}

AuthUser LocalAuthBackend::signInAnonymously()
{
    AuthUser user;
    guarded([&] {
        db_->transaction([&] {
            user.uid = newUid();
            // ?2 fills both created_at and last_sign_in with the same moment.
            sql::Statement insert(db_->handle(), "INSERT INTO accounts (uid, created_at, last_sign_in) VALUES (?1, ?2, ?2)");
            insert.bindText(1, user.uid);
            insert.bindInt(2, nowMicros());
            insert.step();
            startSession(user.uid);
        });
    });
    setCurrent(user);
    return user;
}

AuthUser LocalAuthBackend::signInWithEmail(const QString &email, const QString &password)
{
    const QString address = normalizedEmail(email);
    checkEmail(address);
    // Nothing is written before both checks pass. An unknown address refuses with
    // "user-not-found", and a mismatching password with "wrong-password".
    const auto account = guarded([&] { return findByEmail(address); });
    if (!account)
        refuse("user-not-found", QStringLiteral("There is no user record corresponding to this identifier."));
    if (!passwordMatches(account->passwordHash, password))
        refuse("wrong-password", QStringLiteral("The password is invalid."));
    guarded([&] {
        db_->transaction([&] {
            // The refreshed last_sign_in is what lets deleteCurrentUser pass its recent-login
            // check during the next five minutes.
            sql::Statement touch(db_->handle(), "UPDATE accounts SET last_sign_in = ?2 WHERE uid = ?1");
            touch.bindText(1, account->uid);
            touch.bindInt(2, nowMicros());
            touch.step();
            startSession(account->uid);
        });
    });
    const AuthUser user {account->uid, account->email, false};
    setCurrent(user);
    return user;
}

AuthUser LocalAuthBackend::linkWithEmail(const QString &email, const QString &password)
{
    // Linking keeps the current uid and only applies to an anonymous user, so a user who already
    // has an address is refused.
    if (!current_)
        refuse("no-current-user", QStringLiteral("No user is signed in."));
    if (!current_->isAnonymous)
        refuse("provider-already-linked", QStringLiteral("This user already has an email address."));
    const QString address = normalizedEmail(email);
    checkEmail(address);
    checkPassword(password);
    if (guarded([&] { return findByEmail(address); }))
        refuse("email-already-in-use", QStringLiteral("The email address is already in use by another account."));
    // The costly hash is computed only after every check has passed, and outside the transaction.
    const QByteArray hash = hashPassword(password);
    const QString uid = current_->uid;
    guarded([&] {
        db_->transaction([&] {
            sql::Statement link(db_->handle(),
                                "UPDATE accounts SET email = ?2, password_hash = ?3, last_sign_in = ?4 WHERE uid = ?1");
            link.bindText(1, uid);
            link.bindText(2, address);
            // The hash is stored as Latin-1 text in the TEXT column, and findByEmail and findByUid
            // read it back with toUtf8.
            link.bindText(3, QString::fromLatin1(hash));
            link.bindInt(4, nowMicros());
            link.step();
        });
    });
    const AuthUser user {uid, address, false};
    setCurrent(user);
    return user;
}

std::optional<LocalAuthBackend::Export> LocalAuthBackend::exportCurrent() const
{
    if (!current_)
        return std::nullopt;
    const auto account = guarded([&] { return findByUid(current_->uid); });
    if (!account)
        return std::nullopt;
    return Export {account->uid, account->email, account->passwordHash};
}

std::optional<AuthUser> LocalAuthBackend::reload()
{
    if (!current_)
        return std::nullopt;
    const auto account = guarded([&] { return findByUid(current_->uid); });
    // A signed-in uid whose row is gone is refused. Otherwise current_ is refreshed directly
    // rather than through setCurrent, so no stateChanged is sent and the change count stays the
    // same.
    if (!account)
        refuse("user-not-found", QStringLiteral("The user no longer exists."));
    current_ = AuthUser {account->uid, account->email, !account->email.has_value()};
    return current_;
}

void LocalAuthBackend::signOut()
{
    // Every session row is deleted before the change is announced.
    guarded([&] { db_->exec("DELETE FROM session"); });
    setCurrent(std::nullopt);
}

void LocalAuthBackend::deleteCurrentUser(const std::function<void(const QString &uid)> &beforeDelete)
{
    if (!current_)
        refuse("no-current-user", QStringLiteral("No user is signed in."));
    const QString uid = current_->uid;
    const auto account = guarded([&] { return findByUid(uid); });
    // Only accounts with an email are checked. For example, a last sign-in 6 minutes ago gives
    // 360,000,000 µs, which exceeds 300 × 1,000,000 and is refused, while 4 minutes passes. A
    // missing row skips the check.
    if (account && account->email
        && nowMicros() - account->lastSignIn > kRecentLoginSeconds * 1'000'000)
        refuse("requires-recent-login",
               QStringLiteral("This operation is sensitive and requires recent authentication. Log in again."));
    // beforeDelete runs before the transaction starts, so if it throws, nothing has been deleted
    // yet.
    if (beforeDelete)
        beforeDelete(uid);
    guarded([&] {
        db_->transaction([&] {
            // The account, its reset codes and its session go in one transaction.
            for (const char *sqlText : {"DELETE FROM accounts WHERE uid = ?1", "DELETE FROM reset_codes WHERE uid = ?1",
                                        "DELETE FROM session WHERE uid = ?1"}) {
                sql::Statement stmt(db_->handle(), sqlText);
                stmt.bindText(1, uid);
                stmt.step();
            }
        });
    });
    setCurrent(std::nullopt);
}

void LocalAuthBackend::sendPasswordResetEmail(const QString &email)
{
    const QString address = normalizedEmail(email);
    checkEmail(address);
    const auto account = guarded([&] { return findByEmail(address); });
    if (!account)
        refuse("user-not-found", QStringLiteral("There is no user record corresponding to this identifier."));
    // A 40-character code is made. Only hashOf(code) is stored, with an expiry of now plus
    // kResetCodeSeconds, that is 3600 s.
    const QString code = randomText(40);
    guarded([&] {
        db_->transaction([&] {
            sql::Statement insert(db_->handle(), "INSERT INTO reset_codes (code_hash, uid, expires_at) VALUES (?1, ?2, ?3)");
            insert.bindText(1, hashOf(code));
            insert.bindText(2, account->uid);
            insert.bindInt(3, nowMicros() + kResetCodeSeconds * 1'000'000);
            insert.step();
        });
    });
    // The outbox is created owner-only if needed before the message, holding the plain code and
    // the linkDomain setting, is written for the normalized address.
    Paths::ensurePrivateDir(outbox_);
    if (!credentials::writeResetMail(outbox_, address, Settings::value(QStringLiteral("linkDomain")), code))
        refuse("internal", QStringLiteral("the reset message cannot be written to the outbox"));
}

void LocalAuthBackend::confirmPasswordReset(const QString &code, const QString &newPassword)
{
    // The new password is checked before the code is looked up, so a weak password is refused even
    // when the code is valid.
    checkPassword(newPassword);
    const QString codeHash = hashOf(code);
    QString uid;
    std::int64_t expiresAt = 0;
    guarded([&] {
        sql::Statement find(db_->handle(), "SELECT uid, expires_at FROM reset_codes WHERE code_hash = ?1");
        find.bindText(1, codeHash);
        if (find.step()) {
            uid = find.text(0);
            expiresAt = find.integer(1);
        }
    });
    // An unknown hash leaves uid empty and refuses with "invalid-action-code". A known code past
    // expires_at refuses with "expired-action-code" and keeps its row.
    if (uid.isEmpty())
        refuse("invalid-action-code", QStringLiteral("The reset code is invalid or was already used."));
    if (nowMicros() > expiresAt)
        refuse("expired-action-code", QStringLiteral("The reset code has expired."));
    const QByteArray hash = hashPassword(newPassword);
    guarded([&] {
        // The new hash and the removal of the code commit together, which makes each code
        // single-use. The session and current_ are left as they were, and no stateChanged is sent.
        db_->transaction([&] {
            sql::Statement set(db_->handle(), "UPDATE accounts SET password_hash = ?2 WHERE uid = ?1");
            set.bindText(1, uid);
            set.bindText(2, QString::fromLatin1(hash));
            set.step();
            sql::Statement used(db_->handle(), "DELETE FROM reset_codes WHERE code_hash = ?1");
            used.bindText(1, codeHash);
            used.step();
        });
    });
}

} // namespace dayloom
