#include "OnboardingTest.h"

#include "onboarding/InteractiveTextState.h"
#include "onboarding/LessonViewState.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace dayloom;

namespace {

class LessonTest : public test::OnboardingTest {};

int ratingPage(const LessonViewState &lesson)
{
    for (int i = 0; i < lesson.pageCount(); ++i)
        if (lesson.pages()[i].toMap().value("rating").toBool())
            return i;
    return -1;
}

TEST_F(LessonTest, TheRatingPageIsThereOnlyWhenARatingMayBeAsked)
{
    LessonViewState without; // no rating prompts installed
    EXPECT_EQ(without.pageCount(), 9);
    EXPECT_EQ(ratingPage(without), -1);

    LessonHooks::instance().canPromptRating = [] { return false; };
    EXPECT_EQ(LessonViewState().pageCount(), 9);

    LessonHooks::instance().canPromptRating = [] { return true; };
    LessonViewState with;
    EXPECT_EQ(with.pageCount(), 10);
    EXPECT_EQ(ratingPage(with), 8);
    EXPECT_EQ(with.pages().last().toMap().value("sentences").toStringList().first(), "Here's a little bonus tip:");
}

TEST_F(LessonTest, BackAndCloseAndTheEnd)
{
    nav->push("Lesson", "ControlsGallery");
    LessonViewState lesson;
    lesson.back(); // nothing on the title page
    EXPECT_EQ(lesson.pageIndex(), 0);
    EXPECT_DOUBLE_EQ(lesson.progress(), 1.0 / 9);
    lesson.next();
    lesson.pageFinished(1);
    EXPECT_EQ(lesson.pageIndex(), 2);
    lesson.pageFinished(1); // a page no longer shown cannot move the lesson
    EXPECT_EQ(lesson.pageIndex(), 2);
    lesson.back();
    EXPECT_EQ(lesson.pageIndex(), 1);
    for (int i = 1; i < 8; ++i)
        lesson.pageFinished(i);
    EXPECT_EQ(lesson.pageIndex(), 8);
    EXPECT_DOUBLE_EQ(lesson.progress(), 1.0);
    EXPECT_EQ(nav->routeNames(), QStringList({"/", "Lesson"}));
    lesson.pageFinished(8); // the last page closes the lesson
    EXPECT_EQ(nav->routeNames(), QStringList({"/"}));
}

TEST_F(LessonTest, RevealingThePleaAsksForARatingOnce)
{
    QStringList asked;
    LessonHooks::instance().canPromptRating = [] { return true; };
    LessonHooks::instance().showNativeRatingPrompt = [&](const QString &where) { asked << where; };
    LessonViewState lesson;
    QSignalSpy requested(&lesson, &LessonViewState::ratingRequested);
    for (int i = 0; i < 8; ++i)
        lesson.next();
    ASSERT_EQ(lesson.pageIndex(), 8);
    lesson.revealed(7, 0); // another page
    lesson.revealed(8, 1); // the third sentence
    EXPECT_EQ(requested.count(), 0);
    lesson.revealed(8, 0); // the second sentence appears
    EXPECT_EQ(requested.count(), 1);
    EXPECT_TRUE(asked.isEmpty()); // 1.4 s later
    EXPECT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }, 5000));
    EXPECT_EQ(asked, QStringList({"procrastination guide"}));
    lesson.revealed(8, 0);
    EXPECT_EQ(requested.count(), 1);
}

TEST(InteractiveText, RevealsOneSlotPerTapThenFinishes)
{
    InteractiveTextState text;
    QSignalSpy revealed(&text, &InteractiveTextState::revealed);
    QSignalSpy finished(&text, &InteractiveTextState::finished);
    text.setup(3);
    EXPECT_EQ(text.opacities(), QVariantList({0.0, 0.0, 0.0}));
    // The first slot shows by itself 600 ms after creation.
    EXPECT_TRUE(QTest::qWaitFor([&] { return text.current() == 0; }, 3000));
    EXPECT_EQ(text.opacities(), QVariantList({1.0, 0.0, 0.0}));
    text.tap();
    EXPECT_EQ(text.opacities(), QVariantList({0.3, 1.0, 0.0}));
    text.tap();
    EXPECT_EQ(text.opacities(), QVariantList({0.3, 0.3, 1.0}));
    ASSERT_EQ(revealed.count(), 2);
    EXPECT_EQ(revealed[0][0].toInt(), 0);
    EXPECT_EQ(revealed[1][0].toInt(), 1);
    EXPECT_EQ(finished.count(), 0);
    text.tap();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(text.current(), 2);

    // A tap before the first slot appears shows it at once.
    InteractiveTextState early;
    early.setup(2);
    early.tap();
    EXPECT_EQ(early.opacities(), QVariantList({1.0, 0.0}));
}

TEST(InteractiveText, SlotHeightsAndTheSharedFontSize)
{
    EXPECT_EQ(InteractiveTextState::slotHeights({2, 1, 1}, 3), QVariantList({2, 1, 1}));
    EXPECT_EQ(InteractiveTextState::slotHeights({2, 1}, 3), QVariantList({1.0, 1.0, 1.0}));
    // Short sentences in tall slots keep the largest size.
    EXPECT_EQ(InteractiveTextState::sharedFontSize({200, 300}, 330, {150, 150}), 50);
    // One long sentence shrinks every sentence of the page.
    const int shrunk = InteractiveTextState::sharedFontSize({200, 2400}, 330, {150, 150});
    EXPECT_LT(shrunk, 50);
    EXPECT_EQ(shrunk, InteractiveTextState::sharedFontSize({2400, 200}, 330, {150, 150}));
    // Never more than four lines: a very wide text in a tall slot still shrinks.
    EXPECT_LT(InteractiveTextState::sharedFontSize({3000}, 330, {2000}), 50);
}

} // namespace
