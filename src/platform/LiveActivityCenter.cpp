/*
 * Runs the live-activity channel from process-wide state: the app group, the list of active ids
 * and the presenter. create and update write the payload to the app-group store for the widget,
 * then hand it to the presenter. endAll clears the list, removes each id from the presenter and
 * deletes the stored entry. The default presenter keeps one resident freedesktop notification per
 * id and allows only one Notify call in flight per id, queuing the newest payload or a removal
 * until the pending reply arrives.
 */
#include "LiveActivityCenter.h"

#include "AppGroupStore.h"
#include "SessionBus.h"

#include "core/Log.h"
#include "core/ValueJson.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <map>

namespace dayloom {

namespace {

struct Channel {
    QString group = QString::fromLatin1(AppGroupStore::kDefaultGroup);
    QStringList active;
    // Created on first use by presenter(); setPresenter can swap it, and the replaced presenter is
    // destroyed.
    std::unique_ptr<LiveActivityPresenter> presenter;
};

Channel &channel()
{
    static Channel c;
    return c;
}

LiveActivityPresenter &presenter()
{
    Channel &c = channel();
    if (!c.presenter)
        c.presenter = std::make_unique<DBusLiveActivityPresenter>();
    return *c.presenter;
}

// Writes {"id": …, "payload": …} as one string under kPayloadKey, overwriting the previous
// activity's entry; store failures come out as LiveActivityError.
void storePayload(const QString &id, const ValueMap &payload)
{
    OrderedJson j;
    j["id"] = id.toStdString();
    j["payload"] = toPlainJson(Value(payload));
    try {
        AppGroupStore(channel().group).setValue(QString::fromLatin1(LiveActivityCenter::kPayloadKey),
                                               QString::fromStdString(j.dump()));
    } catch (const AppGroupError &e) {
        throw LiveActivityError(QString::fromUtf8(e.what()));
    }
}

} // namespace

void LiveActivityCenter::setUp(const QString &appGroup) { channel().group = appGroup; }

QString LiveActivityCenter::create(const QString &localId, const ValueMap &payload)
{
    if (localId.isEmpty())
        throw LiveActivityError(QStringLiteral("live activity needs an id"));
    Channel &c = channel();
    // A repeated create with a known id keeps a single list entry and only refreshes the payload.
    if (!c.active.contains(localId))
        c.active.append(localId);
    // Storing comes first, so a store failure throws before the presenter is called.
    storePayload(localId, payload);
    presenter().show(localId, payload);
    return localId;
}

void LiveActivityCenter::update(const QString &id, const ValueMap &payload)
{
    if (!channel().active.contains(id))
        throw LiveActivityError(QStringLiteral("no live activity with id ") + id);
    storePayload(id, payload);
    presenter().show(id, payload);
}

void LiveActivityCenter::endAll()
{
    Channel &c = channel();
    // The list is emptied up front, so it stays empty even if the store removal below throws.
    const QStringList ids = std::exchange(c.active, {});
    for (const QString &id : ids)
        presenter().remove(id);
    try {
        AppGroupStore(c.group).remove(QString::fromLatin1(kPayloadKey));
    } catch (const AppGroupError &e) {
        throw LiveActivityError(QString::fromUtf8(e.what()));
    }
}

QStringList LiveActivityCenter::activeIds() { return channel().active; }

void LiveActivityCenter::setPresenter(std::unique_ptr<LiveActivityPresenter> p) { channel().presenter = std::move(p); }

// ---- desktop notifications ----

namespace {
const QString kNotifyService = QStringLiteral("org.freedesktop.Notifications");
const QString kNotifyPath = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

struct DBusLiveActivityPresenter::Impl {
    struct Shown {
        // The id the server returned; it stays 0 until the first Notify succeeds, and is sent as
        // replaces_id so later updates replace that notification in place.
        uint serverId = 0;
        bool inFlight = false;
        std::optional<ValueMap> queued; // the newest payload while a Notify is on its way
        // Set by remove while a Notify is pending; the reply handler then closes and forgets the
        // entry, dropping any queued payload.
        bool removeQueued = false;
    };
    std::map<QString, Shown> shown;
    bool loggedAbsent = false;
    // Owned only here: the weak copies held by reply handlers expire when this Impl is destroyed,
    // so a late reply does nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    // Checks for the service on every call but logs its absence only once per presenter.
    bool busReady()
    {
        if (SessionBus::serviceAvailable(kNotifyService))
            return true;
        if (!loggedAbsent)
            Log::print(QStringLiteral("live activity: no notification service on the session bus, not shown"));
        loggedAbsent = true;
        return false;
    }

