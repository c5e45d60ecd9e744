/*
 * Talks to the cloud server over JSON POST requests and keeps the signed-in session in a file. The
 * constructor loads a session saved for the same server, and setSession() saves it and signals
 * every change. call() wraps post(): it first finishes a pending account import and retries once
 * with a renewed token after an expired or invalid one. renew() lets overlapping callers share one
 * refresh request through renewing_ and renewFinished. After each await, the session is checked
 * again before the answer is used.
 */
#include "CloudConnection.h"

#include "core/Log.h"
#include "core/Paths.h"
#include "core/Settings.h"

#include <QCoroNetworkReply>
#include <QDateTime>
#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

namespace dayloom {

namespace {

std::unique_ptr<CloudConnection> &slot()
{
    static std::unique_ptr<CloudConnection> connection;
    return connection;
}

std::string str(const QString &s) { return s.toStdString(); }
// A JSON value that is not a string gives an empty QString.
QString qs(const OrderedJson &j) { return j.is_string() ? fromUtf8Exact(j.get<std::string>()) : QString(); }

} // namespace

QString CloudConnection::Reply::code() const
{
    // Checked in order: an unreached server, then the server's own error code, then an empty code
    // for success or "internal" for any other failure.
    if (!reached())
        return QStringLiteral("network-request-failed");
    if (body.is_object() && body.contains("error"))
        return qs(body["error"].value("code", OrderedJson()));
    return ok() ? QString() : QStringLiteral("internal");
}

QString CloudConnection::Reply::message() const
{
    if (!reached())
        return QStringLiteral("The cloud server cannot be reached.");
    if (body.is_object() && body.contains("error"))
        return qs(body["error"].value("message", OrderedJson()));
    return {};
}

CloudConnection::CloudConnection(const QUrl &base, const QString &sessionFile, QObject *parent)
    : QObject(parent), base_(base), file_(sessionFile)
{
    QFile f(file_);
    // A missing or unreadable file simply leaves the connection signed out.
    if (!f.open(QIODevice::ReadOnly))
        return;
    try {
        const OrderedJson j = OrderedJson::parse(f.readAll().toStdString());
        // A session belongs to the server it was made with.
        if (qs(j.value("server", OrderedJson())) != base_.toString())
            return;
        Session s;
        s.uid = qs(j["uid"]);
        if (j.contains("email") && j["email"].is_string())
            s.email = qs(j["email"]);
        s.accessToken = qs(j.value("accessToken", OrderedJson()));
        s.refreshToken = qs(j.value("refreshToken", OrderedJson()));
        // Absent keys fall back to 0, false and empty, so an older file still loads.
        s.signedInAt = j.value("signedInAt", 0LL);
        s.importPending = j.value("importPending", false);
        s.importHash = QByteArray::fromStdString(j.value("importHash", std::string()));
        // A file without a uid, such as the {} save() writes when signed out, gives no session.
        if (!s.uid.isEmpty())
            session_ = s;
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("cloud: the saved sign-in cannot be read: ") + QString::fromUtf8(e.what()));
    }
}

CloudConnection &CloudConnection::instance()
{
    if (!slot())
        slot() = std::make_unique<CloudConnection>(QUrl(Settings::value(QStringLiteral("cloudUrl"))),
                                                   Paths::dataFile(QStringLiteral("cloud-session.json")));
    return *slot();
}

void CloudConnection::closeInstance() { slot().reset(); }

