/*
 * Decides when to ask the user for a store rating and drives the rating sheet. decideRatingLogic
 * and canPromptRating read the account's review fields. showNativeRatingPrompt opens the
 * RatingPrompt sheet through the current Navigator when it can, and it always records the request
 * on the account and in analytics. RatingPromptState handles the sheet's buttons. A star opens the
 * store page, and either button pops the sheet.
 */
#include "RatingService.h"

#include "core/Analytics.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "data/Database.h"
#include "platform/UrlLauncher.h"
#include "ui/Navigator.h"

#include <cstdlib>

namespace dayloom {

namespace {

const QString kPromptScreen = QStringLiteral("RatingPrompt");

// The setting is read on each use. An unset or blank setting gives an empty URL, which disables
// the sheet.
QUrl storePage() { return QUrl(Settings::value(QStringLiteral("storeReviewUrl")).trimmed()); }

bool longEnoughSince(const std::optional<Timestamp> &lastAsk)
{
    if (!lastAsk)
        return true;
    // llabs makes a last request in the future count by its distance as well. The gap must be
    // strictly longer than 48 hours, so exactly 172,800,000,000 µs is not enough.
    return std::llabs(Clock::now().microsSince(lastAsk->toLocal())) > RatingService::kMinimumGapMicros;
}

} // namespace

const QString RatingPromptState::kRouteName = QStringLiteral("Rating");

void RatingService::showNativeRatingPrompt(const QString &location)
{
    Navigator *nav = Navigator::current();
    // The sheet opens only when a navigator exists, the store URL is set and the screen is
    // registered. The event and the account write below happen in every case.
    if (nav && !storePage().isEmpty() && Navigator::hasScreen(kPromptScreen))
        nav->openSheet(RatingPromptState::kRouteName, kPromptScreen);
    Analytics::capture(QStringLiteral("rating_prompt_requested"), {{QStringLiteral("location"), location}});
    // Setting showedRatingPopup here stops decideRatingLogic from asking this account again, even
    // when no sheet was shown.
    Database::writeUserData({{QStringLiteral("showedRatingPopup"), true},
                             {QStringLiteral("lastReviewAsk"), Timestamp::fromLocal(Clock::now())}});
}

bool RatingService::canPromptRating(const Account &account)
{
    if (account.tappedOnWriteReview.value_or(false))
        return false;
    return longEnoughSince(account.lastReviewAsk);
}

void RatingService::decideRatingLogic(const Account &account)
{
    // Any std::exception from the checks or the prompt is logged rather than passed to the caller.
    try {
        // showedRatingPopup limits this path to one request per account, whereas canPromptRating
        // checks only the review tap and the gap.
        if (account.tappedOnWriteReview.value_or(false) || account.showedRatingPopup)
            return;
        if (longEnoughSince(account.lastReviewAsk))
            showNativeRatingPrompt(QStringLiteral("routine created"));
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("Error deciding on the rating prompt: ") + QString::fromUtf8(e.what()));
    }
}

void RatingPromptState::rate(int stars)
{
    Analytics::capture(QStringLiteral("rating_prompt_rated"), {{QStringLiteral("stars"), std::int64_t(stars)}});
    // The store page opens whatever the number of stars. The count only goes into the analytics
    // event.
    UrlLauncher::launch(storePage());
    notNow();
}

void RatingPromptState::notNow()
{
    Navigator *nav = Navigator::current();
    // The pop happens only when the sheet is on top, so a repeated call does not close the page
    // beneath it.
    if (nav && nav->topName() == kRouteName)
        nav->pop();
}

} // namespace dayloom
