#pragma once

#include <QObject>
#include <QUrl>
#include <deque>
#include <optional>

namespace dayloom {

// Links handed to Dayloom from outside: the one it was started with and those
// opened while it runs (the desktop's Open, a second start). They wait here, in
// order, until the link handling takes them; it listens to received().
class IncomingLinks : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    static IncomingLinks &instance();

    // A Dayloom link: the app's link scheme, or http(s) on the link domain or
    // the short-link prefix's host.
    static bool isAppLink(const QUrl &link);

    // Queues an app link and emits received(); anything else is refused with
    // one log line. Answers whether the link was queued.
    bool deliver(const QUrl &link);
    // The oldest link not taken yet.
    std::optional<QUrl> takeNext();
    bool isEmpty() const { return pending_.empty(); }

signals:
    void received();

private:
    std::deque<QUrl> pending_;
};

} // namespace dayloom
