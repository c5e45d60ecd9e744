/*
 * Holds a process-wide FIFO queue of incoming links. deliver() admits only links that isAppLink()
 * accepts, queues them and signals received(); takeNext() hands them out oldest first.
 */
#include "IncomingLinks.h"

#include "core/Log.h"
#include "core/Settings.h"

namespace dayloom {

IncomingLinks &IncomingLinks::instance()
{
    static IncomingLinks links;
    return links;
}

bool IncomingLinks::isAppLink(const QUrl &link)
{
    if (!link.isValid())
        return false;
    const QString scheme = link.scheme().toLower();
    // Schemes are compared case-insensitively against the "appLinkScheme" setting.
    if (scheme == Settings::value(QStringLiteral("appLinkScheme")).toLower())
        return true;
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return false;
    const QString host = link.host().toLower();
    // A link's host is accepted when it matches the host of either setting; settings without a
    // host are skipped.
    for (const char *key : {"linkDomain", "shortLinkPrefix"}) {
        const QUrl ours(Settings::value(QString::fromLatin1(key)));
        if (!ours.host().isEmpty() && ours.host().toLower() == host)
            return true;
    }
    return false;
}

bool IncomingLinks::deliver(const QUrl &link)
{
    if (!isAppLink(link)) {
        Log::print(QStringLiteral("not a Dayloom link, ignored: ") + link.toDisplayString());
        return false;
    }
    pending_.push_back(link);
    emit received();
    return true;
}

std::optional<QUrl> IncomingLinks::takeNext()
{
    // An empty queue gives nullopt rather than a link.
    if (pending_.empty())
        return std::nullopt;
    QUrl link = pending_.front();
    pending_.pop_front();
    return link;
}

} // namespace dayloom
