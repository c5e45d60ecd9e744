/*
 * Writes acceptedDisclaimer to the user data, then pops with true only while the disclaimer route
 * is on top.
 */
#include "DisclaimerScreenState.h"

#include "data/Database.h"
#include "runner/AISupport.h"
#include "ui/Navigator.h"

namespace dayloom {

void DisclaimerScreenState::accept()
{
    Database::writeUserData({{QStringLiteral("acceptedDisclaimer"), true}});
    Navigator *nav = Navigator::current();
    if (nav && nav->topName() == AISupport::kDisclaimerRoute)
        nav->pop(true);
}

} // namespace dayloom
