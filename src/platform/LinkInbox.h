#pragma once

#include <QObject>
#include <QUrl>
#include <optional>

namespace dayloom {

// The links the desktop hands to Dayloom: the one the app was started with,
// kept until it is taken once, and those opened while the app runs, delivered
// to whoever listens at that moment.
class LinkInbox : public QObject {
    Q_OBJECT
public:
    static LinkInbox &instance();

    void setLaunchLink(const QUrl &link);
    // The launching link, once; null afterwards or when the app was started without one.
    std::optional<QUrl> takeLaunchLink();
    // Hands a link to the listeners; answers false (delivering nothing) when
    // nobody listens.
    bool deliver(const QUrl &link);
    bool hasListeners() const;

    // Forgets the launching link (tests).
    void reset();

signals:
    void linkOpened(const QUrl &link);

private:
    std::optional<QUrl> launchLink_;
};

} // namespace dayloom