QUrl CloudConnection::feedUrl() const
{
    QUrl url = base_;
    // https becomes wss, and any other scheme becomes ws. One trailing slash is removed before
    // /v1/feed is added, so a base path of /api/ gives /api/v1/feed.
    url.setScheme(base_.scheme() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setPath(base_.path().chopped(base_.path().endsWith(QLatin1Char('/')) ? 1 : 0) + QStringLiteral("/v1/feed"));
    return url;
}

void CloudConnection::save() const
{
    QSaveFile f(file_);
    if (!f.open(QIODevice::WriteOnly)) {
        Log::print(QStringLiteral("cloud: the sign-in cannot be saved"));
        return;
    }
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // When signed out, an empty object is written, which the constructor reads back as no session.
    OrderedJson j = OrderedJson::object();
    if (session_) {
        j = OrderedJson {{"server", str(base_.toString())},
                         {"uid", str(session_->uid)},
                         {"email", session_->email ? OrderedJson(str(*session_->email)) : OrderedJson(nullptr)},
                         {"accessToken", str(session_->accessToken)},
                         {"refreshToken", str(session_->refreshToken)},
                         {"signedInAt", session_->signedInAt},
                         {"importPending", session_->importPending},
                         {"importHash", session_->importHash.toStdString()}};
    }
    f.write(QByteArray::fromStdString(j.dump()));
    // A save failure is only logged; the session in memory stays as set.
    if (!f.commit())
        Log::print(QStringLiteral("cloud: the sign-in cannot be saved"));
}

void CloudConnection::setSession(std::optional<Session> session)
{
    // The session is saved before the signal, so listeners already see it on disk.
    session_ = std::move(session);
    save();
    emit sessionChanged();
}

CloudConnection::Session CloudConnection::sessionFrom(const OrderedJson &answer, std::int64_t signedInAt)
{
    // Only the user, tokens and sign-in time are read from the answer. The import fields stay at
    // Session's defaults, so a session built here has no import pending.
    Session s;
    const OrderedJson &user = answer["user"];
    s.uid = qs(user["uid"]);
    if (user.contains("email") && user["email"].is_string())
        s.email = qs(user["email"]);
    s.accessToken = qs(answer["accessToken"]);
    s.refreshToken = qs(answer["refreshToken"]);
    s.signedInAt = signedInAt;
    return s;
}

QCoro::Task<CloudConnection::Reply> CloudConnection::post(QString path, OrderedJson body, QString token, int timeoutMs)
{
    QUrl url = base_;
    // The path is joined to the base path the same way as in feedUrl().
    url.setPath(base_.path().chopped(base_.path().endsWith(QLatin1Char('/')) ? 1 : 0) + path);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(timeoutMs);
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    // The unique_ptr deletes the reply when the coroutine ends.
    std::unique_ptr<QNetworkReply> reply(net_.post(request, QByteArray::fromStdString(body.dump())));
    co_await reply.get();
    Reply out;
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray bytes = reply->readAll();
    // Status 0 means no HTTP answer came back; the body is left empty and code() reports a network
    // failure.
    if (out.status == 0)
        co_return out;
    try {
        out.body = OrderedJson::parse(bytes.constBegin(), bytes.constEnd());
    } catch (const OrderedJson::exception &) {
        out.body = OrderedJson {{"error", {{"code", "internal"}, {"message", "the server answered no JSON"}}}};
        // A success status with a body that is not JSON becomes 502, so importAccount() treats it
        // like a server error.
        if (out.status == 200)
            out.status = 502;
    }
    co_return out;
}

QCoro::Task<bool> CloudConnection::importAccount()
{
    // The caller must hold a session. It is copied because session_ may change while the request
    // is awaited.
    const Session pending = *session_;
    OrderedJson body = OrderedJson::object();
    body["uid"] = str(pending.uid);
    body["passwordHash"] = pending.importHash.toStdString();
    if (pending.email)
        body["email"] = str(*pending.email);
    const Reply reply = co_await post(QStringLiteral("/v1/auth/import"), body, QString());
    // With no answer or a server error, the import stays pending and false is returned; call()
    // then returns an empty Reply, and the next authed call tries again.
    if (!reply.reached() || reply.status >= 500)
        co_return false;
    if (!session_ || session_->uid != pending.uid || !session_->importPending)
        co_return true; // someone else signed in meanwhile
    if (!reply.ok()) {
        Log::print(QStringLiteral("cloud: the account cannot be taken over: ") + reply.code());
        // A refused import clears the pending flag but keeps the local session.
        Session s = *session_;
        s.importPending = false;
        setSession(s);
        co_return true;
    }
    Session s = sessionFrom(reply.body, QDateTime::currentSecsSinceEpoch());
    if (!s.email && pending.email)
        Log::print(QStringLiteral("cloud: the address is taken by a cloud account; this account came over without it"));
    setSession(s);
    co_return true;
}

// A second caller that arrives during a renewal waits for renewFinished and gets the same result
// instead of sending another refresh token.
QCoro::Task<bool> CloudConnection::renew()
{
    if (renewing_) {
        co_await qCoro(this, &CloudConnection::renewFinished);
        co_return renewedOk_;
    }
    if (!session_ || session_->refreshToken.isEmpty())
        co_return false;
    renewing_ = true;
    const QString uid = session_->uid;
    const QString sent = session_->refreshToken;
    OrderedJson body = OrderedJson::object();
    body["refreshToken"] = str(sent);
    const Reply reply = co_await post(QStringLiteral("/v1/auth/refresh"), body, QString());
    // Network failures, server errors and any other refusal leave the session as it is and answer
    // false. Only 401 with invalid-token signs out.
    bool ok = false;
    // Only an answer about the session still held here counts.
    if (session_ && session_->uid == uid && session_->refreshToken == sent) {
        if (reply.ok()) {
            // signedInAt is kept from the current session rather than taken from the answer.
            setSession(sessionFrom(reply.body, session_->signedInAt));
            ok = true;
        } else if (reply.status == 401 && reply.code() == QLatin1String("invalid-token")) {
            Log::print(QStringLiteral("cloud: the sign-in ended on the server; signed out here"));
            setSession(std::nullopt);
            emit sessionEnded(uid);
        }
    }
    // The flag is cleared and the signal emitted on every path after the request, so waiting
    // callers are released.
    renewing_ = false;
    renewedOk_ = ok;
    emit renewFinished();
    co_return ok;
}

QCoro::Task<CloudConnection::Reply> CloudConnection::call(QString path, OrderedJson body, bool authed, int timeoutMs)
{
    // A pending import is finished before any authed request, since that request would otherwise
    // run with an unimported account.
    if (authed && session_ && session_->importPending) {
        const bool imported = co_await importAccount();
        if (!imported)
            co_return Reply {};
    }
    // An unauthed call, or one made without a session, sends no Authorization header.
    const QString token = authed && session_ ? session_->accessToken : QString();
    Reply reply = co_await post(path, body, token, timeoutMs);
    const QString code = reply.code();
    // At most one retry is made. If no fresh token is obtained, the original 401 reply is returned
    // to the caller.
    if (authed && !token.isEmpty() && reply.status == 401
        && (code == QLatin1String("token-expired") || code == QLatin1String("invalid-token"))) {
        // Another call may have renewed the token meanwhile; else a renewal
        // tells an expired token from a session that ended elsewhere.
        bool fresh = session_ && !session_->accessToken.isEmpty() && session_->accessToken != token;
        if (!fresh)
            fresh = co_await renew();
        if (fresh && session_)
            reply = co_await post(path, body, session_->accessToken, timeoutMs);
    }
    co_return reply;
}

CloudConnection::Reply CloudConnection::callNow(const QString &path, const OrderedJson &body, bool authed)
{
    // Blocks the caller until the coroutine completes, using QCoro::waitFor.
    auto task = call(path, body, authed);
    return QCoro::waitFor(task);
}

} // namespace dayloom
