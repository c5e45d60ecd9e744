#pragma once

#include "core/Value.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

namespace dayloom {

class LiveActivityError : public std::runtime_error {
public:
    explicit LiveActivityError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// What draws a live activity on this device. On the desktop it is one
// persistent desktop notification, replaced in place on every update.
class LiveActivityPresenter {
public:
    virtual ~LiveActivityPresenter() = default;
    // Shows the activity or replaces what is shown for it.
    virtual void show(const QString &id, const ValueMap &payload) = 0;
    virtual void remove(const QString &id) = 0;
};

// The device's live-activity channel: create with a local id and a payload,
// update, end all. The latest payload of the running activity is also kept in
// the app-group store under "liveActivity" ({"id": …, "payload": {…}}) for the
// widget; ending removes it. Failures raise LiveActivityError.
class LiveActivityCenter {
public:
    static constexpr const char *kPayloadKey = "liveActivity";

    // Wires the channel to the app group (start-up: "group.app.dayloom").
    static void setUp(const QString &appGroup);
    // Answers the platform's id of the new activity.
    static QString create(const QString &localId, const ValueMap &payload);
    // Unknown ids raise LiveActivityError.
    static void update(const QString &id, const ValueMap &payload);
    static void endAll();
    static QStringList activeIds();

    // The presenter in use (desktop notifications unless tests install another).
    static void setPresenter(std::unique_ptr<LiveActivityPresenter> presenter);
};

// org.freedesktop.Notifications on the session bus: one resident notification
// per activity, replaced in place; logged once and skipped without the service.
class DBusLiveActivityPresenter : public LiveActivityPresenter {
public:
    DBusLiveActivityPresenter();
    ~DBusLiveActivityPresenter() override;
    void show(const QString &id, const ValueMap &payload) override;
    void remove(const QString &id) override;

    // The notification's summary and body for a payload.
    static QString summaryOf(const ValueMap &payload);
    static QString bodyOf(const ValueMap &payload);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace dayloom
