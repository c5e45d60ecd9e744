/*
 * Server side of the cloud: accounts, sessions and stored documents, all kept in PostgreSQL. A
 * request's access token becomes a Caller through authenticate, and rules::checkRead and
 * rules::checkWrite decide on that Caller and the path segments what it may see or change. Every
 * document write goes through applyInTransaction, which locks the path, builds the new contents,
 * checks the rules, takes a version from one shared sequence, stores the row, announces it with
 * pg_notify and, when the mutation has an id, records the result for replay. migrate must have
 * created the tables before any other call, and prune removes rows whose time has passed.
 */
#include "CloudService.h"

#include "platform/AuthBackend.h"
#include "platform/Credentials.h"
#include "platform/DocumentStore.h"
#include "platform/DocumentWrite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <QUrlQuery>
#include <sodium.h>

namespace dayloom::cloud {

namespace {

// Length of the ids made for anonymous accounts; it lies inside the 20 to 64 characters that
// importAccount accepts.
constexpr int kUidLength = 28;

// Every refusal leaves through an ApiError carrying an HTTP-style status and a short code;
// applyBatch catches it to turn one refused mutation into an error entry.
[[noreturn]] void fail(int status, const char *code, const std::string &message) { throw ApiError(status, code, message); }
[[noreturn]] void denied() { fail(403, "permission-denied", "Missing or insufficient permissions."); }

// Short converters used for SQL parameters and JSON fields.
std::string std(const QString &s) { return s.toStdString(); }
QString qs(const std::string &s) { return fromUtf8Exact(s); }

// Draws `bytes` random bytes from libsodium and encodes them as URL-safe base64 without padding,
// so the token can sit in a link or header unchanged.
std::string randomToken(size_t bytes)
{
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    std::string out(sodium_base64_ENCODED_LEN(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char *>(raw.data()), raw.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    // For 32 bytes sodium_base64_ENCODED_LEN gives 44, so the token keeps 43 characters; for the
    // 30-byte reset code it keeps 40.
    out.resize(out.size() - 1); // the terminating zero
    return out;
}

QString randomId(int length) { return credentials::randomText(length); }

// Tokens and codes are looked up by this hash; the token itself is never stored.
std::string hashOf(const std::string &secret) { return credentials::hashOf(QString::fromStdString(secret)).toStdString(); }

// An empty hash is treated as running out of memory and reported as a 500, so an empty hash is
// never written to accounts.
std::string hashPassword(const QString &password)
{
    const QByteArray hash = credentials::hashPassword(password);
    if (hash.isEmpty())
        fail(500, "internal", "password hashing ran out of memory");
    return hash.toStdString();
}

bool passwordMatches(const std::string &hash, const QString &password)
{
    return credentials::passwordMatches(QByteArray::fromStdString(hash), password);
}

QString normalizedEmail(const QString &email) { return email.trimmed().toLower(); }

// Normalises before validating, so spaces around an otherwise valid address are accepted; a
// refusal is a 400 invalid-email.
QString checkedEmail(const QString &email)
{
    const QString address = normalizedEmail(email);
    if (!AuthBackend::isValidEmail(address))
        fail(400, "invalid-email", "The email address is badly formatted.");
    return address;
}

// Only the length is checked, counted in QString UTF-16 units against
// AuthBackend::kMinPasswordLength.
void checkPassword(const QString &password)
{
    if (password.size() < AuthBackend::kMinPasswordLength)
        fail(400, "weak-password", "Password should be at least " + std::to_string(AuthBackend::kMinPasswordLength) + " characters");
}

// A StoreError from DocPath::parse becomes a 400 invalid-argument with the parser's message; fail
// never returns, so nothing follows the catch.
DocPath checkedPath(const QString &path)
{
    try {
        return DocPath::parse(path);
    } catch (const StoreError &e) {
        fail(400, "invalid-argument", e.message().toStdString());
    }
}

// Documents are stored as tagged JSON, the same encoding that decodeDocument reads back and that a
// mutation's data arrives in.
std::string encodeDocument(const ValueMap &data) { return toTaggedJson(Value(data)).dump(); }

// A stored row that does not decode to a map is reported as data-loss; a JSON parse error passes
// through unchanged.
ValueMap decodeDocument(const std::string &text)
{
    Value v = fromTaggedJson(Json::parse(text));
    if (!v.isMap())
        fail(500, "data-loss", "a stored document is not a map");
    return std::move(v.map());
}

// Seconds since the epoch, the unit of sessions.signed_in_at and of the recent-login check in
// deleteAccount.
std::int64_t nowSeconds() { return QDateTime::currentSecsSinceEpoch(); }

// True only when the caller has a uid equal to `uid`, so a caller without a uid never matches.
bool isSignedInUser(const Caller &caller, const QString &uid) { return caller.uid && *caller.uid == uid; }

} // namespace

// ---- rules --------------------------------------------------------------

namespace rules {

// `s` holds the path segments, at least one. The order matters: shortLinks documents are open
// before any sign-in check, then the caller's own users/{uid} subtree allows documents and
// listings alike, and only after that is every other collection refused. Example: users/abc/days
// listed by uid abc passes at the users check; the same listing by uid xyz reaches the collection
// check and gets a 403.
void checkRead(const Caller &caller, const QStringList &s, bool collection)
{
    const QString root = s.first();
    if (root == QLatin1String("shortLinks") && !collection)
        return; // a short link resolves for anyone
    if (!caller.signedIn())
        fail(401, "unauthenticated", "Sign in first.");
    if (root == QLatin1String("users") && s.size() >= 2 && isSignedInUser(caller, s[1]))
        return;
    if (collection)
        denied(); // no listing outside the caller's own tree
    // A shared routine document is readable by any signed-in caller; deeper paths under it fall
    // through to the refusal.
    if (root == QLatin1String("sharedRoutines") && s.size() == 2)
        return;
    // Only the single document info/main is open; any other id under info is refused.
    if (root == QLatin1String("info") && s.size() == 2 && s[1] == QLatin1String("main"))
        return;
    // A referrals document is readable only by the user it belongs to, the one whose uid is its
    // id.
    if (root == QLatin1String("referrals") && s.size() == 2 && isSignedInUser(caller, s[1]))
        return;
    denied();
}

namespace {

// referrals/{referrer}: the only change allowed is adding the caller's own id.
void checkReferral(const Caller &caller, const QString &referrer, const ValueMap *before, const ValueMap *after)
{
    // Deleting a referrals document, where `after` is null, is refused.
    if (!after)
        denied();
    // The document may hold only the keys uid and referrals; any other key refuses the whole
    // write.
    for (const auto &[key, v] : *after)
        if (key != QLatin1String("uid") && key != QLatin1String("referrals"))
            denied();
    // uid must equal the referrer named in the path, so the record cannot be given another owner.
    if (after->value(QStringLiteral("uid")) != Value(referrer))
        denied();
    // A missing referrals key yields a value that is not a list and is refused like any other
    // non-list.
    const Value &list = after->value(QStringLiteral("referrals"));
    if (!list.isList())
        denied();
    // A missing document, or one without a list, counts as an empty old list.
    ValueList old;
    if (before && before->value(QStringLiteral("referrals")).isList())
        old = before->value(QStringLiteral("referrals")).toList();
    // Every old entry must still be present, so no referral can be removed.
    for (const Value &v : old)
        if (std::find(list.toList().begin(), list.toList().end(), v) == list.toList().end())
            denied();
    // Every entry not in the old list must be the caller's own uid. Example: old [a], new [a, me]
    // passes for caller me; new [a, b] is refused because b is new and is not the caller.
    for (const Value &v : list.toList())
        if (std::find(old.begin(), old.end(), v) == old.end() && v != Value(*caller.uid))
            denied();
}

} // namespace

// `before` and `after` are the stored document and the document the write would leave, each null
// when there is none; removeTree passes both as null. Every write needs a sign-in, and the
// caller's own users/{uid} subtree accepts any change without looking at the contents.
void checkWrite(const Caller &caller, const QStringList &s, const ValueMap *before, const ValueMap *after)
{
    if (!caller.signedIn())
        fail(401, "unauthenticated", "Sign in first.");
    const QString root = s.first();
    if (root == QLatin1String("users") && isSignedInUser(caller, s[1]))
        return;
    // sharedBy is checked on both sides: an existing routine can only be changed or deleted by the
    // user it names, and a new or changed one must name the caller, so it can neither be taken
    // over nor handed to someone else.
    if (root == QLatin1String("sharedRoutines") && s.size() == 2) {
        const Value me(*caller.uid);
        if (before && before->value(QStringLiteral("sharedBy")) != me)
            denied();
        if (after && after->value(QStringLiteral("sharedBy")) != me)
            denied();
        return;
    }
    // Only single referrals documents are handled; deeper paths fall to the final refusal.
    if (root == QLatin1String("referrals") && s.size() == 2)
        return checkReferral(caller, s[1], before, after);
    if (root == QLatin1String("shortLinks") && s.size() == 2) {
        // Created once by a signed-in user, never changed; like the app's own
        // short links, only for an absolute https address.
        if (before || !after || !after->value(QStringLiteral("link")).isString())
            denied();
        // Parsed in strict mode; a relative link, another scheme or a link without a host is
        // refused.
        const QUrl link(after->value(QStringLiteral("link")).toString(), QUrl::StrictMode);
        if (!link.isValid() || link.scheme() != QLatin1String("https") || link.host().isEmpty())
            denied();
        return;
    }
    // Every other path, including info/main, accepts no writes from callers.
    denied();
}

} // namespace rules

// ---- service ------------------------------------------------------------

CloudService::CloudService(pg::Connection &db, const ServiceOptions &options) : db_(db), options_(options)
{
    // libsodium must be ready before randombytes_buf and the base64 helpers run; only a negative
    // result means failure.
    if (sodium_init() < 0)
        fail(500, "internal", "the crypto library cannot start");
}

// Every statement uses IF NOT EXISTS, so this can run at each server start; all of it runs in one
// transaction.
void CloudService::migrate(pg::Connection &db)
{
    db.transaction([&] {
        // A transaction-scoped advisory lock keeps two processes starting together from creating
        // the same objects at once; it is released at commit.
        db.exec("SELECT pg_advisory_xact_lock(7213)");
        // A document is keyed by its parent path and its id, so listing a collection is a lookup
        // on parent.
        db.exec("CREATE TABLE IF NOT EXISTS documents ("
                "  parent text NOT NULL,"
                "  id text NOT NULL,"
                "  data jsonb NOT NULL,"
                "  version bigint NOT NULL,"
                "  PRIMARY KEY (parent, id))");
        // One sequence numbers every write across all documents, so versions are ordered globally;
        // versionNow reads it.
        db.exec("CREATE SEQUENCE IF NOT EXISTS document_versions");
        // email and password_hash stay null for anonymous accounts; a UNIQUE column in PostgreSQL
        // admits any number of nulls.
        db.exec("CREATE TABLE IF NOT EXISTS accounts ("
                "  uid text PRIMARY KEY,"
                "  email text UNIQUE,"
                "  password_hash text,"
                "  created_at timestamptz NOT NULL DEFAULT now())");
        // Only hashes of the two tokens are kept; deleting an account removes its sessions through
        // the cascade.
        db.exec("CREATE TABLE IF NOT EXISTS sessions ("
                "  access_hash text PRIMARY KEY,"
                "  refresh_hash text NOT NULL UNIQUE,"
                "  uid text NOT NULL REFERENCES accounts ON DELETE CASCADE,"
                "  access_expires timestamptz NOT NULL,"
                "  refresh_expires timestamptz NOT NULL,"
                "  signed_in_at bigint NOT NULL)");
        // Serves deleting every session of one account, as confirmPasswordReset does.
        db.exec("CREATE INDEX IF NOT EXISTS sessions_uid ON sessions (uid)");
        // Results of mutations sent with an id, so a repeated id replays the stored result instead
        // of writing again.
        db.exec("CREATE TABLE IF NOT EXISTS mutations ("
                "  uid text NOT NULL,"
                "  id text NOT NULL,"
                "  result jsonb NOT NULL,"
                "  at timestamptz NOT NULL DEFAULT now(),"
                "  PRIMARY KEY (uid, id))");
        // One row per failed sign-in; tooManyFailures counts the rows of a key inside the sign-in
        // window.
        db.exec("CREATE TABLE IF NOT EXISTS sign_in_failures (key text NOT NULL, at timestamptz NOT NULL DEFAULT now())");
        db.exec("CREATE INDEX IF NOT EXISTS sign_in_failures_key ON sign_in_failures (key, at)");
        // Reset codes are stored as hashes only and go with their account.
        db.exec("CREATE TABLE IF NOT EXISTS reset_codes ("
                "  code_hash text PRIMARY KEY,"
                "  uid text NOT NULL REFERENCES accounts ON DELETE CASCADE,"
                "  expires_at timestamptz NOT NULL)");
    });
}

// Deletes rows whose time has passed. Once a mutation record is older than 30 days it is gone, and
// sending the same id again applies that mutation anew.
void CloudService::prune()
{
    db_.exec("DELETE FROM sessions WHERE refresh_expires < now()");
    db_.exec("DELETE FROM mutations WHERE at < now() - interval '30 days'");
    // The window's count is taken as seconds: a count of 900 deletes failures older than now minus
    // 900 seconds.
    db_.exec("DELETE FROM sign_in_failures WHERE at < now() - $1::bigint * interval '1 second'",
             {std::to_string(options_.signInWindow.count())});
    db_.exec("DELETE FROM reset_codes WHERE expires_at < now()");
}

// isAnonymous is simply the absence of an email.
Json CloudService::userJson(const QString &uid, const std::optional<QString> &email) const
{
    return Json {{"uid", std(uid)}, {"email", email ? Json(std(*email)) : Json(nullptr)}, {"isAnonymous", !email}};
}

// Makes two fresh 32-byte tokens, stores only their hashes with expiry times from the database
// clock, and returns the plain tokens this once; they cannot be read back later. signed_in_at is
// set to now, counting as a fresh sign-in.
Json CloudService::startSession(const QString &uid, const std::optional<QString> &email)
{
    const std::string access = randomToken(32);
    const std::string refresh = randomToken(32);
    db_.exec("INSERT INTO sessions (access_hash, refresh_hash, uid, access_expires, refresh_expires, signed_in_at) "
             "VALUES ($1, $2, $3, now() + $4::bigint * interval '1 second', now() + $5::bigint * interval '1 second', $6)",
             {hashOf(access), hashOf(refresh), std(uid), std::to_string(options_.accessLifetime.count()),
              std::to_string(options_.refreshLifetime.count()), std::to_string(nowSeconds())});
    return Json {{"user", userJson(uid, email)},
                 {"accessToken", access},
                 {"refreshToken", refresh},
                 {"expiresIn", options_.accessLifetime.count()}};
}

// An empty token gives a Caller without a uid, a signed-out caller, rather than an error. An
// unknown token gives invalid-token and an expired one token-expired, so the client can tell when
// to refresh. The session key kept on the Caller is the access hash, which signOut and
// linkWithEmail use to find the session.
Caller CloudService::authenticate(const std::string &accessToken)
{
    Caller caller;
    if (accessToken.empty())
        return caller;
    const std::string key = hashOf(accessToken);
    const pg::Result r = db_.exec("SELECT uid, signed_in_at, access_expires < now() FROM sessions WHERE access_hash = $1", {key});
    if (r.rows() == 0)
        fail(401, "invalid-token", "The sign-in has ended; sign in again.");
    // Expiry is compared on the database clock, so the server's own clock plays no part.
    if (r.boolean(0, 2))
        fail(401, "token-expired", "The access token has expired.");
    caller.uid = qs(r.text(0, 0));
    caller.sessionKey = key;
    caller.signedInAt = r.integer(0, 1);
    return caller;
}

// Retries with a fresh id until an insert wins; ON CONFLICT DO NOTHING turns a collision into zero
// affected rows instead of an error that would abort the transaction.
Json CloudService::signInAnonymously()
{
    return db_.transaction([&] {
        QString uid;
        for (;;) {
            uid = randomId(kUidLength);
            if (db_.exec("INSERT INTO accounts (uid) VALUES ($1) ON CONFLICT DO NOTHING", {std(uid)}).affected() == 1)
                break;
        }
        return startSession(uid, std::nullopt);
    });
}

// The limit is reached at count >= allowed: with allowed 5 and five failures in the window, the
// sixth attempt is refused before the password is looked at.
bool CloudService::tooManyFailures(const std::string &key, int allowed)
{
    const pg::Result r = db_.exec("SELECT count(*) FROM sign_in_failures WHERE key = $1 AND at > now() - $2::bigint * interval '1 second'",
                                  {key, std::to_string(options_.signInWindow.count())});
    return r.integer(0, 0) >= allowed;
}

void CloudService::countFailure(const std::string &key)
{
    db_.exec("INSERT INTO sign_in_failures (key) VALUES ($1)", {key});
}

// Both limits are checked before the account is read, and a failure is counted against both keys
// whether the address is unknown or the password wrong.
Json CloudService::signInWithEmail(const QString &email, const QString &password, const std::string &client)
{
    const QString address = checkedEmail(email);
    // The limit holds per address (guessing one password) and per client
    // (trying many addresses); only the hash of either is kept.
    const std::string addressKey = "email:" + hashOf(std(address));
    const std::string clientKey = "client:" + hashOf(client);
    if (tooManyFailures(addressKey, options_.signInFailuresPerAddress) || tooManyFailures(clientKey, options_.signInFailuresPerClient))
        fail(429, "too-many-requests", "Too many sign-in attempts; try again later.");
    const pg::Result r = db_.exec("SELECT uid, password_hash FROM accounts WHERE email = $1", {std(address)});
    if (r.rows() == 0 || !passwordMatches(r.optText(0, 1).value_or(""), password)) {
        countFailure(addressKey);
        countFailure(clientKey);
        if (r.rows() == 0)
            fail(400, "user-not-found", "There is no user record corresponding to this identifier.");
        fail(400, "wrong-password", "The password is invalid.");
    }
    // Only a successful sign-in opens a transaction; the failure rows above are written before
    // fail throws, outside any transaction this method opens.
    return db_.transaction([&] { return startSession(qs(r.text(0, 0)), address); });
}

// Gives an anonymous account an email and password while keeping its uid. The password is checked
// and hashed before the transaction, so the row lock is not held while hashing.
Json CloudService::linkWithEmail(const Caller &caller, const QString &email, const QString &password)
{
    if (!caller.signedIn())
        fail(401, "no-current-user", "No user is signed in.");
    const QString address = checkedEmail(email);
    checkPassword(password);
    const std::string hash = hashPassword(password);
    return db_.transaction([&]() -> Json {
        // FOR UPDATE locks the caller's row, so two link requests for one account run one after
        // the other and the second sees the email already set.
        const pg::Result r = db_.exec("SELECT email FROM accounts WHERE uid = $1 FOR UPDATE", {std(*caller.uid)});
        if (r.rows() == 0)
            fail(400, "user-not-found", "The user no longer exists.");
        if (!r.isNull(0, 0))
            fail(400, "provider-already-linked", "This user already has an email address.");
        // This check gives the usual error; an address linked to another account at the same
        // moment can still pass it, and the unique constraint then raises SQLSTATE 23505, mapped
        // to the same error below.
        if (db_.exec("SELECT 1 FROM accounts WHERE email = $1", {std(address)}).rows() > 0)
            fail(400, "email-already-in-use", "The email address is already in use by another account.");
        try {
            db_.exec("UPDATE accounts SET email = $2, password_hash = $3 WHERE uid = $1", {std(*caller.uid), std(address), hash});
        } catch (const pg::Error &e) {
            if (e.state() == "23505")
                fail(400, "email-already-in-use", "The email address is already in use by another account.");
            throw;
        }
        // Giving the password counts as a fresh sign-in.
        db_.exec("UPDATE sessions SET signed_in_at = $2 WHERE access_hash = $1", {caller.sessionKey, std::to_string(nowSeconds())});
        return userJson(*caller.uid, address);
    });
}

// A refresh token works once: the DELETE both finds the session and removes it in one statement,
// so presenting the same token again finds no row. The new session then gets the old signed_in_at,
// so refreshing never counts as a recent sign-in for deleteAccount.
Json CloudService::refresh(const std::string &refreshToken)
{
    return db_.transaction([&]() -> Json {
        const pg::Result r = db_.exec(
            "DELETE FROM sessions WHERE refresh_hash = $1 AND refresh_expires > now() RETURNING uid, signed_in_at",
            {hashOf(refreshToken)});
        if (r.rows() == 0)
            fail(401, "invalid-token", "The sign-in has ended; sign in again.");
        const QString uid = qs(r.text(0, 0));
        const pg::Result a = db_.exec("SELECT email FROM accounts WHERE uid = $1", {std(uid)});
        if (a.rows() == 0)
            fail(400, "user-not-found", "The user no longer exists.");
        const std::optional<QString> email = a.isNull(0, 0) ? std::nullopt : std::optional<QString>(qs(a.text(0, 0)));
        Json session = startSession(uid, email);
        // The new session keeps the moment the password was last given.
        db_.exec("UPDATE sessions SET signed_in_at = $2 WHERE refresh_hash = $1",
                 {hashOf(session["refreshToken"].get<std::string>()), r.text(0, 1)});
        return session;
    });
}

Json CloudService::currentUser(const Caller &caller)
{
    if (!caller.signedIn())
        fail(401, "no-current-user", "No user is signed in.");
    const pg::Result r = db_.exec("SELECT email FROM accounts WHERE uid = $1", {std(*caller.uid)});
    if (r.rows() == 0)
        fail(400, "user-not-found", "The user no longer exists.");
    // A null email reports the account as anonymous.
    return userJson(*caller.uid, r.isNull(0, 0) ? std::nullopt : std::optional<QString>(qs(r.text(0, 0))));
}

// Feeds signed in with the account's ended sessions, in every server process,
// stop; the device that ended them (except) closes its own.
void CloudService::announceEnded(const std::string &uid, const std::string &except)
{
    // The payload carries the uid as "u" and the spared session key as "x"; a notification sent
    // inside a transaction is delivered only when it commits.
    db_.exec("SELECT pg_notify($1, $2)", {std::string(kSessionChannel), Json {{"u", uid}, {"x", except}}.dump()});
}

// A signed-out caller is accepted silently; only the current session ends, other devices stay
// signed in and nothing is announced.
void CloudService::signOut(const Caller &caller)
{
    if (caller.signedIn())
        db_.exec("DELETE FROM sessions WHERE access_hash = $1", {caller.sessionKey});
}

// An account that no longer exists counts as deleted already. An account with an email needs a
// sign-in within options_.recentLogin seconds: with 300 and signedInAt 1000, the delete works up
// to 1300 and is refused at 1301. Anonymous accounts skip that check.
void CloudService::deleteAccount(const Caller &caller)
{
    if (!caller.signedIn())
        fail(401, "no-current-user", "No user is signed in.");
    db_.transaction([&] {
        const pg::Result r = db_.exec("SELECT email FROM accounts WHERE uid = $1 FOR UPDATE", {std(*caller.uid)});
        if (r.rows() == 0)
            return;
        if (!r.isNull(0, 0) && nowSeconds() - caller.signedInAt > options_.recentLogin.count())
            fail(403, "requires-recent-login", "This operation is sensitive and requires recent authentication. Log in again.");
        // Sessions and reset codes go with the account.
        db_.exec("DELETE FROM accounts WHERE uid = $1", {std(*caller.uid)});
        // The caller's own session key is sent as the one to spare, since that device ends its
        // session itself.
        announceEnded(std(*caller.uid), caller.sessionKey);
    });
}

// An unknown address is an error. The 30-byte code, 40 characters, lasts one hour; only its hash
// is stored, and the plain code is handed to credentials::writeResetMail, which writes the message
// into outboxDir.
void CloudService::sendPasswordReset(const QString &email)
{
    const QString address = checkedEmail(email);
    const pg::Result r = db_.exec("SELECT uid FROM accounts WHERE email = $1", {std(address)});
    if (r.rows() == 0)
        fail(400, "user-not-found", "There is no user record corresponding to this identifier.");
    const std::string code = randomToken(30);
    db_.exec("INSERT INTO reset_codes (code_hash, uid, expires_at) VALUES ($1, $2, now() + interval '1 hour')",
             {hashOf(code), r.text(0, 0)});
    QDir().mkpath(options_.outboxDir);
    if (!credentials::writeResetMail(options_.outboxDir, address, options_.linkDomain, qs(code)))
        fail(500, "internal", "the reset message cannot be written");
}

// The new password is checked and hashed before the transaction. The DELETE … RETURNING finds the
// code and consumes it in one statement, so a code cannot be used twice.
void CloudService::confirmPasswordReset(const std::string &code, const QString &newPassword)
{
    checkPassword(newPassword);
    const std::string hash = hashPassword(newPassword);
    db_.transaction([&] {
        const pg::Result r = db_.exec("DELETE FROM reset_codes WHERE code_hash = $1 RETURNING uid, expires_at < now()", {hashOf(code)});
        if (r.rows() == 0)
            fail(400, "invalid-action-code", "The reset code is invalid or was already used.");
        if (r.boolean(0, 1))
            fail(400, "expired-action-code", "The reset code has expired.");
        db_.exec("UPDATE accounts SET password_hash = $2 WHERE uid = $1", {r.text(0, 0), hash});
        // A new password ends every sign-in made with the old one.
        db_.exec("DELETE FROM sessions WHERE uid = $1", {r.text(0, 0)});
        // No session is spared, since every session of the account was just deleted.
        announceEnded(r.text(0, 0), {});
    });
}

// Brings an existing account id into the cloud under the same uid. The id must be 20 to 64
// characters without '/', since it becomes a path segment under users.
Json CloudService::importAccount(const QString &uid, const std::optional<QString> &email, const std::string &passwordHash)
{
    if (uid.size() < 20 || uid.size() > 64 || uid.contains(QLatin1Char('/')))
        fail(400, "invalid-argument", "not an account id");
    return db_.transaction([&]() -> Json {
        if (db_.exec("SELECT 1 FROM accounts WHERE uid = $1", {std(uid)}).rows() > 0)
            fail(400, "uid-already-exists", "The account is already in the cloud.");
        std::optional<QString> address;
        // The email comes along only with an argon2id hash; without one the account arrives
        // anonymous.
        if (email && passwordHash.starts_with("$argon2id$")) {
            address = normalizedEmail(*email);
            if (db_.exec("SELECT 1 FROM accounts WHERE email = $1", {std(*address)}).rows() > 0)
                address.reset(); // the address belongs to a cloud account already: come over anonymously
        }
        db_.exec("INSERT INTO accounts (uid, email, password_hash) VALUES ($1, $2, $3)",
                 {std(uid), address ? pg::Param(std(*address)) : std::nullopt, address ? pg::Param(passwordHash) : std::nullopt});
        return startSession(uid, address);
    });
}

// The newest version handed out so far: a reader that sees a document
// missing knows it was missing at least until then.
long long CloudService::versionNow()
{
    // is_called false means nextval has never run, so no version has been handed out yet and 0 is
    // reported; otherwise last_value is the newest version.
    return db_.exec("SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM document_versions").integer(0, 0);
}

void CloudService::checkListen(const Caller &caller, const QString &path)
{
    // Checks only whether the caller may listen on the path; nothing is read.
    const DocPath p = checkedPath(path);
    rules::checkRead(caller, p.segments(), p.isCollection());
}

Json CloudService::getDocument(const Caller &caller, const QString &path)
{
    const DocPath p = checkedPath(path);
    if (!p.isDocument())
        fail(400, "invalid-argument", "not a document path");
    rules::checkRead(caller, p.segments(), false);
    // The version is taken before the row is read, which is what makes "at" a safe bound for a
    // missing document.
    const long long at = versionNow();
    const pg::Result r = db_.exec("SELECT data::text, version FROM documents WHERE parent = $1 AND id = $2",
                                  {std(p.parentPath()), std(p.id())});
    if (r.rows() == 0)
        return Json {{"path", std(path)}, {"exists", false}, {"at", at}};
    return Json {{"path", std(path)}, {"exists", true}, {"data", Json::parse(r.text(0, 0))}, {"version", r.integer(0, 1)}, {"at", at}};
}

Json CloudService::listCollection(const Caller &caller, const QString &path)
{
    const DocPath p = checkedPath(path);
    if (!p.isCollection())
        fail(400, "invalid-argument", "not a collection path");
    rules::checkRead(caller, p.segments(), true);
    const long long at = versionNow();
    // Only direct children are listed; COLLATE "C" sorts ids byte by byte, whatever the database's
    // locale.
    const pg::Result r = db_.exec("SELECT id, data::text, version FROM documents WHERE parent = $1 ORDER BY id COLLATE \"C\"",
                                  {std(path)});
    Json docs = Json::array();
    for (int i = 0; i < r.rows(); ++i)
        docs.push_back(Json {{"id", r.text(i, 0)}, {"data", Json::parse(r.text(i, 1))}, {"version", r.integer(i, 2)}});
    return Json {{"path", std(path)}, {"docs", docs}, {"at", at}};
}

Json CloudService::applyMutation(const Caller &caller, const Json &mutation)
{
    // A single mutation in its own transaction, so a refusal leaves nothing behind.
    return db_.transaction([&] { return applyInTransaction(caller, mutation); });
}

std::vector<Json> CloudService::applyBatch(const std::vector<WriteRequest> &requests)
{
    // All requests share one transaction. Results come back as one list per request, in request
    // order, with one entry per mutation.
    return db_.transaction([&] {
        std::vector<Json> lists;
        for (const WriteRequest &request : requests) {
            Json results = Json::array();
            for (const Json &m : *request.mutations) {
                // A refused mutation takes back only its own statements.
                db_.exec("SAVEPOINT mutation");
                try {
                    results.push_back(applyInTransaction(request.caller, m));
                    db_.exec("RELEASE SAVEPOINT mutation");
                } catch (const ApiError &e) {
                    // Only ApiError and JSON errors become entries; any other exception, such as a
                    // pg::Error, leaves the loop and fails the whole batch.
                    db_.exec("ROLLBACK TO SAVEPOINT mutation");
                    results.push_back(Json {{"error", Json {{"code", e.code()}, {"message", e.what()}}}});
                } catch (const Json::exception &e) {
                    db_.exec("ROLLBACK TO SAVEPOINT mutation");
                    results.push_back(Json {{"error", Json {{"code", "invalid-argument"}, {"message", e.what()}}}});
                }
            }
            lists.push_back(std::move(results));
        }
        return lists;
    });
}

// Runs inside a transaction opened by the caller. The path must name a document, and data, when
// sent, must decode to a map that unstorableReason accepts.
Json CloudService::applyInTransaction(const Caller &caller, const Json &mutation)
{
    if (!caller.signedIn())
        fail(401, "unauthenticated", "Sign in first.");
    if (!mutation.is_object() || !mutation.contains("op") || !mutation.contains("path"))
        fail(400, "invalid-argument", "a mutation needs op and path");
    const std::string op = mutation["op"].get<std::string>();
    // With an id, the result is remembered per uid, so a client that retries gets the first result
    // back.
    const QString id = mutation.contains("id") ? qs(mutation["id"].get<std::string>()) : QString();
    const DocPath path = checkedPath(qs(mutation["path"].get<std::string>()));
    if (!path.isDocument())
        fail(400, "invalid-argument", "not a document path");
    ValueMap data;
    if (mutation.contains("data")) {
        Value v = fromTaggedJson(mutation["data"]);
        if (!v.isMap())
            fail(400, "invalid-argument", "data must be a map");
        data = std::move(v.map());
        if (const QString why = unstorableReason(data); !why.isEmpty())
            fail(400, "invalid-argument", why.toStdString());
    }
    {
        if (!id.isEmpty()) {
            // A stored result is returned before any rule check or write, so the retry changes
            // nothing.
            const pg::Result seen = db_.exec("SELECT result::text FROM mutations WHERE uid = $1 AND id = $2", {std(*caller.uid), std(id)});
            if (seen.rows() > 0)
                return Json::parse(seen.text(0, 0));
        }
        Json result = Json::object();
        // Notifications carry the new state, so every process can pass it on
        // without reading it back.
        auto notify = [&](const QString &parent, const QString &docId, const std::optional<std::string> &encoded, long long version) {
            // "p" is the document's full path and "v" the version; "d" carries the new contents or
            // "f" marks them as too large, and a deletion carries neither.
            Json n {{"p", std(parent + QLatin1Char('/') + docId)}, {"v", version}};
            // The size is counted in bytes of the encoded document: under 7000 it travels inside
            // the notification.
            if (encoded && encoded->size() < 7000)
                n["d"] = Json::parse(*encoded);
            else if (encoded)
                n["f"] = true; // too large for a notification: listeners read it
            db_.exec("SELECT pg_notify($1, $2)", {std::string(kChannel), n.dump()});
        };
        // Deletes the document and everything under it; the rules are asked with neither a before
        // nor an after.
        if (op == "removeTree") {
            rules::checkWrite(caller, path.segments(), nullptr, nullptr);
            // The trailing slash makes the prefix match descendants only: for users/a it matches
            // users/a/days but not users/ab.
            const std::string prefix = std(path.toString()) + "/";
            const pg::Result gone = db_.exec(
                "DELETE FROM documents WHERE (parent = $1 AND id = $2) OR starts_with(parent, $3) RETURNING parent, id",
                {std(path.parentPath()), std(path.id()), prefix});
            // The whole removal shares one version, and every deleted document is announced with
            // it; the sequence advances even when nothing was deleted.
            const long long version = db_.exec("SELECT nextval('document_versions')").integer(0, 0);
            for (int i = 0; i < gone.rows(); ++i)
                notify(qs(gone.text(i, 0)), qs(gone.text(i, 1)), std::nullopt, version);
            result["version"] = version;
        } else {
            const std::string parent = std(path.parentPath());
            const std::string docId = std(path.id());
            // New documents have no row to lock; the path's own lock serialises their writers.
            db_.exec("SELECT pg_advisory_xact_lock(hashtextextended($1, 0))", {std(path.toString())});
            const pg::Result r = db_.exec("SELECT data::text FROM documents WHERE parent = $1 AND id = $2", {parent, docId});
            std::optional<ValueMap> before;
            if (r.rows() > 0)
                before = decodeDocument(r.text(0, 0));
            std::optional<ValueMap> after;
            if (op == "delete") {
                rules::checkWrite(caller, path.segments(), before ? &*before : nullptr, nullptr);
            } else {
                WriteMode mode;
                if (op == "set")
                    mode = WriteMode::Set;
                else if (op == "merge")
                    mode = WriteMode::Merge;
                else if (op == "update")
                    mode = WriteMode::Update;
                else
                    fail(400, "invalid-argument", "unknown operation " + op);
                if (mode == WriteMode::Update && !before)
                    fail(404, "not-found", "No document to update: " + std(path.toString()));
                // Set starts from nothing; Merge and Update start from the current contents, and
                // Update without a document has already been refused.
                after = mode == WriteMode::Set ? ValueMap {} : before.value_or(ValueMap {});
                try {
                    // A StoreError from applyWrite becomes a 400 invalid-argument.
                    applyWrite(*after, data, mode);
                } catch (const StoreError &e) {
                    fail(400, "invalid-argument", e.message().toStdString());
                }
                // The rules see the complete resulting document, not only the fields that were
                // sent.
                rules::checkWrite(caller, path.segments(), before ? &*before : nullptr, &*after);
            }
            // The version is taken only after every check has passed, so a refused write takes
            // none.
            const long long version = db_.exec("SELECT nextval('document_versions')").integer(0, 0);
            std::optional<std::string> encoded;
            if (after) {
                encoded = encodeDocument(*after);
                try {
                    db_.exec("INSERT INTO documents (parent, id, data, version) VALUES ($1, $2, $3::jsonb, $4) "
                             "ON CONFLICT (parent, id) DO UPDATE SET data = excluded.data, version = excluded.version",
                             {parent, docId, *encoded, std::to_string(version)});
                } catch (const pg::Error &e) {
                    if (e.state().starts_with("22")) // a value PostgreSQL does not take (e.g. a NUL character)
                        fail(400, "invalid-argument", e.what());
                    throw;
                }
                // The new state goes back only to a caller who may read it.
                try {
                    // A caller may write what it cannot read: adding oneself to another user's
                    // referrals passes checkWrite, but checkRead refuses, so the result then holds
                    // only the version.
                    rules::checkRead(caller, path.segments(), false);
                    result["data"] = Json::parse(*encoded);
                } catch (const ApiError &) {
                }
            } else if (before) {
                // Deleting a missing document writes nothing and announces nothing, yet still
                // takes and returns a version.
                db_.exec("DELETE FROM documents WHERE parent = $1 AND id = $2", {parent, docId});
            }
            if (after || before)
                notify(qs(parent), qs(docId), encoded, version);
            result["version"] = version;
        }
        if (!id.isEmpty())
            db_.exec("INSERT INTO mutations (uid, id, result) VALUES ($1, $2, $3::jsonb)", {std(*caller.uid), std(id), result.dump()});
        return result;
    }
}

} // namespace dayloom::cloud
