/*
 * Sends a named function call and its request map to the cloud server under /v1/functions/{name},
 * and hands back the map the server answers. The constructor fixes the time bound once. call()
 * first checks for a session, then wraps the request as tagged JSON under "data" and awaits the
 * reply; each failure becomes a FunctionsError with its own code.
 */
#include "RemoteFunctionsBackend.h"

#include "core/Settings.h"

namespace dayloom {

namespace {

// Added to the configured function timeout so the client waits past the server's own work; e.g. a
// setting of 30000 gives a bound of 45000 ms.
constexpr int kServerMarginMs = 15000;

} // namespace

RemoteFunctionsBackend::RemoteFunctionsBackend(CloudConnection &cloud, int timeoutMs) : cloud_(cloud), timeoutMs_(timeoutMs)
{
    // Only a non-positive argument falls back to settings. A setting that is missing, not an
    // integer or not positive uses EmbeddedFunctionsBackend::kDefaultTimeoutMs, and the margin is
    // added only on this path, never to an explicit timeoutMs.
    if (timeoutMs_ <= 0) {
        bool ok = false;
        const int fromSettings = Settings::value(QStringLiteral("functionsTimeoutMs")).toInt(&ok);
        timeoutMs_ = (ok && fromSettings > 0 ? fromSettings : EmbeddedFunctionsBackend::kDefaultTimeoutMs) + kServerMarginMs;
    }
}

QCoro::Task<ValueMap> RemoteFunctionsBackend::call(QString name, ValueMap request)
{
    if (!cloud_.session())
        throw FunctionsError(QStringLiteral("unauthenticated"), QStringLiteral("Sign in first."));
    OrderedJson body = OrderedJson::object();
    body["data"] = toTaggedJson(Value(std::move(request)));
    const QString path = QStringLiteral("/v1/functions/") + name;
    const CloudConnection::Reply reply = co_await cloud_.call(path, std::move(body), true, timeoutMs_);
    if (!reply.reached())
        throw FunctionsError(QStringLiteral("unavailable"), reply.message());
    if (!reply.ok())
        throw FunctionsError(reply.code(), reply.message());
    // A body that is not an object or has no "data" becomes an empty Value, which then fails the
    // map check below as "internal".
    const Value data = reply.body.is_object() && reply.body.contains("data") ? fromTaggedJson(reply.body["data"]) : Value();
    if (!data.isMap())
        throw FunctionsError(QStringLiteral("internal"), QStringLiteral("the server answered no data map"));
    co_return data.toMap();
}

} // namespace dayloom
