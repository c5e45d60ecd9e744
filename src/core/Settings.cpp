/*
 * Resolves named deployment settings from a fixed declaration table. A lookup tries the process
 * overrides first, then the environment variable derived from the key, then the INI configuration
 * file, then the declared default. Unknown keys make value and set throw std::invalid_argument,
 * while isSecret answers false for them. describe builds on value and isSecret to mask secret
 * values.
 */
#include "Settings.h"
#include "Paths.h"

#include <QHash>
#include <QSettings>
#include <stdexcept>

namespace dayloom {

namespace {

// A function-local static, so the table exists on first use and lives for the whole process; set
// and clearOverrides are its only writers.
QHash<QString, QString> &overrides()
{
    static QHash<QString, QString> o;
    return o;
}

} // namespace

const std::vector<Settings::Declaration> &Settings::declarations()
{
    // Each row holds key, default, secret flag and description, in that order. Keys are matched by
    // exact, case-sensitive text.
    static const std::vector<Declaration> table = {
        {"linkDomain", "https://dayloom.page.link", false, "domain of routine and referral links"},
        {"shortLinkPrefix", "", false, "address short links start with (default: the link domain)"},
        {"appStoreId", "", false, "App Store id sent with every short link"},
        {"appLinkScheme", "dayloom", false, "scheme under which the app opens links"},
        {"widgetLinkScheme", "glanceboard", false, "scheme of the widget's tap link"},
        {"pushServiceAppId", "", false, "push-notification service id"},
        {"backgroundTaskId", "app.dayloom.refresh", false, "periodic background task identifier"},
        {"analyticsLog", "", false, "analytics JSON-lines file (default: analytics.jsonl in the data folder)"},
        {"crashLog", "", false, "crash report file (default: crashes.log in the data folder)"},
        {"attributionLog", "", false, "install attribution JSON-lines file (default: attribution.jsonl in the data folder)"},
        {"installReferrer", "", false, "where this installation came from, recorded for install attribution (default: direct)"},
        {"remoteConfigFile", "", false,
         "remote configuration and feature flags (default: remote-config.json in the data folder)"},
        {"supportEmail", "support@dayloom.app", false, "address of the feedback mail"},
        {"termsUrl", "https://dayloom.app/terms", false, "terms of service page"},
        {"privacyPolicyUrl", "https://dayloom.app/privacy", false, "privacy policy page"},
        {"instagramUrl", "https://www.instagram.com/dayloom", false, "the product's Instagram profile"},
        {"storeReviewUrl", "", false, "the app's own store listing, opened to write a review"},
        {"promoStoreUrl", "", false, "store page of the maker's other product (the settings' promotion tile)"},
        {"functionsEndpoint", "", false, "OpenAI-compatible endpoint for subtask suggestions"},
        {"functionsModel", "", false, "model asked by the subtask suggestion endpoint"},
        {"functionsApiKey", "", true, "key of the subtask suggestion endpoint"},
        {"functionsTimeoutMs", "60000", false, "how long a subtask suggestion may take, in milliseconds"},
        {"cloudUrl", "", false, "address of the Dayloom cloud server (empty: the data stays on this machine)"},
        {"studyBackendUrl", "", false, "research-study backend address"},
        {"studyBackendKey", "", true, "research-study backend key"},
        {"studySurveyUrl", "", false, "study survey page opened after consent (default: the shared study link)"},
        {"newsletterUrl", "", false, "newsletter service address"},
        {"newsletterApiKey", "", true, "newsletter service key"},
        {"newsletterGroupId", "", false, "numeric id of the newsletter group new subscribers join"},
        {"httpTimeoutMs", "15000", false, "how long a newsletter or study request may take, in milliseconds"},
        {"notificationPermission", "granted", false, "granted or denied: the desktop notification permission"},
    };
    return table;
}

QString Settings::environmentName(const QString &key)
{
    QString out = QStringLiteral("DAYLOOM_");
    // Each upper-case letter gets an underscore before it, and every letter is upper-cased:
    // "httpTimeoutMs" becomes DAYLOOM_HTTP_TIMEOUT_MS, and "functionsApiKey" becomes
    // DAYLOOM_FUNCTIONS_API_KEY.
    for (const QChar c : key) {
        if (c.isUpper())
            out += QLatin1Char('_');
        out += c.toUpper();
    }
    return out;
}

static const Settings::Declaration *declarationOf(const QString &key)
{
    // A linear scan of the static table. The returned pointer stays valid for the life of the
    // process because the table is never changed.
    for (const auto &d : Settings::declarations())
        if (key == QLatin1String(d.key))
            return &d;
    return nullptr;
}

QString Settings::value(const QString &key)
{
    const Declaration *decl = declarationOf(key);
    // This is checked first, so an undeclared key throws even when a matching environment variable
    // is set.
    if (!decl)
        throw std::invalid_argument("undeclared setting " + key.toStdString());
    if (auto it = overrides().constFind(key); it != overrides().constEnd())
        return *it;
    const QByteArray env = qgetenv(environmentName(key).toLatin1().constData());
    // The test is for null, not empty: a variable that is present but empty yields an empty value
    // and hides both the file and the default.
    if (!env.isNull())
        return QString::fromUtf8(env);
    QString file = qEnvironmentVariable("DAYLOOM_CONFIG");
    // The file is reopened on every lookup, so edits to it take effect without a restart. A
    // missing file yields the default.
    if (file.isEmpty())
        file = Paths::dataDir() + QStringLiteral("/dayloom.ini");
    QSettings config(file, QSettings::IniFormat);
    return config.value(key, QString::fromUtf8(decl->defaultValue)).toString();
}

bool Settings::isSecret(const QString &key)
{
    const Declaration *decl = declarationOf(key);
    return decl && decl->secret;
}

void Settings::set(const QString &key, const QString &value)
{
    if (!declarationOf(key))
        throw std::invalid_argument("undeclared setting " + key.toStdString());
    overrides().insert(key, value);
}

void Settings::clearOverrides() { overrides().clear(); }

QString Settings::describe(const QString &key)
{
    const QString v = value(key);
    // value runs first, so an undeclared key throws here too. For a secret, only whether it is
    // empty is shown.
    if (isSecret(key))
        return v.isEmpty() ? QStringLiteral("(not set)") : QStringLiteral("(set)");
    return v;
}

} // namespace dayloom
