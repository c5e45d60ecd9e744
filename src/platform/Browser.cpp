/*
 * Opens http and https addresses only, logging and refusing anything else. Accepted addresses go
 * to a replaceable opener if one is set, otherwise to QDesktopServices.
 */
#include "Browser.h"

#include "core/Log.h"

#include <QDesktopServices>

namespace dayloom {

namespace {

std::function<bool(const QUrl &)> &opener()
{
    // An empty function means the system browser is used.
    static std::function<bool(const QUrl &)> o;
    return o;
}

} // namespace

bool Browser::open(const QUrl &url)
{
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        Log::print(QStringLiteral("not a web address: ") + url.toString());
        return false;
    }
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

void Browser::setOpener(std::function<bool(const QUrl &)> o) { opener() = std::move(o); }

} // namespace dayloom
