/*
 * Drives the onboarding screens through the drawn route stack by tapping items by object name, the
 * way a user would. The fixture looks up a visible item by name under a named page holder, so each
 * tap hits the control on the intended quiz page and not a same-named control on another page. The
 * first test goes from the start screen through account creation and every quiz page, then into
 * the loading, results and positive-results routes and back to the splash. The second test checks
 * that the start screen's overlay absorbs a repeated tap, so only one account is made.
 */
#include "OnboardingTest.h"

#include "onboarding/AnimatedLoadingScreenState.h"
#include "onboarding/OnboardingQuizState.h"
#include "onboarding/StartScreenState.h"

#include <QQuickItem>
#include <gtest/gtest.h>

using namespace dayloom;

namespace {

// A new user in the real screens, drawn offscreen: from "GET STARTED" through
// the quiz and its results back to the splash screen.
class OnboardingScreensTest : public test::OnboardingTest {
protected:
    // Finds the page holder first and searches only beneath it. Returns null when the page itself
    // is missing, which lets tapOn report both the page and the name.
    QQuickItem *on(const QString &page, const QString &objectName) const
    {
        QQuickItem *holder = ui->find(page);
        return holder ? findIn(holder, objectName) : nullptr;
    }
    // Depth-first search over child items. A child is returned only when its name matches and it
    // is visible. Children that are not returned are still searched, so the first visible match in
    // tree order wins. Returns null when nothing matches.
    static QQuickItem *findIn(QQuickItem *item, const QString &objectName)
    {
        for (QQuickItem *child : item->childItems()) {
            if (child->objectName() == objectName && child->isVisible())
                return child;
            if (QQuickItem *hit = findIn(child, objectName))
                return hit;
        }
        return nullptr;
    }
    // ASSERT_NE inside a void helper only returns from this helper, so a missing item fails the
    // test without stopping the caller. Option taps pass a short settle (100 ms) and page moves
    // keep the longer default, so the page transition can finish.
    void tapOn(const QString &page, const QString &objectName, int settleMs = 500)
    {
        QQuickItem *item = on(page, objectName);
        ASSERT_NE(item, nullptr) << objectName.toStdString() << " on " << page.toStdString();
        ui->tap(item);
        ui->settle(settleMs);
    }
    int pageIndex() const
    {
        auto *quiz = routeState<OnboardingQuizState>(0);
        return quiz ? quiz->pageIndex() : -1;
    }
};

TEST_F(OnboardingScreensTest, ANewUserGoesFromGetStartedThroughTheQuiz)
{
    nav->navigate("Start", "StartScreen");
    drawStack();
    ui->settle(600);
    ASSERT_EQ(nav->routeNames(), QStringList({"Start"}));
    QQuickItem *getStarted = ui->find("getStarted");
    ASSERT_NE(getStarted, nullptr);
    ui->tap(getStarted);
    // Getting started runs asynchronously, so the test polls for up to five seconds until the
    // stack holds only the splash.
    EXPECT_TRUE(QTest::qWaitFor([&] { return nav->routeNames() == QStringList({"Splash"}); }, 5000));
    ASSERT_TRUE(auth().currentUser());
    EXPECT_EQ(account().value("onboardingStep").toInt(), 0);

    // What the launch decision does for onboarding step 0.
    auto *quiz = new OnboardingQuizState;
    // The test keeps its own pointer to the state it hands the screen, so it can read pageIndex
    // and answers directly after each tap.
    nav->navigate("Quiz", "OnboardingQuiz", {{"state", QVariant::fromValue<QObject *>(quiz)}});
    ui->settle(700);
    ASSERT_NE(ui->find("quizBack"), nullptr);
    EXPECT_FALSE(ui->find("quizBack")->isVisible()); // no back button on the first page
    // Choosing a colour on the theme page moves straight to page 1 without a continue tap.
    tapOn("quizPage0", "chooseColorButton");
    ASSERT_EQ(quiz->pageIndex(), 1);

    tapOn("quizPage1", "quizContinue"); // nothing chosen: stays
    EXPECT_EQ(quiz->pageIndex(), 1);
    // The stored order follows the taps, not the option positions. Option 2 is establish_routines
    // and option 0 is manage_adhd, and the goals answer lists them in that order.
    tapOn("quizPage1", "multiOption2", 100);
    tapOn("quizPage1", "multiOption0", 100);
    tapOn("quizPage1", "quizContinue");
    ASSERT_EQ(quiz->pageIndex(), 2);
    EXPECT_EQ(quiz->answers().value("goals").toStringList(), QStringList({"establish_routines", "manage_adhd"}));

    // Option 5 on the areas page is kids. It later selects the children sentence on the results
    // page.
    tapOn("quizPage2", "multiOption5", 100);
    tapOn("quizPage2", "quizContinue");
    tapOn("quizPage3", "quizContinue"); // one choice: disabled until chosen
    EXPECT_EQ(quiz->pageIndex(), 3);
    tapOn("quizPage3", "option1", 100);
    tapOn("quizPage3", "quizContinue");
    ASSERT_EQ(quiz->pageIndex(), 4);
    // The reminders page has no continue button. Enabling reminders moves forward, and the extra
    // settle lets that move finish.
    tapOn("quizPage4", "enableReminders"); // the reminders module's own page
    ui->settle(600);
    ASSERT_EQ(quiz->pageIndex(), 5);
    // Going back lands on the reminders page again, and enabling once more moves forward a second
    // time.
    ui->tap("quizBack");
    ui->settle(500);
    EXPECT_EQ(quiz->pageIndex(), 4);
    tapOn("quizPage4", "enableReminders");
    ui->settle(600);
    ASSERT_EQ(quiz->pageIndex(), 5);
    // Option 5 on the challenge page is none, one of the answers that lead to the good-habits
    // verdict.
    tapOn("quizPage5", "option5", 100);
    tapOn("quizPage5", "quizContinue");
    tapOn("quizPage6", "quizContinue"); // may stay empty
    ASSERT_EQ(quiz->pageIndex(), 7);
    EXPECT_EQ(on("quizPage7", "identityStatement")->property("text").toString(),
              "I start each day with the best intentions, but by evening, I realize I've barely stuck to any of my "
              "planned routines.");
    // The identity answers are no, yes, no: only one statement is related. The third answer ends
    // the quiz, and deliver() runs before the stored step is read.
    tapOn("quizPage7", "identityNo");
    tapOn("quizPage8", "identityYes");
    tapOn("quizPage9", "identityNo", 700);
    deliver();

    EXPECT_EQ(account().value("onboardingStep").toInt(), 1);
    ASSERT_EQ(nav->routeNames(), QStringList({"Loading"}));
    EXPECT_EQ(ui->find("loadingMessage0")->property("text").toString(), "Endless tasks take up mental space");
    // Clock::advance counts microseconds, so this is 12 s, the full loading time. After it, the
    // results route is pushed above Loading.
    Clock::advance(12'000'000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return nav->routeNames().size() == 2; }, 3000));
    ASSERT_EQ(nav->routeNames(), QStringList({"Loading", "Results"}));
    ui->settle(500);
    // No challenge, two statements not related: the good-habits sentences.
    EXPECT_EQ(ui->text("struggle2"), "want to organize routines related to your children");
    EXPECT_EQ(ui->text("resultsClosing"), "and with Dayloom, you can make your routines even easier");
    ui->tap("resultsContinue");
    ui->settle(500);
    ASSERT_EQ(nav->routeNames(), QStringList({"Loading", "Results", "Positive Results"}));
    EXPECT_EQ(ui->text("statement2"), "It also helps with time-blindness & avoiding distraction ");
    // The capture starts before the tap so that the completion line is recorded.
    Log::Capture log;
    ui->tap("positiveContinue");
    ui->settle(100);
    EXPECT_TRUE(log.contains("onboarding complete"));
    EXPECT_EQ(nav->routeNames(), QStringList({"Splash"}));
}

TEST_F(OnboardingScreensTest, TheStartScreenIsCoveredWhileTheAccountIsMade)
{
    nav->navigate("Start", "StartScreen");
    drawStack();
    ui->settle(600);
    QQuickItem *overlay = ui->find("loadingOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->isVisible());
    auto *start = qobject_cast<StartScreenState *>(ui->find("startScreen")->property("state").value<QObject *>());
    ASSERT_NE(start, nullptr);
    // The call raises the overlay synchronously, before its task is run.
    auto first = start->getStarted(); // as the button does
    // The overlay covers the button at once, so a second tap lands on it.
    EXPECT_TRUE(overlay->isVisible());
    ui->tap(ui->find("getStarted"));
    // run drives the first call to completion. The earlier tap landed on the overlay and started
    // nothing.
    EXPECT_TRUE(run(std::move(first)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return nav->routeNames() == QStringList({"Splash"}); }, 5000));
    ui->settle(100);
    // Counting documents in users shows that the covered second tap created no second account.
    EXPECT_EQ(store().getCollection(DocPath::parse("users")).docs.size(), 1u); // one account, not two
}

} // namespace
