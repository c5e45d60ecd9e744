// The newsletter: the service request, and the sign-up page's state from
// opening to the confirmation page.
#include "OutreachTest.h"

#include "outreach/NewsletterScreenState.h"
#include "outreach/NewsletterService.h"
#include "support/QmlFixture.h"
#include "ui/ThemeSwitcher.h"

namespace dayloom::test {
namespace {

using NewsletterTest = OutreachTest;

// 2024-03-01 21:05:09.040302 in the test's zone (made after the zone is pinned).
LocalDateTime lastLogin() { return LocalDateTime::fromFields(2024, 3, 1, 21, 5, 9, 40302); }

TEST_F(NewsletterTest, AddSubscriberSendsTheServiceRequest)
{
    // A 200 reply is the only status counted as joined.
    server->setReply({200, R"({"id":1})"});
    Log::Capture log;
    EXPECT_TRUE(run(NewsletterService::addSubscriber("ada@example.com", 4242, lastLogin())));

    ASSERT_EQ(server->requests().size(), 1);
    const auto &request = server->requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/v2/groups/4242/subscribers");
    EXPECT_EQ(request.headers.value("content-type"), "application/json");
    EXPECT_EQ(request.headers.value("x-mailerlite-apikey"), kNewsletterKey);
    // The microsecond field 40302 becomes the six-digit fraction 040302 in the lastLogin field.
    EXPECT_EQ(request.body.toStdString(), R"({"email":"ada@example.com","fields":{"lastLogin":"2024-03-01 21:05:09.040302"}})");
    // No log line may contain the API key.
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(kNewsletterKey)) << line.toStdString();
}

// One service status paired with whether it should count as joined.
struct StatusCase {
    int status;
    bool joined;
};

class NewsletterStatusTest : public NewsletterTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(NewsletterStatusTest, OnlyStatus200CountsAsJoined)
{
    // The same error body is used for every status. The error line is expected only when the join
    // fails.
    server->setReply({GetParam().status, R"({"error":{"message":"nope"}})"});
    Log::Capture log;
    EXPECT_EQ(run(NewsletterService::addSubscriber("ada@example.com", 4242, lastLogin())), GetParam().joined);
    EXPECT_EQ(log.contains(R"(Error adding subscriber: {"error":{"message":"nope"}})"), !GetParam().joined);
}

INSTANTIATE_TEST_SUITE_P(Statuses, NewsletterStatusTest,
                         ::testing::Values(StatusCase {200, true}, StatusCase {201, false}, StatusCase {202, false},
                                           StatusCase {400, false}, StatusCase {500, false}),
                         [](const auto &info) { return "status" + std::to_string(info.param.status); });

TEST_F(NewsletterTest, NoAnswerIsATransportFailure)
{
    // A 200 ms timeout makes the unanswered request fail quickly.
    Settings::set("httpTimeoutMs", "200");
    server->setReply({200, {}, "application/json", true}); // never answers
    Log::Capture log;
    EXPECT_FALSE(run(NewsletterService::addSubscriber("ada@example.com", 4242, lastLogin())));
    EXPECT_TRUE(log.containsPrefix("Error making API request: "));

    // No service address at all: the same kind of failure, and nothing sent.
    Settings::set("newsletterUrl", "");
    log.clear();
    EXPECT_FALSE(run(NewsletterService::addSubscriber("ada@example.com", 4242, lastLogin())));
    EXPECT_TRUE(log.containsPrefix("Error making API request: "));
    // The count is still 1 from the first attempt: the attempt with no address sent nothing.
    EXPECT_EQ(server->requests().size(), 1);
}

TEST_F(NewsletterTest, AnAccountWithoutEmailStartsEmptyAndJoinDoesNothing)
{
    NewsletterScreenState state;
    // The account has no email, so the field starts empty and invalid.
    run(state.load());
    EXPECT_EQ(state.email(), "");
    EXPECT_FALSE(state.valid());
    // Submitting an invalid address neither raises loading nor sends a request.
    run(state.submit());
    EXPECT_FALSE(state.loading());
    EXPECT_TRUE(server->requests().empty());

    // Typing recomputes the flag on every change.
    state.setEmail("ada@");
    EXPECT_FALSE(state.valid());
    state.setEmail("ada@example.com");
    EXPECT_TRUE(state.valid());
}

TEST_F(NewsletterTest, OnlyThePopupRecordsThatItWasShown)
{
    // The same flow runs without the popup and then with it. Only the popup run writes the
    // timestamp.
    for (const bool popup : {false, true}) {
        NewsletterScreenState state;
        state.setPopup(popup);
        run(state.load());
        deliver();
        EXPECT_EQ(account().value("communityPopupTime").isTimestamp(), popup) << popup;
    }
    // After the loop, the stored time equals the pinned clock's current time.
    EXPECT_EQ(account().value("communityPopupTime").toTimestamp(), Timestamp::fromLocal(Clock::now()));
    EXPECT_TRUE(server->requests().empty()); // written on opening, whether or not the user joins
}

TEST_F(NewsletterTest, ThePopupOpenedByTypeNameRecordsItselfAndAnEmptyJoinDoesNothing)
{
    // The QML page needs a current theme switcher. It is cleared after the inner scope has
    // destroyed the page.
    ThemeSwitcher themes(0);
    ThemeSwitcher::setCurrent(&themes);
    {
        QmlFixture ui;
        ui.load("NewsletterScreen", {{"isPopup", true}});
        ui.settle(50);
        deliver();
        EXPECT_TRUE(account().value("communityPopupTime").isTimestamp());
        EXPECT_EQ(ui.text("newsletterEmail"), "");
        EXPECT_FALSE(ui.find("validMark")->isVisible());
        ui.tap("joinButton");
        ui.settle(300);
        EXPECT_FALSE(ui.find("loadingOverlay")->isVisible());
        EXPECT_TRUE(server->requests().empty());
    }
    ThemeSwitcher::setCurrent(nullptr);
}

TEST_F(NewsletterTest, JoiningSubscribesTheAccountAddressAndDoneClosesBothPages)
{
    // The email is written to the account before the page opens, so open() loads it.
    run(Database::writeUserData({{"email", "ada@example.com"}}));
    server->setReply({200, {}});
    nav->push("Community", "NewsletterScreen", {}, Transition::None);
    NewsletterScreenState state;
    state.open();
    ASSERT_TRUE(waitFor([&] { return state.valid(); }));
    EXPECT_EQ(state.email(), "ada@example.com");

    // The submit task is kept because it only finishes after the confirmation page is done.
    QCoro::Task<void> joining = state.submit();
    EXPECT_TRUE(state.loading());
    // A successful join pushes the double opt-in page on top and drops loading.
    ASSERT_TRUE(waitFor([&] { return nav->topName() == NewsletterScreenState::kDoubleOptinRoute; }));
    EXPECT_FALSE(state.loading());
    ASSERT_EQ(server->requests().size(), 1);
    EXPECT_EQ(json(server->requests().front().body).value("email"), "ada@example.com");
    const Timestamp lastLogin = account().value("lastLogin").toTimestamp();
    // lastLogin is sent in the service's format, built from the account's stored timestamp.
    EXPECT_EQ(json(server->requests().front().body).value("fields").toObject().value("lastLogin"),
              NewsletterService::formatLastLogin(lastLogin.toLocal()));
    deliver();
    EXPECT_EQ(account().value("communityEmail").toString(), "ada@example.com");
    EXPECT_EQ(account().value("communityTimestamp").toTimestamp(), Timestamp::fromLocal(Clock::now()));

    // Finishing the confirmation page lets the held submit end, which leaves only the base route.
    DoubleOptinScreenState().done();
    run(std::move(joining));
    EXPECT_EQ(nav->routeNames(), QStringList({"Base"}));
}

TEST_F(NewsletterTest, AFailedJoinKeepsThePageAndWritesNothing)
{
    // A 201 reply counts as a failed join.
    server->setReply({201, R"({"id":1})"});
    nav->push("Community", "NewsletterScreen", {}, Transition::None);
    NewsletterScreenState state;
    state.open();
    state.setEmail("ada@example.com");
    run(state.submit());
    deliver();
    EXPECT_FALSE(state.loading());
    EXPECT_EQ(state.email(), "ada@example.com");
    EXPECT_EQ(nav->routeNames(), QStringList({"Base", "Community"}));
    EXPECT_TRUE(account().value("communityEmail").isNull());
    EXPECT_TRUE(account().value("communityTimestamp").isNull());

    // A group id that is not a number sends nothing.
    Settings::set("newsletterGroupId", "42/../../admin");
    run(state.submit());
    EXPECT_EQ(server->requests().size(), 1);
}

} // namespace
} // namespace dayloom::test
