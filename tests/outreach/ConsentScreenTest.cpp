// The consent page as the user sees it, and the consent flow it runs by
// default: with a working study backend and with an unreachable one.
#include "OutreachTest.h"
#include "support/QmlFixture.h"

#include "data/StudyService.h"
#include "outreach/ConsentScreenState.h"
#include "ui/ThemeSwitcher.h"

#include <qcoro/qcorotimer.h>

namespace dayloom::test {
namespace {

// Installs a theme switcher as the current one before any page is drawn and sets the survey
// address the consent flow reads.
class ConsentScreenTest : public OutreachTest {
protected:
    void SetUp() override
    {
        OutreachTest::SetUp();
        themes = std::make_unique<ThemeSwitcher>(0);
        ThemeSwitcher::setCurrent(themes.get());
        Settings::set("studySurveyUrl", "https://survey.example/study");
    }
    void TearDown() override
    {
        ui.reset();
        // The fixture is released first, and the current switcher is cleared before it is
        // destroyed, so nothing refers to a destroyed switcher.
        ThemeSwitcher::setCurrent(nullptr);
        themes.reset();
        OutreachTest::TearDown();
    }
    // The consent page on top of the stack, as the home screen opens it.
    void openConsent() { nav->push(ConsentScreenState::kRouteName, "ConsentScreen", {}, Transition::None); }

    std::unique_ptr<ThemeSwitcher> themes;
    std::unique_ptr<QmlFixture> ui;
};

// Collects the text of each visible text item, depth first in child order, recursing into every
// child.
QStringList textsUnder(QQuickItem *item)
{
    QStringList out;
    for (QQuickItem *child : item->childItems()) {
        if (child->isVisible() && child->inherits("QQuickText"))
            out << child->property("text").toString();
        out << textsUnder(child);
    }
    return out;
}

TEST_F(ConsentScreenTest, ThePageShowsTheStudyAndItsButtonRunsTheGivenActionOnce)
{
    int runs = 0;
    bool release = false;
    // The action counts its runs and then waits until release is set. This keeps the button in its
    // running state long enough to test a second tap.
    auto *state = new ConsentScreenState([&]() -> QCoro::Task<void> {
        ++runs;
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        while (!release)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    });
    ui = std::make_unique<QmlFixture>();
    ui->load("ConsentScreen", {{"state", QVariant::fromValue<QObject *>(state)}});
    const QStringList texts = textsUnder(ui->root());
    for (const char *expected :
         {"Join our study", "What you'll do:", "• Use the app for routine management", "• Complete a pre-study survey",
          "• Allow us to collect anonymous usage data", "• Complete a post-study survey after two weeks", "Your Rights:",
          "• Participation is voluntary", "• You can withdraw at any time", "• Your data will be kept confidential",
          "I CONSENT"})
        EXPECT_TRUE(texts.contains(expected)) << expected;
    EXPECT_TRUE(texts.contains(
        "By consenting, you agree to participate in this study and allow us to collect and analyze your anonymous app usage data."));

    ui->tap("progressContent");
    ui->settle(30);
    EXPECT_TRUE(ui->find("progressSpinner")->isVisible());
    ui->tap("progressSpinner"); // a second tap while it runs does nothing
    release = true;
    ui->settle(60);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(ui->find("progressSpinner")->isVisible());
    delete state;
}

TEST_F(ConsentScreenTest, ConsentingOpensTheSurveyHidesTheBannerAndCloses)
{
    serveStudyBackend();
    openConsent();
    run(ConsentScreenState::joinStudy());
    deliver();
    // The survey address gets the user's id as its uuid query.
    EXPECT_EQ(opened, QList<QUrl>({QUrl("https://survey.example/study?uuid=" + uid)}));
    EXPECT_EQ(account().value("showStudyBanner"), Value(false));
    EXPECT_TRUE(account().value("studyConsentGivenAt").isTimestamp());
    EXPECT_EQ(nav->routeNames(), QStringList({"Base"}));
    // Exactly one participant request reached the backend.
    EXPECT_EQ(requestsTo("/rest/v1/study_participants").size(), 1);
}

TEST_F(ConsentScreenTest, AnUnreachableBackendStillClosesThePageAndKeepsTheConsent)
{
    // Port 1 on the loopback address refuses connections. Consent is still written to the account
    // and kept in pendingConsents.
    Settings::set("studyBackendUrl", "http://127.0.0.1:1");
    openConsent();
    run(ConsentScreenState::joinStudy());
    deliver();
    EXPECT_TRUE(opened.isEmpty()); // no participant id came back
    EXPECT_EQ(account().value("showStudyBanner"), Value(false));
    EXPECT_TRUE(account().value("studyConsentGivenAt").isTimestamp());
    EXPECT_EQ(StudyService::pendingConsents().size(), 1);
    EXPECT_EQ(nav->routeNames(), QStringList({"Base"}));
}

TEST_F(ConsentScreenTest, TheSurveyAddressFallsBackToTheSharedStudyLink)
{
    // The space in the id is percent-encoded as %20 in the query.
    EXPECT_EQ(ConsentScreenState::surveyUrl("u 1"), QUrl("https://survey.example/study?uuid=u%201"));
    Settings::set("studySurveyUrl", "");
    // With the survey setting empty and no shared link, the address is empty.
    EXPECT_TRUE(ConsentScreenState::surveyUrl("u1").isEmpty());
    Singleton::instance().studyLink = "https://shared.example/s";
    EXPECT_EQ(ConsentScreenState::surveyUrl("u1"), QUrl("https://shared.example/s?uuid=u1"));
}

} // namespace
} // namespace dayloom::test
