// The research study against a local study backend: anonymous sign-in,
// consent, events inside and outside the 15-day window, and an unreachable
// backend that loses no consent.
#include "OutreachTest.h"

#include "data/Auth.h"
#include "data/StudyService.h"

namespace dayloom::test {
namespace {

using StudyServiceTest = OutreachTest;

TEST_F(StudyServiceTest, SignsInAnonymouslyOnceAndKeepsTheSession)
{
    serveStudyBackend("study-7");
    // Before any sign-in no study id is stored.
    EXPECT_EQ(StudyService::supabaseId(), std::nullopt);
    EXPECT_EQ(run(StudyService::ensureSupabaseSignIn()), "study-7");

    // Exactly one request goes out: the sign-up POST. It carries the client key both as apikey and
    // as the bearer token, with an empty JSON object as its body.
    ASSERT_EQ(server->requests().size(), 1);
    const auto &signUp = server->requests().front();
    EXPECT_EQ(signUp.method, "POST");
    EXPECT_EQ(signUp.path, "/auth/v1/signup");
    EXPECT_EQ(signUp.headers.value("apikey"), kStudyKey);
    EXPECT_EQ(signUp.headers.value("authorization"), QByteArray("Bearer ") + kStudyKey);
    EXPECT_EQ(signUp.headers.value("content-type"), "application/json");
    EXPECT_EQ(signUp.body, "{}");

    // Kept across launches: the next start asks nothing.
    BoxStore::closeInstance();
    // The id is read back after the store is closed. The second ensure call returns it without
    // sending a request.
    EXPECT_EQ(StudyService::supabaseId(), "study-7");
    EXPECT_EQ(run(StudyService::ensureSupabaseSignIn()), "study-7");
    EXPECT_EQ(server->requests().size(), 1);
}

TEST_F(StudyServiceTest, AFailedSignInAnswersNull)
{
    // One pass gets a 500 reply and the other hits a port with no listener. Both answer nullopt,
    // log the same prefix and store no id.
    for (const bool reachable : {true, false}) {
        // The capture is made inside the loop, so each pass checks only its own log.
        Log::Capture log;
        server->setReply("/auth/v1/", {500, R"({"msg":"Anonymous sign-ins are disabled"})"});
        if (!reachable)
            Settings::set("studyBackendUrl", "http://127.0.0.1:1"); // nobody listens
        EXPECT_EQ(run(StudyService::ensureSupabaseSignIn()), std::nullopt);
        EXPECT_TRUE(log.containsPrefix("Error signing in anonymously to Supabase: ")) << reachable;
        EXPECT_EQ(StudyService::supabaseId(), std::nullopt);
    }
}

TEST_F(StudyServiceTest, ConsentWritesTheAccountAndAParticipantRowEachTime)
{
    serveStudyBackend();
    Log::Capture log;
    // On success recordConsent answers the app user's uid. It writes the consent time to the
    // account and the singleton, and posts a participant row using the study session's access
    // token.
    EXPECT_EQ(run(StudyService::recordConsent()), uid);
    EXPECT_TRUE(log.contains("recording consent"));
    EXPECT_EQ(account().value("studyConsentGivenAt").toTimestamp(), Timestamp::fromLocal(Clock::now()));
    EXPECT_EQ(Singleton::instance().studyConsentGivenAt, Clock::now());

    const auto rows = requestsTo("/rest/v1/");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].method, "POST");
    EXPECT_EQ(rows[0].path, "/rest/v1/study_participants");
    EXPECT_EQ(rows[0].headers.value("apikey"), kStudyKey);
    EXPECT_EQ(rows[0].headers.value("authorization"), "Bearer token-study-user-1");
    EXPECT_EQ(rows[0].headers.value("prefer"), "return=minimal");
    // consent_given_at is local time with six fractional digits. The fixed clock makes the body an
    // exact string.
    EXPECT_EQ(rows[0].body, QStringLiteral(R"({"user_uid":"%1","consent_given_at":"2024-03-05T07:45:00.000000"})")
                                .arg(uid)
                                .toUtf8());
    // A row the backend accepted leaves nothing waiting.
    EXPECT_TRUE(StudyService::pendingConsents().empty());

