#pragma once

#include "Pg.h"

#include "core/ValueJson.h"

#include <QString>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

namespace dayloom::cloud {

using Json = OrderedJson;

// A refusal answered to the client: an HTTP status and the error code the app
// knows ("permission-denied", "not-found", "wrong-password"…).
class ApiError : public std::runtime_error {
public:
    ApiError(int status, std::string code, const std::string &message)
        : std::runtime_error(message), status_(status), code_(std::move(code))
    {
    }
    int status() const { return status_; }
    const std::string &code() const { return code_; }

private:
    int status_;
    std::string code_;
};

// Who makes a request: nobody, or the user of a valid access token.
struct Caller {
    std::optional<QString> uid;
    std::string sessionKey; // the hash of the access token
    std::int64_t signedInAt = 0; // seconds since the epoch the password (or anonymous account) was last given
    bool signedIn() const { return uid.has_value(); }
};

struct ServiceOptions {
    std::chrono::seconds accessLifetime {3600};
    std::chrono::seconds refreshLifetime {60LL * 24 * 3600};
    std::chrono::seconds recentLogin {5 * 60};
    int signInFailuresPerAddress = 10;       // failed sign-ins allowed in the window below
    int signInFailuresPerClient = 100;
    std::chrono::seconds signInWindow {15 * 60};
    QString outboxDir;                       // password-reset mails are written here
    QString linkDomain = QStringLiteral("https://dayloom.page.link");
};

// The server's work on one database connection: accounts and sessions,
// documents with the same write semantics as the app's embedded store, the
// access rules, and the change notifications that reach every server process.
// Every statement is parameterised; tokens and codes are kept only as hashes.
class CloudService {
public:
    static constexpr const char *kChannel = "dayloom_documents";
    // Ended sessions: {"u": uid, "x": key}, every session of the account but
    // the one whose access token hashes to key.
    static constexpr const char *kSessionChannel = "dayloom_sessions";

    CloudService(pg::Connection &db, const ServiceOptions &options);
    // Creates the tables once; several processes may start at the same time.
    static void migrate(pg::Connection &db);

    // The caller of a bearer token; nobody for an empty token. Raises
    // "invalid-token" (401) for an unknown or expired one.
    Caller authenticate(const std::string &accessToken);

    Json signInAnonymously();
    Json signInWithEmail(const QString &email, const QString &password, const std::string &client);
    Json linkWithEmail(const Caller &caller, const QString &email, const QString &password);
    Json refresh(const std::string &refreshToken);
    Json currentUser(const Caller &caller);
    void signOut(const Caller &caller);
    void deleteAccount(const Caller &caller);
    void sendPasswordReset(const QString &email);
    void confirmPasswordReset(const std::string &code, const QString &newPassword);
    // Brings an account of the embedded service over, keeping its uid (and its
    // e-mail and password hash when the address is free); answers a session.
    Json importAccount(const QString &uid, const std::optional<QString> &email, const std::string &passwordHash);

    Json getDocument(const Caller &caller, const QString &path);
    Json listCollection(const Caller &caller, const QString &path);
    // Applies {"id", "op": set|merge|update|delete|removeTree, "path", "data"}
    // once, in a transaction of its own: a mutation id seen before answers
    // its first result again.
    Json applyMutation(const Caller &caller, const Json &mutation);
    // The mutations of several callers in one transaction, so that they are
    // flushed to disk with one commit: each is applied as applyMutation
    // would, and a refused one ({"error": …} in its place) takes back only
    // its own changes. Answers one results list per request; a database
    // failure fails them all, with nothing applied.
    struct WriteRequest {
        Caller caller;
        const Json *mutations; // a list
    };
    std::vector<Json> applyBatch(const std::vector<WriteRequest> &requests);
    // Whether the caller may listen to this document or collection.
    void checkListen(const Caller &caller, const QString &path);

    // Removes expired sessions, old idempotency records and sign-in failures.
    void prune();

private:
    Json startSession(const QString &uid, const std::optional<QString> &email);
    Json applyInTransaction(const Caller &caller, const Json &mutation);
    Json userJson(const QString &uid, const std::optional<QString> &email) const;
    long long versionNow();
    void countFailure(const std::string &key);
    void announceEnded(const std::string &uid, const std::string &except);
    bool tooManyFailures(const std::string &key, int allowed);

    pg::Connection &db_;
    const ServiceOptions &options_;
};

// The rules every request passes. Raise "permission-denied" (403).
namespace rules {
void checkRead(const Caller &caller, const QStringList &segments, bool collection);
// before: the stored document (null when missing); after: the result (null for a deletion).
void checkWrite(const Caller &caller, const QStringList &segments, const ValueMap *before, const ValueMap *after);
} // namespace rules

} // namespace dayloom::cloud
