/*
 * Keeps a process-wide launch link until it is taken once, and forwards later links through the
 * linkOpened signal only when some receiver is connected.
 */
#include "LinkInbox.h"

#include <QMetaMethod>
#include <utility>

namespace dayloom {

LinkInbox &LinkInbox::instance()
{
    static LinkInbox inbox;
    return inbox;
}

void LinkInbox::setLaunchLink(const QUrl &link) { launchLink_ = link; }

// std::exchange leaves the slot empty, so a second take answers nullopt.
std::optional<QUrl> LinkInbox::takeLaunchLink() { return std::exchange(launchLink_, std::nullopt); }

bool LinkInbox::hasListeners() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&LinkInbox::linkOpened));
}

bool LinkInbox::deliver(const QUrl &link)
{
    if (!hasListeners())
        return false;
    emit linkOpened(link);
    return true;
}

void LinkInbox::reset() { launchLink_.reset(); }

} // namespace dayloom
