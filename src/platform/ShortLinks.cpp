/*
 * Creates and looks up short links whose codes name documents in the shortLinks collection of
 * DocumentStore. prefix() reads the configured prefix, falling back to the link domain. shorten()
 * stores the long link with app identifiers under a fresh code and returns prefix/code. resolve()
 * reverses that, first from the local store and then, when a cloud URL is set, through callNow on
 * the server's document get path.
 */
#include "ShortLinks.h"

#include "CloudConnection.h"
#include "DocumentStore.h"

#include "core/Clock.h"
#include "core/Settings.h"

#include <QUrl>
#include <stdexcept>

namespace dayloom {

namespace {

constexpr const char *kAppPackage = "app.dayloom.dayloom";

} // namespace

QString ShortLinks::prefix()
{
    QString p = Settings::value(QStringLiteral("shortLinkPrefix"));
    if (p.isEmpty())
        p = Settings::value(QStringLiteral("linkDomain"));
    while (p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

QString ShortLinks::shorten(const QString &longLink)
{
    // StrictMode rejects malformed input instead of repairing it, and only an https URL with a
    // non-empty host passes.
    const QUrl url(longLink, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        throw std::invalid_argument("not an https link: " + longLink.toStdString());
    DocumentStore &store = DocumentStore::instance();
    const DocPath collection = DocPath::of({QString::fromLatin1(kCollection)});
    for (;;) {
        // A code is the first kCodeLength (17) characters of a new store id. A code already in use
        // is drawn again, so the loop ends only on a free code or when set() throws.
        const QString code = DocumentStore::newId().left(kCodeLength);
        const DocPath doc = collection.child(code);
        if (store.get(doc).exists())
            continue;
        store.set(doc, {{QStringLiteral("link"), longLink},
                        {QStringLiteral("prefix"), prefix()},
                        {QStringLiteral("androidPackageName"), QString::fromLatin1(kAppPackage)},
                        {QStringLiteral("iosBundleId"), QString::fromLatin1(kAppPackage)},
                        {QStringLiteral("appStoreId"), Settings::value(QStringLiteral("appStoreId"))},
                        {QStringLiteral("created"), Timestamp::fromLocal(Clock::now())}});
        return prefix() + QLatin1Char('/') + code;
    }
}

std::optional<QString> ShortLinks::resolve(const QString &shortLink)
{
    const QString head = prefix() + QLatin1Char('/');
    if (!shortLink.startsWith(head))
        return std::nullopt;
    // Everything after the prefix and slash is the code; anything not exactly 17 characters long,
    // extra path parts included, cannot be ours.
    const QString code = shortLink.mid(head.size());
    if (code.size() != kCodeLength)
        return std::nullopt;
    std::optional<DocPath> doc;
    try {
        // DocPath::of raises StoreError for a code that is not a single id. doc is declared
        // outside the try because the server request below reuses it.
        doc = DocPath::of({QString::fromLatin1(kCollection), code});
        const Value local = DocumentStore::instance().get(*doc).data().value(QStringLiteral("link"));
        if (local.isString())
            return local.toString();
    } catch (const StoreError &) {
        return std::nullopt; // a code that is no single id is simply not one of ours
    }
    if (Settings::value(QStringLiteral("cloudUrl")).isEmpty())
        return std::nullopt;
    // Made on another device: the cloud server resolves it for anyone, signed
    // in or not.
    const CloudConnection::Reply reply =
        CloudConnection::instance().callNow(QStringLiteral("/v1/documents/get"), OrderedJson {{"path", doc->toString().toStdString()}}, false);
    // A failed or unreached reply, or a document the server reports missing, resolves as unknown.
    if (!reply.ok() || !reply.body.value("exists", false))
        return std::nullopt;
    const Value data = fromTaggedJson(reply.body["data"]);
    const Value link = data.isMap() ? data.toMap().value(QStringLiteral("link")) : Value();
    if (link.isString())
        return link.toString();
    return std::nullopt;
}

} // namespace dayloom
