/*
 * Hands an address to an opener only after checking that it is https or http with a host, or
 * mailto with a path. The opener is a function installed through setOpener when one is set, and
 * otherwise QDesktopServices. open answers the reason for a failure, launch logs it, and
 * launchSetting reads the address from a setting.
 */
#include "UrlLauncher.h"

#include "core/Log.h"
#include "core/Settings.h"

#include <QDesktopServices>

namespace dayloom {

namespace {

UrlLauncher::Opener &installed()
{
    // Empty until setOpener is called; while it is empty, the desktop handler is used.
    static UrlLauncher::Opener opener;
    return opener;
}

} // namespace

bool UrlLauncher::isAllowed(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // The scheme is compared in lowercase. "mailto:a@b" passes, while "mailto:" fails for want of
    // a path.
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("https") || scheme == QLatin1String("http")) && !url.host().isEmpty();
}

UrlLauncher::Failure UrlLauncher::open(const QUrl &url)
{
    if (!isAllowed(url))
        return {QStringLiteral("not an http(s) or mailto address: ") + url.toDisplayString()};
    // The installed opener's result decides whether the address counts as opened.
    const bool opened = installed() ? installed()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        return {QStringLiteral("no application opened ") + url.toDisplayString()};
    return {};
}

bool UrlLauncher::launch(const QUrl &url)
{
    const Failure failure = open(url);
    if (failure)
        Log::print(QStringLiteral("error while trying to launch url ") + failure.error);
    return !failure;
}

bool UrlLauncher::launchSetting(const QString &settingKey)
{
    // The setting's text is trimmed first; an empty setting makes an invalid URL, which is refused
    // and logged.
    return launch(QUrl(Settings::value(settingKey).trimmed()));
}

QUrl UrlLauncher::mailto(const QString &address, const QString &subject, const QString &body)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    // Every reserved character encoded, so a "+" or "&" stays part of the text.
    url.setQuery(QStringLiteral("subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject))
                 + QStringLiteral("&body=") + QString::fromLatin1(QUrl::toPercentEncoding(body)));
    return url;
}

// Assigning an empty Opener makes installed() test false again, which restores the desktop
// handler.
void UrlLauncher::setOpener(Opener opener) { installed() = std::move(opener); }

} // namespace dayloom
