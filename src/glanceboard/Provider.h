#pragma once

#include "WidgetRecords.h"

#include "core/LocalDateTime.h"

#include <QString>
#include <optional>
#include <vector>

namespace dayloom::glanceboard {

// The widget's static configuration.
struct WidgetConfiguration {
    static constexpr const char *kKind = "Glanceboard";
    static constexpr const char *kDisplayName = "Dayloom: Next Routine";
    static constexpr const char *kDescription = "Displays the next routine";
    static constexpr const char *kAppGroup = "group.app.dayloom";
    static constexpr const char *kDataKey = "data";
};

// One moment of the widget's timeline and the routines it shows. The
// placeholder entry stands for "not known yet" and is drawn as blank shapes.
struct RoutineTimelineEntry {
    LocalDateTime date;
    std::vector<Routine> routine;
    bool placeholder = false;
};

struct Timeline {
    enum class ReloadPolicy { AtEnd };
    std::vector<RoutineTimelineEntry> entries;
    ReloadPolicy policy = ReloadPolicy::AtEnd;
};

// The timeline provider: reads the feed afresh from the app group's store for
// each snapshot and timeline. A missing, unreadable or undecodable feed prints
// why and delivers no entry.
class Provider {
public:
    explicit Provider(QString appGroup = QString::fromLatin1(WidgetConfiguration::kAppGroup));

    RoutineTimelineEntry placeholder() const;
    std::optional<RoutineTimelineEntry> snapshot() const;
    std::optional<Timeline> timeline() const;

private:
    std::optional<std::vector<Routine>> readFeed() const;
    QString appGroup_;
};

} // namespace dayloom::glanceboard
