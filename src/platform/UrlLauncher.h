#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace dayloom {

// Opens web addresses in the browser and mail in the mail composer, through the
// desktop's URL handlers. Only http, https and mailto addresses are handed on:
// an address from outside (a configuration document, a setting) can never start
// a local file or program. Tests install an opener that records instead.
class UrlLauncher {
public:
    struct Failure {
        QString error; // empty on success
        explicit operator bool() const { return !error.isEmpty(); }
    };
    using Opener = std::function<bool(const QUrl &)>;

    // Opens the address; answers why it could not be opened, if it could not.
    static Failure open(const QUrl &url);
    // Opens the address; a failure prints "error while trying to launch url" and
    // the reason, and nothing is shown. Answers whether it was opened.
    static bool launch(const QUrl &url);
    // The same for an address kept in a deployment setting.
    static bool launchSetting(const QString &settingKey);
    // A mailto address with the subject and body encoded.
    static QUrl mailto(const QString &address, const QString &subject, const QString &body = {});
    static bool isAllowed(const QUrl &url);

    // Replaces the desktop's handler (tests); an empty opener restores it.
    static void setOpener(Opener opener);
};

} // namespace dayloom
