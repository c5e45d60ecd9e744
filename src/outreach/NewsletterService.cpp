/*
 * Builds and sends the newsletter sign-up request and reads the two settings it depends on.
 * addSubscriber reads the host and key settings on every call, builds the group's subscriber URL,
 * and posts the JSON body made by subscriberBody, whose last-login field comes from
 * formatLastLogin. The function only waits on the HTTP reply, and it reports the outcome as a
 * single true or false after logging any failure.
 */
#include "NewsletterService.h"

#include "core/IsoMicros.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/ValueJson.h"
#include "platform/HttpClient.h"

namespace dayloom {

namespace {

// (Built outside the coroutine: g++ 12 rejects braced lists of string literals inside one.)
OrderedJson subscriberBody(const QString &email, const LocalDateTime &lastLogin)
{
    // The keys come out in this order: "email", then a nested "fields" object that holds the
    // formatted "lastLogin".
    return {{"email", email.toStdString()}, {"fields", {{"lastLogin", NewsletterService::formatLastLogin(lastLogin).toStdString()}}}};
}

} // namespace

QString NewsletterService::formatLastLogin(const LocalDateTime &t)
{
    QString text = toIsoMicros(t.toLocal());
    // The first 'T' between the date and the time becomes a space, which gives the header's
    // "yyyy-MM-dd HH:mm:ss" shape.
    text[text.indexOf(QLatin1Char('T'))] = QLatin1Char(' ');
    return text;
}

std::optional<std::int64_t> NewsletterService::configuredGroupId()
{
    bool ok = false;
    // Trimming lets a setting such as " 42 " parse as 42. An empty, non-numeric or negative value
    // such as "-1" gives nullopt.
    const std::int64_t id = Settings::value(QStringLiteral("newsletterGroupId")).trimmed().toLongLong(&ok);
    return ok && id >= 0 ? std::optional<std::int64_t>(id) : std::nullopt;
}

QCoro::Task<bool> NewsletterService::addSubscriber(QString email, std::int64_t groupId, LocalDateTime lastLogin)
{
    QString host = Settings::value(QStringLiteral("newsletterUrl")).trimmed();
    // Every trailing slash is removed, so a host written as "host//" still joins with "/api/v2/…"
    // without a doubled slash.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    const QUrl url(host + QStringLiteral("/api/v2/groups/") + QString::number(groupId) + QStringLiteral("/subscribers"));
    const OrderedJson body = subscriberBody(email, lastLogin);
    const HttpHeaders headers {{QByteArray("Content-Type"), QByteArray("application/json")},
                               {QByteArray("X-MailerLite-ApiKey"), Settings::value(QStringLiteral("newsletterApiKey")).toUtf8()}};
    // The coroutine suspends here until the client answers or gives up. The caller is resumed with
    // the result afterwards.
    const HttpReply reply = co_await HttpClient::post(url, headers, QByteArray::fromStdString(body.dump()));
    // An unanswered request is a transport failure. Its error text is logged, and no status is
    // read.
    if (!reply.answered()) {
        Log::print(QStringLiteral("Error making API request: ") + reply.transportError);
        co_return false;
    }
    // Only 200 counts as success, so even another 2xx status is logged with the response body and
    // reported as false.
    if (reply.status != 200) {
        Log::print(QStringLiteral("Error adding subscriber: ") + QString::fromUtf8(reply.body));
        co_return false;
    }
    co_return true;
}

} // namespace dayloom
