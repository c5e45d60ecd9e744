#include "LinkService.h"

#include "Database.h"

#include "core/Log.h"
#include "core/Settings.h"
#include "platform/ShortLinks.h"

#include <QUrl>
#include <QUrlQuery>

namespace dayloom {

namespace {

QString longLink(const QString &path, const QString &key, const QString &value)
{
    QString domain = Settings::value(QStringLiteral("linkDomain"));
    while (domain.endsWith(QLatin1Char('/')))
        domain.chop(1);
    QUrl url(domain + path);
    QUrlQuery query;
    query.addQueryItem(key, QString::fromUtf8(QUrl::toPercentEncoding(value)));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

QString LinkService::routineLongLink(const QString &id) { return longLink(QStringLiteral("/routine"), QStringLiteral("id"), id); }

QString LinkService::referLongLink(const QString &uid) { return longLink(QStringLiteral("/refer"), QStringLiteral("code"), uid); }

QCoro::Task<std::optional<QString>> LinkService::createRoutineLink(Routine &routine)
{
    const std::optional<QString> id = co_await Database::shareRoutine(routine);
    if (!id)
        co_return std::nullopt;
    const QString shortLink = ShortLinks::shorten(routineLongLink(*id));
    ValueMap fields {{QStringLiteral("shareLink"), shortLink}};
    co_await Database::editRoutineWithMap(std::move(fields), routine);
    routine.shareLink = shortLink;
    co_return shortLink;
}

QCoro::Task<QString> LinkService::createReferLink(QString uid)
{
    const QString shortLink = ShortLinks::shorten(referLongLink(uid));
    Log::print(QStringLiteral("shorturl == ") + shortLink);
    co_return shortLink;
}

} // namespace dayloom
