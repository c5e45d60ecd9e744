/*
 * Holds one process-wide inhibition of the session screen saver over D-Bus, driven by
 * KeepAwake::enable. The shared State separates what was asked (wanted) from what the screen saver
 * granted (cookie). inhibit sends an asynchronous Inhibit call and stores the cookie that comes
 * back; release sends UnInhibit with that cookie. Because the reply arrives later, a switch-off
 * that lands in between is settled in the reply handler.
 */
#include "KeepAwake.h"

#include "SessionBus.h"

#include "core/Log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QCoreApplication>

namespace dayloom {

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");

struct State {
    bool wanted = false;
    // Set while an Inhibit call awaits its reply, so a quick off-on toggle does not send a second
    // request.
    bool requestInFlight = false;
    std::optional<uint> cookie;
    bool loggedAbsent = false;
};

State &state()
{
    static State s;
    return s;
}

void release()
{
    State &s = state();
    if (!s.cookie)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("UnInhibit"));
    call << *s.cookie;
    // Sent without waiting for a reply, and the cookie is dropped at once.
    QDBusConnection::sessionBus().send(call);
    s.cookie.reset();
}

void inhibit()
{
    State &s = state();
    if (s.cookie || s.requestInFlight)
        return;
    if (!SessionBus::serviceAvailable(kService)) {
        if (!s.loggedAbsent)
            Log::print(QStringLiteral("keep-awake: no screen saver service on the session bus, skipped"));
        s.loggedAbsent = true;
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << QStringLiteral("A routine is running");
    s.requestInFlight = true;
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        State &st = state();
        st.requestInFlight = false;
        const QDBusPendingReply<uint> reply = *w;
        // On an error no cookie is kept and wanted stays true, so only an off-then-on toggle sends
        // another request.
        if (reply.isError()) {
            Log::print(QStringLiteral("keep-awake: screen saver refused: ") + reply.error().message());
            return;
        }
        st.cookie = reply.value();
        if (!st.wanted) // switched off while the request was on its way
            release();
    });
}

} // namespace

void KeepAwake::enable(bool on)
{
    State &s = state();
    if (s.wanted == on)
        return;
    s.wanted = on;
    if (on)
        inhibit();
    else
        release();
}

bool KeepAwake::isEnabled() { return state().wanted; }
bool KeepAwake::isInhibiting() { return state().cookie.has_value(); }

} // namespace dayloom
