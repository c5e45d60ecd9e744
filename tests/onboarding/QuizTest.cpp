/*
 * Tests the quiz's pure parts and its flow. The personalizer turns an answer map into a verdict
 * and three sentences. The page table fixes each page's answer key, option keys and labels. The
 * quiz state accepts or rejects answers page by page and moves between pages with fixed durations.
 * On its last answer it stores onboarding step 1 and opens the loading route, whose timed progress
 * then opens the results built from the personalizer's output. The loading tests drive time by
 * hand: they stop the ticker, advance the clock, then call refresh.
 */
#include "OnboardingTest.h"

#include "onboarding/AnimatedLoadingScreenState.h"
#include "onboarding/OnboardingQuizState.h"
#include "onboarding/QuizPages.h"
#include "onboarding/QuizResultPersonalizer.h"

#include <gtest/gtest.h>

using namespace dayloom;

namespace {

// The three sentences expected whenever the verdict is not good.
const QStringList kStruggles {"may struggle with maintaining consistent routines",
                              "could often feel like your focus is pulled away into different directions",
                              "might feel like you're reacting to life instead of being in control"};

// Good-verdict sentences: two fixed ones, then the sentence for the first improvement area.
QStringList good(const QString &area)
{
    return {"are feeling good about your habits",
            "you handle routine stress pretty well, but are open to new techniques", area};
}

TEST(QuizResultPersonalizer, VerdictAndSentences)
{
    // Going by these cases, a challenge of none or a feelings list holding good leans good.
    // Relating to two identity statements, or naming a real challenge without a good feeling,
    // makes the verdict not good. An empty map is not good. Missing identity answers count as
    // unrelated, and an unknown area or no area falls back to the curious sentence.
    const struct {
        const char *name;
        QVariantMap answers;
        bool everythingGood;
        QStringList sentences;
    } cases[] = {
        {"no challenge and two statements not related",
         {{"biggest_challenge", "none"}, {"identity_1", false}, {"identity_2", false}, {"identity_3", true},
          {"improvement_areas", QStringList {"work"}}},
         true, good("want to get better with work routines")},
        {"feeling good but relating to two statements",
         {{"biggest_challenge", "stick"}, {"daily_routine_feelings", QStringList {"time", "good"}},
          {"identity_1", true}, {"identity_2", true}, {"identity_3", false}},
         false, kStruggles},
        {"a challenge and no good feeling decides at once",
         {{"biggest_challenge", "remember"}, {"identity_1", false}, {"identity_2", false}, {"identity_3", false}},
         false, kStruggles},
        {"the first chosen area decides",
         {{"biggest_challenge", "none"}, {"improvement_areas", QStringList {"kids", "work"}}},
         true, good("want to organize routines related to your children")},
        {"missing identity answers count as not related",
         {{"daily_routine_feelings", QStringList {"good"}}, {"improvement_areas", QStringList {"hobbies"}}},
         true, good("want to get better with hobby-related routines")},
        {"no areas",
         {{"biggest_challenge", "none"}},
         true, good("are curious about how Dayloom can help you get more done.")},
        {"an unknown area", {{"biggest_challenge", "none"}, {"improvement_areas", QStringList {"garden"}}},
         true, good("are curious about how Dayloom can help you get more done.")},
        {"nothing answered", {}, false, kStruggles},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The whole sentence list is compared, so order matters as well as content.
        const QuizResultPersonalizer p(c.answers);
        EXPECT_EQ(p.isEverythingGood(), c.everythingGood);
        EXPECT_EQ(p.getPersonalizedStruggles(), c.sentences);
    }
    // Every area has its sentence.
    const std::pair<const char *, const char *> areas[] = {
        {"school", "want to get better with school routines"},
        {"self-improvement", "want to focus on personal development routines"},
        {"housework_chores", "want to manage household chores more effectively"}};
    // Each single-area map checks areaSentence alone, covering three areas the cases above do not
    // reach.
    for (const auto &[key, sentence] : areas)
        EXPECT_EQ(QuizResultPersonalizer({{"improvement_areas", QStringList {key}}}).areaSentence(), sentence);
}

TEST(QuizPages, AnswerKeysOptionKeysAndLabels)
{
    const auto &pages = QuizPages::all();
    // Ten pages, indexed 0 to 9. Page 0 is the theme page and page 4 is the permission page;
    // neither appears in the cases below.
    ASSERT_EQ(pages.size(), 10u);
    const struct {
        int page;
        const char *answerKey;
        QStringList keys;
        const char *firstLabel;
    } cases[] = {
        {1, "goals",
         {"manage_adhd", "discover_new_routines", "establish_routines", "become_organized", "reach_goals_faster",
          "stop_procrastination", "morning_evening_routine", "reduce_chore_stress"},
         "Manage ADHD/neurodivergence related issues better"},
        {2, "improvement_areas", {"work", "school", "self-improvement", "hobbies", "housework_chores", "kids"},
         "I want to do better at work"},
        {3, "age_group", {"18-24", "25-34", "35-44", "45-54", "55-64", "65+"}, "18-24"},
        {5, "biggest_challenge", {"remember", "overwhelmed", "stick", "distracted", "prioritize", "none"},
         "I struggle to remember them"},
        {6, "daily_routine_feelings", {"consistency", "too_much", "time", "distractions", "planning", "good"},
         "I struggle to maintain consistency with my daily habits"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        const QuizPage &p = pages[std::size_t(c.page)];
        EXPECT_EQ(p.answerKey, c.answerKey);
        EXPECT_EQ(p.keys, c.keys);
        // Labels run parallel to keys, one per option at the same index.
        EXPECT_EQ(p.labels.size(), p.keys.size());
        EXPECT_EQ(p.labels.first(), c.firstLabel);
    }
    EXPECT_EQ(pages[6].labels.last(), "I feel good about it overall");
    EXPECT_EQ(pages[0].kind, QuizPage::Kind::Theme);
    EXPECT_EQ(pages[4].kind, QuizPage::Kind::Permission);
    // The identity keys are numbered from page 7: i - 6 maps page 7 to identity_1 and page 9 to
    // identity_3.
    for (int i : {7, 8, 9})
        EXPECT_EQ(pages[std::size_t(i)].answerKey, QStringLiteral("identity_%1").arg(i - 6));
}

class QuizFlowTest : public test::OnboardingTest {};

TEST_F(QuizFlowTest, PagesAcceptOnlyTheAnswersTheyAllow)
{
    OnboardingQuizState quiz;
    EXPECT_FALSE(quiz.canGoBack());
    // Progress works out to (page + 1) / 12: page 0 gives 1/12, and page 7 later gives 8/12.
    EXPECT_DOUBLE_EQ(quiz.progress(), 1.0 / 12);
    quiz.chooseTheme("Pink");
    ASSERT_EQ(quiz.pageIndex(), 1);
    // Move durations depend on the step: 400 ms after the theme, 500 ms after the permission page,
    // 300 ms going back.
    EXPECT_EQ(quiz.moveMs(), 400);

    EXPECT_FALSE(quiz.answer(QStringList {})); // pages 1 and 2 need an answer
    // A key outside the page's option list is refused, just like an empty list.
    EXPECT_FALSE(quiz.answer(QStringList {"fly"}));
    // A QVariantList is accepted as well. It is stored as a string list in the order given.
    EXPECT_TRUE(quiz.answer(QVariantList {"stop_procrastination", "manage_adhd"}));
    EXPECT_EQ(quiz.answers().value("goals").toStringList(), QStringList({"stop_procrastination", "manage_adhd"}));
    EXPECT_FALSE(quiz.answer(QStringList {}));
    EXPECT_TRUE(quiz.answer(QStringList {"kids", "work"}));
    EXPECT_FALSE(quiz.answer(QString()));        // one choice needs a choice
    // 17 is not one of the age keys, so the page stays.
    EXPECT_FALSE(quiz.answer(QStringLiteral("17")));
    EXPECT_TRUE(quiz.answer(QStringLiteral("25-34")));

    ASSERT_EQ(quiz.pageIndex(), 4); // the notification page
    // The notification page refuses answer(); only permissionDone moves past it.
    EXPECT_FALSE(quiz.answer(true));
    quiz.permissionDone();
    EXPECT_EQ(quiz.moveMs(), 500);
    ASSERT_EQ(quiz.pageIndex(), 5);
    quiz.back(); // to the notification page
    EXPECT_EQ(quiz.pageIndex(), 4);
    EXPECT_EQ(quiz.moveMs(), 300);
    quiz.permissionDone();
    ASSERT_EQ(quiz.pageIndex(), 5);
    EXPECT_TRUE(quiz.answer(QStringLiteral("none")));
    // Unlike pages 1 and 2, page 6 accepts an empty list.
    EXPECT_TRUE(quiz.answer(QStringList {})); // page 6 may stay empty
    EXPECT_EQ(quiz.pageIndex(), 7);
    EXPECT_DOUBLE_EQ(quiz.progress(), 8.0 / 12);
    EXPECT_EQ(nav->routeNames(), QStringList({"/"})); // nothing stored or shown yet
}

TEST_F(QuizFlowTest, TheLastAnswerMovesToStepOneAndShowsTheResultsAfterLoading)
{
    // signUp creates the account that the quiz writes its step to.
    signUp();
    ASSERT_EQ(account().value("onboardingStep").toInt(), 0);
    OnboardingQuizState quiz;
    Log::Capture log;
    quiz.chooseTheme("Blue");
    quiz.answer(QStringList {"become_organized"});
    quiz.answer(QStringList {"kids", "work"});
    quiz.answer(QStringLiteral("18-24"));
    quiz.permissionDone();
    quiz.answer(QStringLiteral("none"));
    quiz.answer(QStringList {"good"});
    // The three identity answers are false, true, false.
    quiz.answer(false);
    EXPECT_FALSE(log.containsPrefix("{"));
    quiz.answer(true);
    EXPECT_TRUE(log.containsPrefix("{")); // the answers so far, printed after the second statement
    // The step is still 0 after the second identity answer; only the final answer writes step 1.
    EXPECT_EQ(account().value("onboardingStep").toInt(), 0);
    quiz.answer(false);
    // deliver() lets the step write land before the account is read.
    deliver();

    EXPECT_EQ(account().value("onboardingStep").toInt(), 1);
    ASSERT_EQ(nav->routeNames(), QStringList({"Loading"}));
    auto *loading = routeState<AnimatedLoadingScreenState>(0);
    ASSERT_NE(loading, nullptr);
    // With the ticker stopped, only the explicit refresh moves progress. Advancing the full 12 s
    // and refreshing once pushes Results.
    loading->stopTicking();
    Clock::advance(12'000'000);
    loading->refresh();
    ASSERT_EQ(nav->routeNames(), QStringList({"Loading", "Results"}));
    // Areas kids first, challenge none, a good feeling and only one related statement give the
    // good verdict with the children sentence.
    EXPECT_EQ(routeProps(0).value("everythingGood").toBool(), true);
    EXPECT_EQ(routeProps(0).value("struggles").toStringList(),
              good("want to organize routines related to your children"));
}

TEST_F(QuizFlowTest, LoadingFillsOverTwelveSecondsAndChangesTheMessageEveryFour)
{
    int done = 0;
    // The callback counts how many times the loading reports it has finished.
    AnimatedLoadingScreenState loading([&] { ++done; });
    loading.stopTicking();
    const struct {
        std::int64_t atMs;
        double progress;
        int message;
    } steps[] = {{0, 0.0, 0},     {3999, 3999 / 12000.0, 0}, {4000, 4000 / 12000.0, 1}, {7999, 7999 / 12000.0, 1},
                 {8000, 8000 / 12000.0, 2}, {11999, 11999 / 12000.0, 2}, {12000, 1.0, 2}, {20000, 1.0, 2}};
    std::int64_t now = 0;
    for (const auto &s : steps) {
        SCOPED_TRACE(s.atMs);
        // The clock counts microseconds, so the millisecond step is multiplied by 1000.
        Clock::advance((s.atMs - now) * 1000);
        now = s.atMs;
        loading.refresh();
        EXPECT_DOUBLE_EQ(loading.progress(), s.progress);
        EXPECT_EQ(loading.messageIndex(), s.message);
        EXPECT_EQ(done, s.atMs >= 12000 ? 1 : 0); // once, however often it is refreshed after
    }
    EXPECT_EQ(loading.messages(), QStringList({"Endless tasks take up mental space",
                                               "Dayloom frees up mental space by bundling your tasks",
                                               "500k+ users\nlove us ❤️"}));
}

} // namespace
