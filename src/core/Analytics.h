#pragma once

#include "Value.h"

#include <QString>

namespace dayloom {

// Product analytics: events and person properties appended as JSON lines to a
// local file. Never blocks the caller for long and never throws into it.
class Analytics {
public:
    static void capture(const QString &event, const ValueMap &properties = {});
    static void setPersonProperties(const ValueMap &properties);
    static void identify(const QString &userId);
    // Forgets the identity: a new anonymous distinct id is made.
    static void reset();
    static QString distinctId();
    static QString logPath();
};

} // namespace dayloom
