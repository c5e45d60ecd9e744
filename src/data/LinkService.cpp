/*
 * Builds the app's share and referral links and routes the links that reach it. Outgoing links are
 * long links on the configured link domain, shortened by ShortLinks. Incoming text goes through
 * readLink, which accepts the widget scheme, the app scheme, long links on the domain, or a short
 * link it resolves, and always ends in readKinds for routine and referral links. receiveLink then
 * hands a link to LinkInbox, notes it in the referral and sharedRoutine boxes, or keeps its
 * problem in pendingProblem until handleDynamicLinksForeground shows it. creditPendingReferral
 * later drains the referral box into Database::addReferral.
 */
#include "LinkService.h"

#include "Auth.h"
#include "Database.h"

#include "core/Analytics.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "platform/BoxStore.h"
#include "platform/LinkInbox.h"
#include "platform/ShortLinks.h"
#include "platform/WidgetBridge.h"
#include "ui/Navigator.h"

#include <QCoreApplication>
#include <QUrlQuery>

namespace dayloom {

namespace {

// Route and screen names of the two sheets; showImport and showProblem open a sheet only when its
// screen is registered.
const QString kImportRoute = QStringLiteral("Import Routine");
const QString kImportScreen = QStringLiteral("ImportRoutineScreen");
const QString kProblemRoute = QStringLiteral("Link problem");
const QString kProblemScreen = QStringLiteral("LinkProblemSheet");

// Translations use the LinkService context, since this free function has no QObject::tr.
QString tr(const char *text) { return QCoreApplication::translate("LinkService", text); }

QString withoutTrailingSlashes(QString text)
{
    // Every trailing slash is removed, so a domain ending in "//" followed by "/routine" still
    // gives a single slash.
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

QString longLink(const QString &path, const QString &key, const QString &value)
{
    QUrl url(withoutTrailingSlashes(Settings::value(QStringLiteral("linkDomain"))) + path);
    QUrlQuery query;
    // The value is percent-encoded before it goes into the query, so delimiters such as "&" or "="
    // inside an id stay encoded and cannot split the query item.
    query.addQueryItem(key, QString::fromUtf8(QUrl::toPercentEncoding(value)));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

// An id or code from a link names one document: one non-empty path segment
// without "/", control characters or the "." and ".." names.
bool isSingleSegment(const QString &text)
{
    // isValidUtf16 rejects unpaired surrogates; with the loop below, values such as "a/b", "a\b",
    // ".." or text holding a control character fail.
    if (text.isEmpty() || text == QLatin1String(".") || text == QLatin1String("..") || !text.isValidUtf16())
        return false;
    for (const QChar c : text)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

// The path of `url` below `base` (same scheme and host, base's path a prefix
// at a segment boundary), or null.
std::optional<QStringList> segmentsBelow(const QUrl &url, const QUrl &base)
{
    // Scheme, host and port must all match, so the same host on another port is not below base; an
    // invalid or empty base matches nothing.
    if (!base.isValid() || url.scheme() != base.scheme() || url.host() != base.host() || url.port() != base.port())
        return std::nullopt;
    const QString basePath = withoutTrailingSlashes(base.path());
    const QString path = url.path();
    // The base path must end at a segment boundary: with base path "/r", "/r/x" passes, but "/rx"
    // fails because the character after "/r" is "x", not "/".
    if (!path.startsWith(basePath) || (path.size() > basePath.size() && path[basePath.size()] != QLatin1Char('/')))
        return std::nullopt;
    // The remainder is split with empty parts dropped; for example, "/r/routine/" below "/r"
    // leaves "/routine/" and gives ["routine"].
    return path.mid(basePath.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QString notALink() { return tr("This is not a Dayloom link."); }

// Reads the kinds a long link carries from its path segments and query.
LinkReading readKinds(const QUrl &link, const QStringList &segments)
{
    // Values are read FullyDecoded, so an id encoded by longLink comes back as its original text
    // before the segment check.
    const QUrlQuery query(link);
    IncomingLink in;
    in.link = link;
    // Both kinds may appear in one link, and their segments may sit anywhere in the path; a bad
    // value in either one rejects the whole link.
    if (segments.contains(QStringLiteral("routine")) && query.hasQueryItem(QStringLiteral("id"))) {
        const QString id = query.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded);
        if (!isSingleSegment(id))
            return {std::nullopt, tr("This link does not name a routine that can be opened.")};
        in.routineId = id;
    }
    if (segments.contains(QStringLiteral("refer")) && query.hasQueryItem(QStringLiteral("code"))) {
        const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
        if (!isSingleSegment(code))
            return {std::nullopt, tr("This invitation link is damaged.")};
        in.referralCode = code;
    }
    // This also catches a kind segment without its query item; for example, a "routine" segment
    // with no "id" leaves routineId unset.
    if (!in.routineId && !in.referralCode)
        return {std::nullopt, tr("This link leads neither to a routine nor to an invitation.")};
    return {in, {}};
}

// A problem of the launching link, shown once the home shell is up.
std::optional<QString> &pendingProblem()
{
    // A single slot: a later unreadable launching link overwrites an earlier problem that has not
    // been shown.
    static std::optional<QString> problem;
    return problem;
}

Box *openBox(const char *name) { return BoxStore::instance().findBox(QString::fromLatin1(name)); }

void putInBox(const char *name, const QString &key, const QString &value)
{
    Box *box = openBox(name);
    if (!box)
        return; // a box that is not open is skipped
    // A BoxError from the write is printed and swallowed, so noting a link does not raise it to
    // the caller.
    try {
        box->put(key, value);
    } catch (const BoxError &e) {
        Log::print(e.message());
    }
}

} // namespace

QString LinkService::routineLongLink(const QString &id) { return longLink(QStringLiteral("/routine"), QStringLiteral("id"), id); }

QString LinkService::referLongLink(const QString &uid) { return longLink(QStringLiteral("/refer"), QStringLiteral("code"), uid); }

QCoro::Task<std::optional<QString>> LinkService::createRoutineLink(Routine &routine)
{
    const std::optional<QString> id = co_await Database::shareRoutine(routine);
    if (!id)
        co_return std::nullopt;
    // The document gets the short link before the object does, so routine.shareLink is set only
    // after editRoutineWithMap has finished.
    const QString shortLink = ShortLinks::shorten(routineLongLink(*id));
    ValueMap fields {{QStringLiteral("shareLink"), shortLink}};
    co_await Database::editRoutineWithMap(std::move(fields), routine);
    routine.shareLink = shortLink;
    co_return shortLink;
}

QCoro::Task<QString> LinkService::createReferLink(QString uid)
{
    // Nothing here catches a failure of shorten, so it leaves the task as the error the header
    // promises.
    const QString shortLink = ShortLinks::shorten(referLongLink(uid));
    Log::print(QStringLiteral("shorturl == ") + shortLink);
    co_return shortLink;
}

LinkReading LinkService::readLink(const QString &text)
{
    // Strict parsing plus the scheme and relative checks reject bare words and relative paths
    // before any scheme is compared.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.isRelative())
        return {std::nullopt, notALink()};
    // The widget scheme is tested first and carries no kinds; readKinds is never called for it.
    if (url.scheme() == Settings::value(QStringLiteral("widgetLinkScheme"))) {
        IncomingLink in;
        in.link = url;
        in.widget = true;
        return {in, {}};
    }
    if (url.scheme() == Settings::value(QStringLiteral("appLinkScheme"))) {
        QStringList segments = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (!url.host().isEmpty())
            segments.prepend(url.host());
        return readKinds(url, segments);
    }
    const QUrl domain(withoutTrailingSlashes(Settings::value(QStringLiteral("linkDomain"))));
    const std::optional<QStringList> onDomain = segmentsBelow(url, domain);
    // A link on the domain that names neither kind is not rejected here; it falls through to the
    // short-link test.
    const bool isKind = onDomain && (onDomain->contains(QStringLiteral("routine")) || onDomain->contains(QStringLiteral("refer")));
    if (isKind)
        return readKinds(url, *onDomain);
    // Otherwise a short link: one code below the short-link prefix.
    const std::optional<QStringList> belowPrefix = segmentsBelow(url, QUrl(ShortLinks::prefix()));
    // Exactly one code with no query: prefix plus "/abc" passes, while "/abc/def" (two segments)
    // or "/abc?x=1" (query) fails.
    if (!belowPrefix || belowPrefix->size() != 1 || url.hasQuery())
        return {std::nullopt, notALink()};
    // The short link is rebuilt from the prefix and the single code, rather than resolved from the
    // text as given.
    const std::optional<QString> resolved = ShortLinks::resolve(ShortLinks::prefix() + QLatin1Char('/') + belowPrefix->first());
    if (!resolved)
        return {std::nullopt, tr("This link is unknown. Please ask for a new one.")};
    const QUrl longUrl(*resolved, QUrl::StrictMode);
    // The resolved target must itself lie on the link domain; readKinds then applies the same kind
    // and segment checks as for a direct long link.
    const std::optional<QStringList> segments = segmentsBelow(longUrl, domain);
    if (!longUrl.isValid() || !segments)
        return {std::nullopt, notALink()};
    return readKinds(longUrl, *segments);
}

QString LinkService::receiveLink(const QString &text, bool launchedApp)
{
    const LinkReading reading = readLink(text);
    if (!reading.link) {
        Log::print(QStringLiteral("link not opened: ") + reading.problem);
        // At launch, or while no home shell listens, the problem waits in pendingProblem for
        // handleDynamicLinksForeground; otherwise the sheet opens now.
        if (launchedApp || !LinkInbox::instance().hasListeners())
            pendingProblem() = reading.problem;
        else
            showProblem(reading.problem);
        return reading.problem;
    }
    const IncomingLink &in = *reading.link;
    if (in.widget) {
        Log::print(QStringLiteral("opened from the widget"));
        return {};
    }
    // The launching link is parked in LinkInbox, where handleDynamicLinksBackground takes it
    // during start-up.
    if (launchedApp) {
        LinkInbox::instance().setLaunchLink(in.link);
        return {};
    }
    // Opened while the app runs, but before the home shell listens (onboarding,
    // a run): noted like a launching link, for the shell to pick up.
    if (!LinkInbox::instance().deliver(in.link)) {
        captureReferral(in);
        noteSharedRoutine(in);
    }
    return {};
}

void LinkService::handleDynamicLinksForeground(QObject *context)
{
    // Each delivered URL is read again from its encoded text; a failure at this point is only
    // printed, never shown as a sheet.
    QObject::connect(&LinkInbox::instance(), &LinkInbox::linkOpened, context, [](const QUrl &url) {
        Log::print(QStringLiteral("handles dynamic link while open"));
        const LinkReading reading = readLink(url.toString(QUrl::FullyEncoded));
        if (!reading.link) {
            Log::print(QStringLiteral("Failed: ") + reading.problem);
            return;
        }
        captureReferral(*reading.link);
        // The import task is not awaited, so the slot returns while the shared routine is being
        // looked up.
        importInForeground(*reading.link);
    });
    // std::exchange takes and clears the pending problem in one step, so it is shown at most once.
    if (std::optional<QString> problem = std::exchange(pendingProblem(), std::nullopt))
        showProblem(*problem);
}

QCoro::Task<void> LinkService::handleDynamicLinksBackground()
{
    const std::optional<QUrl> url = LinkInbox::instance().takeLaunchLink();
    if (!url)
        co_return;
    // Only a link that read successfully in receiveLink was parked, so a failure here is dropped
    // without a message.
    const LinkReading reading = readLink(url->toString(QUrl::FullyEncoded));
    if (!reading.link)
        co_return;
    Log::print(QStringLiteral("can handle dynamic link by launching from main"));
    captureReferral(*reading.link);
    noteSharedRoutine(*reading.link);
    Analytics::capture(QStringLiteral("dynamic_link_launch"),
                       {{QStringLiteral("routine"), reading.link->routineId.has_value()},
                        {QStringLiteral("referral"), reading.link->referralCode.has_value()}});
    Analytics::setPersonProperties({{QStringLiteral("installedFromLink"), true}});
}

void LinkService::captureReferral(const IncomingLink &link)
{
    if (!link.referralCode)
        return;
    // Nobody is credited for inviting themselves.
    if (const std::optional<AuthUser> user = Auth::getUser(); user && user->uid == *link.referralCode)
        return;
    putInBox("referral", QStringLiteral("code"), *link.referralCode);
}

void LinkService::noteSharedRoutine(const IncomingLink &link)
{
    if (link.routineId)
        putInBox("sharedRoutine", QStringLiteral("id"), *link.routineId);
}

QCoro::Task<void> LinkService::importInForeground(IncomingLink link)
{
    if (!link.routineId)
        co_return;
    // A missing copy, an unreadable copy and a bad id all give null, and all three show the same
    // message.
    const std::optional<Routine> routine = co_await Database::findSharedRoutine(*link.routineId);
    if (!routine) {
        showProblem(tr("This routine is no longer shared."));
        co_return;
    }
    showImport(*routine);
}

QCoro::Task<void> LinkService::creditPendingReferral()
{
    Box *box = openBox("referral");
    if (!box || box->isEmpty())
        co_return;
    const Value code = box->get(QStringLiteral("code"));
    // A non-string or empty value is neither reported nor cleared; it stays in the box.
    if (!code.isString() || code.toString().isEmpty())
        co_return;
    // The referrer's list holds each user once, however often this runs.
    co_await Database::addReferral(code.toString());
    try {
        // The box is cleared only after addReferral returns; if addReferral raises, the code stays
        // for a later run.
        box->clear();
    } catch (const BoxError &e) {
        Log::print(e.message());
    }
}

void LinkService::showImport(const Routine &routine)
{
    Navigator *nav = Navigator::current();
    // Without a current navigator or a registered screen, the sheet is skipped without a message.
    if (!nav || !Navigator::hasScreen(kImportScreen))
        return;
    nav->openSheet(kImportRoute, kImportScreen, {{QStringLiteral("routine"), QVariant::fromValue(routine)}});
}

void LinkService::showProblem(const QString &problem)
{
    Navigator *nav = Navigator::current();
    if (!nav || !Navigator::hasScreen(kProblemScreen))
        return;
    nav->openSheet(kProblemRoute, kProblemScreen, {{QStringLiteral("message"), problem}});
}

void LinkService::reset()
{
    // Clears both the parked launching link and the unshown problem, so link handling starts over
    // from an empty state.
    LinkInbox::instance().reset();
    pendingProblem().reset();
}

} // namespace dayloom
