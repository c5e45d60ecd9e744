// The rating requests of the lesson and the routine editor reach the rating
// service once the app has installed its hooks, and follow its 48-hour rule.
#include "HomeTest.h"

#include "app/RatingHooks.h"
#include "authoring/RatingPromptHook.h"
#include "core/Clock.h"
#include "onboarding/LessonViewState.h"
#include "outreach/RatingService.h"

using namespace dayloom;
using namespace dayloom::test;

namespace {

class RatingHooksTest : public HomeTest {
protected:
    void TearDown() override
    {
        RatingPromptHook::install(nullptr);
        LessonHooks::reset();
        HomeTest::TearDown();
    }
    // Reveals the lesson's rating sentence and waits for the request.
    bool askFromTheLesson(LessonViewState &lesson)
    {
        const std::optional<Timestamp> before = app->account().lastReviewAsk;
        while (lesson.pageIndex() < 8)
            lesson.next();
        lesson.revealed(8, 0);
        return QTest::qWaitFor(
            [&] {
                deliver();
                return app->account().lastReviewAsk != before;
            },
            LessonViewState::kRatingDelayMs + 3000);
    }
};

TEST_F(RatingHooksTest, TheLessonAsksOnlyWhileTheRatingServiceAllowsIt)
{
    {
        LessonViewState withoutHooks;
        EXPECT_FALSE(withoutHooks.includesRating()) << "nothing installed, no rating page";
    }
    RatingHooks::install();
    {
        LessonViewState lesson; // a never-asked account
        ASSERT_TRUE(lesson.includesRating());
        EXPECT_EQ(lesson.pageCount(), 10);
        ASSERT_TRUE(askFromTheLesson(lesson));
    }
    EXPECT_TRUE(app->account().showedRatingPopup);
    EXPECT_EQ(app->account().lastReviewAsk, Timestamp::fromLocal(Clock::now()));

    // Exactly 48 hours later it may not ask yet; a second more and it may.
    setNow(2024, 3, 7, 7, 45);
    EXPECT_FALSE(LessonViewState().includesRating());
    EXPECT_EQ(LessonViewState().pageCount(), 9);
    setNow(2024, 3, 7, 7, 45, 1);
    LessonViewState later;
    ASSERT_TRUE(later.includesRating());
    ASSERT_TRUE(askFromTheLesson(later));
    EXPECT_EQ(app->account().lastReviewAsk, Timestamp::fromLocal(Clock::now()));

    // A user who chose to write a review is never asked again.
    run(Database::writeUserData({{QStringLiteral("tappedOnWriteReview"), true}}));
    deliver();
    setNow(2024, 4, 1);
    EXPECT_FALSE(LessonViewState().includesRating());
}

TEST_F(RatingHooksTest, TheEditorsRequestIsRecordedOnTheAccount)
{
    EXPECT_FALSE(RatingPromptHook::request(QStringLiteral("Great job screen")));
    RatingHooks::install();
    EXPECT_TRUE(RatingPromptHook::request(QStringLiteral("Great job screen")));
    deliver();
    EXPECT_TRUE(app->account().showedRatingPopup);
    EXPECT_EQ(app->account().lastReviewAsk, Timestamp::fromLocal(Clock::now()));
}

} // namespace
