#pragma once

#include "platform/NotificationCenter.h"

#include <vector>

namespace dayloom::test {

// Shows nothing: keeps what the notification layer asked to show and close,
// and lets a test tap a shown notification.
class RecordingPresenter : public NotificationPresenter {
public:
    std::vector<NotificationContent> shown;
    std::vector<std::int64_t> closed;

    void show(const NotificationContent &content, const NotificationChannel &) override { shown.push_back(content); }
    void close(std::int64_t id) override { closed.push_back(id); }

    // Reports a tap on the last shown notification with this id.
    void tap(std::int64_t id)
    {
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
            if (it->id != id)
                continue;
            ReceivedAction action;
            action.id = it->id;
            action.channelKey = it->channelKey;
            action.title = it->title;
            action.body = it->body;
            action.payload = it->payload;
            emit activated(action);
            return;
        }
    }

    std::vector<std::int64_t> shownIds() const
    {
        std::vector<std::int64_t> ids;
        for (const auto &c : shown)
            ids.push_back(c.id);
        return ids;
    }
};

} // namespace dayloom::test
