/*
 * Bumps the account's coreFeatureUsed counter by one through a merge-write, stopping once it
 * reaches kCountedUses.
 */
#include "FeedbackService.h"

#include "Database.h"

namespace dayloom {

void FeedbackService::usedCoreFeature(const Account &account)
{
    if (account.coreFeatureUsed >= kCountedUses)
        return;
    Database::writeUserData({{QStringLiteral("coreFeatureUsed"), FieldValue::increment(std::int64_t(1))}});
}

} // namespace dayloom