    // A second consent adds a second row and moves the consent time.
    Clock::advance(30 * kMicrosPerMinute + 250);
    EXPECT_EQ(run(StudyService::recordConsent()), uid);
    ASSERT_EQ(requestsTo("/rest/v1/").size(), 2);
    EXPECT_EQ(json(requestsTo("/rest/v1/")[1].body).value("consent_given_at"), "2024-03-05T08:15:00.000250");
    EXPECT_EQ(account().value("studyConsentGivenAt").toTimestamp(), Timestamp::fromLocal(Clock::now()));
    // Both consents share one sign-up: the stored session is reused.
    EXPECT_EQ(requestsTo("/auth/").size(), 1);
}

TEST_F(StudyServiceTest, NobodySignedInConsentsToNothing)
{
    serveStudyBackend();
    // Signed out, recordConsent answers nullopt. Even with consent set directly on the singleton,
    // event answers false. No request at all, not even a sign-in, reaches the server.
    run(Auth::signOut());
    EXPECT_EQ(run(StudyService::recordConsent()), std::nullopt);
    Singleton::instance().studyConsentGivenAt = Clock::now();
    EXPECT_FALSE(run(StudyService::event("app_opened")));
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(StudyServiceTest, WithoutConsentNoEventIsWritten)
{
    serveStudyBackend();
    // The study sign-in exists but no consent was recorded, so every event type is refused before
    // any insert.
    run(StudyService::ensureSupabaseSignIn());
    for (const char *type : {"app_opened", "create_routine", "complete_routine"})
        EXPECT_FALSE(run(StudyService::event(type, "r1", "Morning")));
    EXPECT_TRUE(requestsTo("/rest/v1/").empty());
}

// sinceConsent is the number of microseconds the clock moves after consent. written says whether
// the event should reach study_events.
struct WindowCase {
    const char *name;
    std::int64_t sinceConsent;
    bool written;
};

class StudyWindowTest : public StudyServiceTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(StudyWindowTest, EventsAreWrittenForFifteenWholeDays)
{
    serveStudyBackend();
    run(StudyService::recordConsent());
    Clock::advance(GetParam().sinceConsent);
    Log::Capture log;
    // The window is half-open: anything below 15 days writes, and exactly 15 days does not. The
    // log line appears only when a row is written.
    EXPECT_EQ(run(StudyService::event("skip_step", "r1", "Morning")), GetParam().written);
    EXPECT_EQ(requestsTo("/rest/v1/study_events").size(), GetParam().written ? 1 : 0);
    EXPECT_EQ(log.contains("writing study events"), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    SinceConsent, StudyWindowTest,
    ::testing::Values(WindowCase {"atOnce", 0, true},
                      WindowCase {"fourteenDays23Hours", 14 * kMicrosPerDay + 23 * kMicrosPerHour, true},
                      WindowCase {"justBeforeFifteenDays", 15 * kMicrosPerDay - 1, true},
                      WindowCase {"fifteenDays", 15 * kMicrosPerDay, false},
                      WindowCase {"thirtyDays", 30 * kMicrosPerDay, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StudyServiceTest, AnEventRowHoldsItsFieldsOrNull)
{
    serveStudyBackend();
    run(StudyService::recordConsent());
    // Named fields become columns of their own. The extra map goes into additional_data, where
    // stepNumber stays a number.
    EXPECT_TRUE(run(StudyService::event("create_routine", "r1", "Morning", ValueMap {{"stepNumber", std::int64_t(4)}})));
    EXPECT_TRUE(run(StudyService::event("app_opened")));
    const auto rows = requestsTo("/rest/v1/study_events");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].headers.value("authorization"), "Bearer token-study-user-1");
    EXPECT_EQ(rows[0].body, QStringLiteral(R"({"user_uid":"%1","event_type":"create_routine","routine_id":"r1",)"
                                           R"("routine_name":"Morning","additional_data":{"stepNumber":4}})")
                                .arg(uid)
                                .toUtf8());
    // Omitted routine id, name and extra data are sent as JSON nulls, not left out.
    EXPECT_EQ(rows[1].body, QStringLiteral(R"({"user_uid":"%1","event_type":"app_opened","routine_id":null,)"
                                           R"("routine_name":null,"additional_data":null})")
                                .arg(uid)
                                .toUtf8());
}

TEST_F(StudyServiceTest, AnExpiredSessionIsRefreshedBeforeTheInsert)
{
    // The sign-up session expires in 30 seconds, so the insert is preceded by a refresh-token
    // call. Both sessions carry the same token text, so only the second auth request shows that a
    // refresh happened.
    server->setReply("/auth/v1/signup", {200, session("study-1", 30)});
    server->setReply("/auth/v1/token", {200, session("study-1")});
    server->setReply("/rest/v1/", {201, {}});
    ASSERT_EQ(run(StudyService::recordConsent()), uid);
    const auto auth = requestsTo("/auth/v1/");
    ASSERT_EQ(auth.size(), 2);
    EXPECT_EQ(auth[1].path, "/auth/v1/token?grant_type=refresh_token");
    EXPECT_EQ(auth[1].body, R"({"refresh_token":"refresh-study-1"})");
    EXPECT_EQ(requestsTo("/rest/v1/").front().headers.value("authorization"), "Bearer token-study-1");
}

TEST_F(StudyServiceTest, ARefusedRowIsLoggedWithItsDetails)
{
    serveStudyBackend();
    // The 403 body's message is logged together with the status, and its code goes on a separate
    // log line.
    server->setReply("/rest/v1/", {403, R"({"code":"42501","details":null,"hint":null,)"
                                        R"("message":"new row violates row-level security policy"})"});
    Log::Capture log;
    EXPECT_EQ(run(StudyService::recordConsent()), std::nullopt);
    EXPECT_TRUE(log.contains("Error recording consent: status 403: new row violates row-level security policy"));
    EXPECT_TRUE(log.contains("Error recording consent: code: 42501"));
    // The consent stays on the account and its row waits for the backend.
    EXPECT_TRUE(account().value("studyConsentGivenAt").isTimestamp());
    EXPECT_EQ(StudyService::pendingConsents().size(), 1);

    log.clear();
    // Every REST path now answers 403, so the later event fails too and logs the status.
    EXPECT_FALSE(run(StudyService::event("app_opened")));
    EXPECT_TRUE(log.containsPrefix("Error recording event: status 403"));
}

TEST_F(StudyServiceTest, AnUnreachableBackendLosesNoConsent)
{
    // Port 1 has no listener, so sign-in fails. Consent and the event both fail, yet the consent
    // is stored and its row is queued.
    Settings::set("studyBackendUrl", "http://127.0.0.1:1"); // nobody listens
    Log::Capture log;
    EXPECT_EQ(run(StudyService::recordConsent()), std::nullopt);
    EXPECT_FALSE(run(StudyService::event("app_opened")));
    EXPECT_TRUE(log.containsPrefix("Error signing in anonymously to Supabase: "));
    EXPECT_TRUE(account().value("studyConsentGivenAt").isTimestamp());
    ASSERT_EQ(StudyService::pendingConsents().size(), 1);

    // Back online a day later (and after a restart): the waiting participant
    // row goes first, then the event.
    BoxStore::closeInstance();
    Settings::set("studyBackendUrl", server->url().toString());
    serveStudyBackend();
    // A day later is still inside the 15-day window. The event first sends the queued participant
    // row, then its own row, and empties the queue.
    Clock::advance(kMicrosPerDay);
    EXPECT_TRUE(run(StudyService::event("app_opened")));
    const auto rows = requestsTo("/rest/v1/");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].path, "/rest/v1/study_participants");
    // The queued row keeps the original consent time, not the time it was finally sent.
    EXPECT_EQ(json(rows[0].body).value("consent_given_at"), "2024-03-05T07:45:00.000000");
    EXPECT_EQ(rows[1].path, "/rest/v1/study_events");
    EXPECT_TRUE(StudyService::pendingConsents().empty());
}

} // namespace
} // namespace dayloom::test