    void close(uint serverId)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(kNotifyService, kNotifyPath, kNotifyService,
                                                           QStringLiteral("CloseNotification"));
        call << serverId;
        QDBusConnection::sessionBus().send(call);
    }

    void notify(const QString &id, const ValueMap &payload)
    {
        // operator[] creates the entry for a new id, with serverId 0.
        Shown &s = shown[id];
        // Only one Notify per id is in flight at a time; a newer payload replaces any earlier
        // queued one, so only the latest is sent next.
        if (s.inFlight) {
            s.queued = payload;
            return;
        }
        QVariantMap hints;
        hints.insert(QStringLiteral("resident"), true);
        hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(1));
        hints.insert(QStringLiteral("category"), QStringLiteral("x-dayloom.live-activity"));
        QDBusMessage call = QDBusMessage::createMethodCall(kNotifyService, kNotifyPath, kNotifyService,
                                                           QStringLiteral("Notify"));
        call << QCoreApplication::applicationName() << s.serverId << QString() << summaryOf(payload)
             << bodyOf(payload) << QStringList() << hints << 0;
        s.inFlight = true;
        auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call));
        std::weak_ptr<bool> guard = alive;
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [this, guard, id](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            if (guard.expired())
                return;
            const QDBusPendingReply<uint> reply = *w;
            auto it = shown.find(id);
            if (it == shown.end())
                return;
            Shown &st = it->second;
            st.inFlight = false;
            // On an error the old serverId is kept, so while it is still 0 the queued payload is
            // sent as a new notification.
            if (reply.isError())
                Log::print(QStringLiteral("live activity: notification refused: ") + reply.error().message());
            else
                st.serverId = reply.value();
            if (st.removeQueued) {
                if (st.serverId)
                    close(st.serverId);
                shown.erase(it);
            } else if (st.queued) {
                const ValueMap next = *std::exchange(st.queued, std::nullopt);
                // Sent now with the serverId just learned, so it replaces the notification that
                // the previous reply created.
                notify(id, next);
            }
        });
    }
};

DBusLiveActivityPresenter::DBusLiveActivityPresenter() : d(std::make_unique<Impl>()) {}
DBusLiveActivityPresenter::~DBusLiveActivityPresenter() = default;

void DBusLiveActivityPresenter::show(const QString &id, const ValueMap &payload)
{
    // Without the service nothing is recorded, so a later remove for that id finds no entry.
    if (d->busReady())
        d->notify(id, payload);
}

void DBusLiveActivityPresenter::remove(const QString &id)
{
    auto it = d->shown.find(id);
    if (it == d->shown.end())
        return;
    // The server id is not known until the pending reply arrives, so the reply handler closes and
    // erases the entry then.
    if (it->second.inFlight) {
        it->second.removeQueued = true;
        return;
    }
    if (it->second.serverId)
        d->close(it->second.serverId);
    d->shown.erase(it);
}

QString DBusLiveActivityPresenter::summaryOf(const ValueMap &payload)
{
    const QString emoji = payload.value(QStringLiteral("emoji")).toString();
    const QString step = payload.value(QStringLiteral("stepName")).toString();
    const QString routine = payload.value(QStringLiteral("routineName")).toString();
    // Example: with emoji and stepName empty and routineName "Morning" the summary is "Morning";
    // with stepName "Stretch" and emoji "*" it is "* Stretch".
    const QString title = step.isEmpty() ? routine : step;
    return emoji.isEmpty() ? title : emoji + QLatin1Char(' ') + title;
}

QString DBusLiveActivityPresenter::bodyOf(const ValueMap &payload)
{
    const auto number = [&](const char *key) { return payload.value(QString::fromLatin1(key)).toInt(); };
    const std::int64_t left = number("stepSecondsLeft");
    QString body = payload.value(QStringLiteral("routineName")).toString();
    // routineCurrentStep counts from zero, so 0 shows as "step 1".
    body += QStringLiteral(" · step %1").arg(number("routineCurrentStep") + 1);
    if (number("stepAllSeconds") > 0)
        body += QStringLiteral(" · %1:%2 left").arg(left / 60).arg(left % 60, 2, 10, QLatin1Char('0'));
    if (payload.value(QStringLiteral("isPaused")).toBool())
        body += QStringLiteral(" · paused");
    return body;
}

} // namespace dayloom
