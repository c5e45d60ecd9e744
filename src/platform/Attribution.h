#pragma once

#include "core/Value.h"

#include <QString>

namespace dayloom {

// Install attribution, recorded on this machine: the install (the first start
// on a data folder) and the install source reported when a new user signs up,
// as JSON lines in attribution.jsonl in the data folder (the setting
// attributionLog), owner-only like every data file. The install source is the
// setting installReferrer, "direct" when it is empty (a packager or a link that
// installs Dayloom sets it). Nothing leaves the machine.
class Attribution {
public:
    static const QString kDirect; // "direct"

    // Starts the client: records the install once per data folder. Throws when
    // the record cannot be written (the start sequence prints it and goes on).
    static void init();
    // A new user's install source, with their id. Answers false (printed) when
    // it could not be recorded.
    static bool reportInstallReferrer(const QString &userId);
    // Where the install came from.
    static QString installReferrer();
    static QString path();
    // The entries recorded so far, oldest first (unreadable lines left out).
    static ValueList entries();
};

} // namespace dayloom
