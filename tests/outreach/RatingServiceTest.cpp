// Store-rating requests: the 48-hour rule, the once-per-account decision
// after a new routine, and the desktop's rating sheet.
#include "OutreachTest.h"

#include "outreach/RatingService.h"

namespace dayloom::test {
namespace {

using RatingServiceTest = OutreachTest;

// One row of the canPromptRating table. An unset optional leaves that account field empty.
struct AskCase {
    const char *name;
    std::optional<bool> tappedOnWriteReview;
    // The value is subtracted from now, so a negative value puts the last ask in the future.
    std::optional<std::int64_t> lastAskAgo; // microseconds before now; negative: in the future
    bool canPrompt;
};

class CanPromptRatingTest : public RatingServiceTest, public ::testing::WithParamInterface<AskCase> {};

TEST_P(CanPromptRatingTest, AsksWhenNeverAskedOrMoreThan48HoursApart)
{
    Account account = Account::empty();
    account.tappedOnWriteReview = GetParam().tappedOnWriteReview;
    if (GetParam().lastAskAgo)
        account.lastReviewAsk = Timestamp::fromLocal(Clock::now().addMicros(-*GetParam().lastAskAgo));
    EXPECT_EQ(RatingService::canPromptRating(account), GetParam().canPrompt);
}

// The table shows the gap is strict in both directions. Exactly 48 hours before or after now
// refuses, and one microsecond more allows. A true tappedOnWriteReview refuses at any age.
constexpr std::int64_t k48h = RatingService::kMinimumGapMicros;

INSTANTIATE_TEST_SUITE_P(
    Accounts, CanPromptRatingTest,
    ::testing::Values(AskCase {"neverAsked", std::nullopt, std::nullopt, true},
                      AskCase {"wroteAReview", true, std::nullopt, false},
                      AskCase {"wroteAReviewLongAgo", true, 30 * kMicrosPerDay, false},
                      AskCase {"exactly48Hours", false, k48h, false},
                      AskCase {"48HoursAnd1Microsecond", false, k48h + 1, true},
                      AskCase {"anHourAgo", std::nullopt, kMicrosPerHour, false},
                      AskCase {"48HoursAheadExactly", std::nullopt, -k48h, false},
                      AskCase {"48HoursAnd1MicrosecondAhead", std::nullopt, -(k48h + 1), true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RatingServiceTest, ANeverAskedAccountGetsOneRequestAfterANewRoutine)
{
    Settings::set("storeReviewUrl", "https://store.example/dayloom/review");
    // Read from the stored account row created in SetUp, so the flag starts false.
    const Account fresh = Account::fromMap(account());
    ASSERT_FALSE(fresh.showedRatingPopup);
    RatingService::decideRatingLogic(fresh);
    EXPECT_EQ(nav->topName(), RatingPromptState::kRouteName);
    // The account row is re-read only after deliver(), and only then is it expected to show the
    // flag and the ask time at the fixed now.
    deliver();
    const Account asked = Account::fromMap(account());
    EXPECT_TRUE(asked.showedRatingPopup);
    EXPECT_EQ(asked.lastReviewAsk, Timestamp::fromLocal(Clock::now()));
    const auto events = analyticsEvents();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last().first, "rating_prompt_requested");
    EXPECT_EQ(events.last().second.value("location"), "routine created");

    // Never again on this path, even days later; the explicit call sites
    // still may, every 48 hours.
    nav->pop();
    // Ten days is well past 48 hours, so canPromptRating is true. Yet decideRatingLogic pushes
    // nothing, because this account already has showedRatingPopup set.
    Clock::advance(10 * kMicrosPerDay);
    RatingService::decideRatingLogic(asked);
    EXPECT_EQ(nav->routeNames(), QStringList({"Base"}));
    EXPECT_TRUE(RatingService::canPromptRating(asked));
}

TEST_F(RatingServiceTest, TheDecisionSkipsAccountsThatReviewedOrWereAskedLately)
{
    Account reviewed = Account::fromMap(account());
    reviewed.tappedOnWriteReview = true;
    Account askedLately = Account::fromMap(account());
    // Exactly 48 hours ago, which the table treats as too recent.
    askedLately.lastReviewAsk = Timestamp::fromLocal(Clock::now().addMicros(-k48h));
    for (const Account &a : {reviewed, askedLately})
        RatingService::decideRatingLogic(a);
    deliver();
    EXPECT_FALSE(Account::fromMap(account()).showedRatingPopup);
    // Neither account leads to a request: no flag is stored and no analytics event is logged.
    EXPECT_TRUE(analyticsEvents().isEmpty());
}

TEST_F(RatingServiceTest, TheSheetLeadsToTheStorePage)
{
    Settings::set("storeReviewUrl", "https://store.example/dayloom/review");
    RatingService::showNativeRatingPrompt("Great job screen");
    ASSERT_EQ(nav->topName(), RatingPromptState::kRouteName);
    // A new RatingPromptState acts on the sheet that is shown. A five-star rating opens the
    // configured store URL once and pops the sheet.
    RatingPromptState().rate(5);
    EXPECT_EQ(opened, QList<QUrl>({QUrl("https://store.example/dayloom/review")}));
    EXPECT_EQ(nav->routeNames(), QStringList({"Base"}));

    // "Not now" only closes it; without a store page no sheet is shown, but
    // the request is recorded all the same.
    RatingService::showNativeRatingPrompt("procrastination guide");
    RatingPromptState().notNow();
    // With an empty store URL no sheet is pushed. The location is still logged to analytics, and
    // after deliver() the account flag is set.
    Settings::set("storeReviewUrl", "");
    RatingService::showNativeRatingPrompt("procrastination guide");
    EXPECT_EQ(nav->routeNames(), QStringList({"Base"}));
    // Only the earlier five-star rating opened a URL. "Not now" and the call without a store page
    // open nothing.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(analyticsEvents().last().second.value("location"), "procrastination guide");
    deliver();
    EXPECT_TRUE(Account::fromMap(account()).showedRatingPopup);
}

} // namespace
} // namespace dayloom::test
