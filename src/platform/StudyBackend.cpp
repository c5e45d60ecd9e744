/*
 * Talks to the research-study backend over HTTP and keeps its session between launches. Every
 * request goes through post, which adds the client key and the JSON content type and raises
 * StudyBackendError only when no answer came back; callers then turn any status outside 200–299
 * into an error through refusal. keepSession writes the user id, both tokens and the expiry into
 * one box, and accessToken reads them back, refreshing through the token endpoint once the expiry
 * comes within the margin. A session must exist, from signInAnonymously or an earlier launch,
 * before insert can post a row; signOut clears it, as does a refresh refused with a 4xx status.
 */
#include "StudyBackend.h"

#include "BoxStore.h"
#include "HttpClient.h"

#include "core/Clock.h"
#include "core/Settings.h"

namespace dayloom {

namespace {

const QString kBox = QStringLiteral("studyBackend");
const QString kUserId = QStringLiteral("userId");
const QString kAccessToken = QStringLiteral("accessToken");
const QString kRefreshToken = QStringLiteral("refreshToken");
const QString kExpiresAt = QStringLiteral("expiresAt");

// Every session function reads and writes this one box, opened through BoxStore on each call.
Box &sessionBox() { return BoxStore::instance().openBox(kBox); }

QString baseUrl()
{
    QString url = Settings::value(QStringLiteral("studyBackendUrl")).trimmed();
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    // A setting that is empty, blank or only slashes ends up empty here, so every request raises
    // before anything is sent.
    if (url.isEmpty())
        throw StudyBackendError(QStringLiteral("no study backend address is set (studyBackendUrl)"));
    return url;
}

QByteArray clientKey() { return Settings::value(QStringLiteral("studyBackendKey")).toUtf8(); }

HttpHeaders bearer(const QByteArray &token)
{
    // Carries the client key for the auth calls and the access token for inserts.
    return {{QByteArray("Authorization"), QByteArray("Bearer ") + token}};
}

// Whole seconds on the app clock, the unit in which expiresAt is stored and compared.
std::int64_t nowSeconds() { return floorDiv(Clock::now().micros(), kMicrosPerSecond); }

// The reason a refusal gives: the query layer's or the auth layer's message
// and, apart, its code, details and hint.
StudyBackendError refusal(const HttpReply &reply)
{
    // Parsing with exceptions off yields a discarded value for a body that is not JSON, so
    // is_object() is false and the raw-text branch below is taken.
    const OrderedJson body = OrderedJson::parse(reply.body.toStdString(), nullptr, false);
    QString message = QStringLiteral("status %1").arg(reply.status);
    QString details;
    if (body.is_object()) {
        // The first key holding a string wins: {"msg":"x","error":"y"} with status 400 gives
        // "status 400: x".
        for (const char *key : {"message", "msg", "error_description", "error"})
            if (body.contains(key) && body[key].is_string()) {
                message += QStringLiteral(": ") + QString::fromStdString(body[key].get<std::string>());
                break;
            }
        QStringList parts;
        // Non-null values are kept and non-strings are dumped as JSON: {"code":7,"hint":null}
        // gives the details "code: 7".
        for (const char *key : {"code", "details", "hint"})
            if (body.contains(key) && !body[key].is_null())
                parts << QStringLiteral("%1: %2").arg(QLatin1String(key),
                                                      QString::fromStdString(body[key].is_string()
                                                                                 ? body[key].get<std::string>()
                                                                                 : body[key].dump()));
        details = parts.join(QStringLiteral(", "));
    } else if (!reply.body.isEmpty()) {
        // A body that is not a JSON object is cut to 300 bytes so that the message stays bounded.
        message += QStringLiteral(": ") + QString::fromUtf8(reply.body.left(300));
    }
    return StudyBackendError(message, details);
}

QCoro::Task<HttpReply> post(QString path, HttpHeaders headers, OrderedJson body)
{
    const QString url = baseUrl() + path;
    // Both headers go in front, so the order is apikey, Content-Type, then the caller's headers.
    headers.prepend({QByteArray("Content-Type"), QByteArray("application/json")});
    headers.prepend({QByteArray("apikey"), clientKey()});
    HttpReply reply = co_await HttpClient::post(QUrl(url), std::move(headers), QByteArray::fromStdString(body.dump()));
    // Only a missing answer raises here; every HTTP status, errors included, is returned for the
    // caller to check.
    if (!reply.answered())
        throw StudyBackendError(reply.transportError);
    co_return reply;
}

// Keeps the session of a sign-up or refresh answer; answers the user's id.
QString keepSession(const HttpReply &reply)
{
    const OrderedJson body = OrderedJson::parse(reply.body.toStdString(), nullptr, false);
    // Answers an empty string for a non-object, a missing key or a value that is not a string.
    auto text = [&](const OrderedJson &j, const char *key) {
        return j.is_object() && j.contains(key) && j[key].is_string() ? QString::fromStdString(j[key].get<std::string>())
                                                                      : QString();
    };
    const QString access = text(body, "access_token");
    const QString refresh = text(body, "refresh_token");
    // The user id sits in the nested "user" object.
    const QString id = body.is_object() && body.contains("user") ? text(body["user"], "id") : QString();
    // Only the access token and the user id are required; an empty refresh token is still stored.
    if (access.isEmpty() || id.isEmpty())
        throw StudyBackendError(QStringLiteral("the study backend answered without a session"));
    // One hour is assumed when expires_in is missing or is not an integer.
    std::int64_t expiresAt = nowSeconds() + 3600;
    if (body.contains("expires_in") && body["expires_in"].is_number_integer())
        expiresAt = nowSeconds() + body["expires_in"].get<std::int64_t>();
    // All four keys are written in one call, replacing the previous session as a whole.
    sessionBox().putAll({{kUserId, id}, {kAccessToken, access}, {kRefreshToken, refresh}, {kExpiresAt, expiresAt}});
    return id;
}

QCoro::Task<QByteArray> accessToken()
{
    Box &box = sessionBox();
    const Value token = box.get(kAccessToken);
    // With no stored token, insert fails here before any request is made.
    if (!token.isString())
        throw StudyBackendError(QStringLiteral("no study user is signed in"));
    const Value expiresAt = box.get(kExpiresAt);
    // The stored token is used only while more than the margin remains. With expiresAt 1000 and a
    // margin of 60, it is reused while now is below 940. A missing or non-integer expiry always
    // forces a refresh.
    if (expiresAt.isInt() && expiresAt.toInt() - StudyBackend::kRefreshMarginSeconds > nowSeconds())
        co_return token.toString().toUtf8();
    const Value refresh = box.get(kRefreshToken);
    OrderedJson body = OrderedJson::object();
    // An empty string is sent when no refresh token is stored.
    body["refresh_token"] = refresh.isString() ? refresh.toString().toStdString() : std::string();
    // The refresh authenticates with the client key, not with the expiring access token.
    const HttpHeaders headers = bearer(clientKey());
    const HttpReply reply = co_await post(QStringLiteral("/auth/v1/token?grant_type=refresh_token"), headers, std::move(body));
    if (reply.status < 200 || reply.status > 299) {
        // A refused refresh token cannot be used again: the next sign-in starts afresh.
        if (reply.status >= 400 && reply.status < 500)
            StudyBackend::signOut();
        throw refusal(reply);
    }
    // The id it answers is not needed here; the new token is read back from the box keepSession
    // just wrote.
    keepSession(reply);
    co_return sessionBox().get(kAccessToken).toString().toUtf8();
}

} // namespace

std::optional<QString> StudyBackend::userId()
{
    // Null before any sign-in and after signOut.
    const Value id = sessionBox().get(kUserId);
    return id.isString() ? std::optional<QString>(id.toString()) : std::nullopt;
}

QCoro::Task<QString> StudyBackend::signInAnonymously()
{
    const HttpHeaders headers = bearer(clientKey());
    // The body is an empty JSON object, authenticated with the client key.
    const HttpReply reply = co_await post(QStringLiteral("/auth/v1/signup"), headers, OrderedJson::object());
    if (reply.status < 200 || reply.status > 299)
        throw refusal(reply);
    // On a refusal nothing is stored; on success the previous session is replaced.
    co_return keepSession(reply);
}

QCoro::Task<void> StudyBackend::insert(QString table, OrderedJson row)
{
    // This may refresh and rewrite the session, or sign out on a 4xx refusal, before the row is
    // sent.
    const QByteArray token = co_await accessToken();
    HttpHeaders headers = bearer(token);
    // The reply body is not read on success; this header asks the backend not to send the row
    // back.
    headers.append({QByteArray("Prefer"), QByteArray("return=minimal")});
    // The table name is appended to the path as given.
    const HttpReply reply = co_await post(QStringLiteral("/rest/v1/") + table, headers, std::move(row));
    if (reply.status < 200 || reply.status > 299)
        throw refusal(reply);
}

// Removes every key in the box, so afterwards userId answers null and accessToken raises.
void StudyBackend::signOut() { sessionBox().clear(); }

} // namespace dayloom
