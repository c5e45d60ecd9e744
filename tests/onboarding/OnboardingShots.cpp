/*
 * Defines named screenshot scenes for the onboarding screens. Each scene pushes one screen onto a
 * navigator with no transition, after building whatever state that screen reads. Quiz and lesson
 * scenes build their state by replaying user actions up to the requested page, so the drawn page
 * is one a user could reach. Scenes whose content depends on time pin the clock before building
 * anything.
 */
#include "core/Clock.h"
#include "onboarding/AnimatedLoadingScreenState.h"
#include "onboarding/LessonViewState.h"
#include "onboarding/OnboardingQuizState.h"
#include "support/Shots.h"

namespace dayloom::test {
namespace {

// Wraps a state object as the "state" property that these screens read their model from.
QVariantMap withState(QObject *state) { return {{QStringLiteral("state"), QVariant::fromValue<QObject *>(state)}}; }

// The quiz opened at `page`, answered on the way as a user would.
void openQuiz(Navigator &nav, int page)
{
    auto *quiz = new OnboardingQuizState;
    // Indexed by the page being answered. Slots 0 and 4 are placeholders because page 0 is
    // answered by chooseTheme and page 4 by permissionDone. Slots 7 and 8 answer the first two
    // identity statements. The deepest scene opens page 9, so page 9 itself is never answered.
    const QVariant answers[] = {QVariant(),
                                QStringList {"establish_routines", "stop_procrastination"},
                                QStringList {"work"},
                                QStringLiteral("25-34"),
                                QVariant(),
                                QStringLiteral("overwhelmed"),
                                QStringList {"time"},
                                true,
                                false};
    // For page 0 the theme stays unchosen, so the scene shows the theme page.
    if (page > 0)
        quiz->chooseTheme(QStringLiteral("Blue"));
    // Each answer here is one its page accepts, so every pass moves forward one page. A rejected
    // answer would leave pageIndex unchanged.
    while (quiz->pageIndex() < page) {
        if (quiz->pageIndex() == 4)
            quiz->permissionDone();
        else
            quiz->answer(answers[quiz->pageIndex()]);
    }
    nav.push(OnboardingQuizState::kRouteName, QStringLiteral("OnboardingQuiz"), withState(quiz), Transition::None);
}

void openLesson(Navigator &nav, int page)
{
    auto *lesson = new LessonViewState;
    // Each call to next() moves the lesson on by one page, so the loop stops on the requested
    // page.
    for (int i = 0; i < page; ++i)
        lesson->next();
    nav.push(QStringLiteral("Lesson"), QStringLiteral("LessonView"), withState(lesson), Transition::None);
}

const ShotList shots {
    {"start", {}, [](Navigator &nav) { nav.push("Start", "StartScreen", {}, Transition::None); }},
    {"quiz-0-theme", {}, [](Navigator &nav) { openQuiz(nav, 0); }},
    {"quiz-1-goals", {}, [](Navigator &nav) { openQuiz(nav, 1); }},
    {"quiz-2-areas", {}, [](Navigator &nav) { openQuiz(nav, 2); }},
    {"quiz-3-age", {}, [](Navigator &nav) { openQuiz(nav, 3); }},
    {"quiz-4-notifications", {}, [](Navigator &nav) { openQuiz(nav, 4); }},
    {"quiz-5-challenge", {}, [](Navigator &nav) { openQuiz(nav, 5); }},
    {"quiz-6-feelings", {}, [](Navigator &nav) { openQuiz(nav, 6); }},
    {"quiz-7-identity", {}, [](Navigator &nav) { openQuiz(nav, 7); }},
    {"quiz-9-identity", {}, [](Navigator &nav) { openQuiz(nav, 9); }},
    {"quiz-loading", {}, [](Navigator &nav) {
         // Pinning the clock before the state is created gives its timer a known start. Advancing
         // 5 s then passes the 4 s message change, so the second message is shown.
         Clock::setFixed(LocalDateTime::fromFields(2024, 3, 5, 9, 0));
         auto *loading = new AnimatedLoadingScreenState;
         Clock::advance(5'000'000); // past the first message
         nav.push("Loading", "AnimatedLoadingScreen", withState(loading), Transition::None);
     }},
    {"quiz-results", {}, [](Navigator &nav) {
         // The results screen takes its verdict and sentences as properties, so this scene needs
         // no quiz state. These are the not-good sentences.
         nav.push("Results", "OnboardingResults",
                  {{"everythingGood", false},
                   {"struggles", QStringList {"may struggle with maintaining consistent routines",
                                              "could often feel like your focus is pulled away into different directions",
                                              "might feel like you're reacting to life instead of being in control"}}},
                  Transition::None);
     }},
    {"quiz-results-good", {}, [](Navigator &nav) {
         // The good verdict uses the two fixed good-habits sentences plus the work-area sentence.
         nav.push("Results", "OnboardingResults",
                  {{"everythingGood", true},
                   {"struggles", QStringList {"are feeling good about your habits",
                                              "you handle routine stress pretty well, but are open to new techniques",
                                              "want to get better with work routines"}}},
                  Transition::None);
     }},
    {"quiz-positive", {}, [](Navigator &nav) {
         // The positive results screen is pushed with no properties.
         nav.push("Positive Results", "PositiveOnboardingResults", {}, Transition::None);
     }},
    {"routine-guide", {}, [](Navigator &nav) {
         Clock::setFixed(LocalDateTime::fromFields(2024, 3, 5, 9, 0)); // a Tuesday
         // The guide is pushed with a dim property of 1.0.
         nav.push("Routine Guide", "CreateRoutineGuide", {{"dim", 1.0}}, Transition::None);
     }},
    {"lesson-title", {}, [](Navigator &nav) { openLesson(nav, 0); }},
    {"lesson-formula", {}, [](Navigator &nav) { openLesson(nav, 2); }},
    {"lesson-tips", {}, [](Navigator &nav) { openLesson(nav, 3); }},
};

} // namespace
} // namespace dayloom::test
