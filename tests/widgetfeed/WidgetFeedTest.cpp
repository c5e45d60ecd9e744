/*
 * Tests for NextRoutineWidgetService. They cover the exact JSON it encodes for routines, which
 * routines it keeps and stores in the app group store, and the reload request it sends to a widget
 * in the same or another process. They also cover how it reports a store failure, and that
 * deleting the user's data publishes an empty list. The fixture resets and initialises the service
 * around every test so its static state does not carry over. Helpers read back the stored text and
 * build minimal routines.
 */
#include "data/DataTest.h"

#include "app/AppSetup.h"
#include "core/Log.h"
#include "data/Auth.h"
#include "platform/AppGroupStore.h"
#include "platform/WidgetBridge.h"
#include "widgetfeed/NextRoutineWidgetService.h"

#include "support/ChildProcess.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QFile>
#include <QTest>

namespace dayloom {
namespace {

class WidgetFeedTest : public test::ScreenTest {
protected:
    // The base setup runs first, then the service is reset and initialised so each test starts
    // from a fresh feed.
    void SetUp() override
    {
        ScreenTest::SetUp();
        NextRoutineWidgetService::reset();
        NextRoutineWidgetService::init();
    }
    // Teardown mirrors SetUp in reverse order: the service is reset before the base fixture is
    // torn down.
    void TearDown() override
    {
        NextRoutineWidgetService::reset();
        ScreenTest::TearDown();
    }
    // Reads back what the service last stored under its data key in the app group. Tests check the
    // published text this way, not only internal state.
    static std::optional<QString> published()
    {
        return AppGroupStore(NextRoutineWidgetService::kAppGroup).value(NextRoutineWidgetService::kDataKey);
    }
    // Builds a timestamp from local wall-clock fields. For example, at(2024, 3, 5, 7, 30) is
    // 07:30:00.000000 local time, because seconds and microseconds default to zero.
    static Timestamp at(int y, int mo, int d, int h, int mi, int s = 0, std::int64_t us = 0)
    {
        return Timestamp::fromLocal(LocalDateTime::fromFields(y, mo, d, h, mi, s, us));
    }
    // Builds a minimal routine whose id doubles as its name, with a fixed creation date. Passing
    // std::nullopt gives a routine without a start time, which setRoutines leaves out.
    static Routine timed(const QString &id, std::optional<Timestamp> start)
    {
        Routine r;
        r.id = id;
        r.name = id;
        r.creationDate = Timestamp {1700000000, 0};
        r.startTime = start;
        return r;
    }
};

// Pins the full encoding: key order, quote escaping, emoji passed through as UTF-8, and the fields
// that are dropped or defaulted.
TEST_F(WidgetFeedTest, EncodesEveryKeyInOrderByteForByte)
{
    Routine r;
    r.id = QStringLiteral("r1");
    r.shareLink = QStringLiteral("https://dayloom.link/abc");
    r.taskAlarm = true;
    r.showOnWidget = true;
    r.startToEnd.insert(QStringLiteral("0"), at(2024, 3, 5, 7, 30));
    r.trigger = QStringLiteral("I wake up");
    r.confirmStepDone = true;
    r.notificationId = 7;
    r.name = QStringLiteral("Morning \"Glow\" ☀️");
    RoutineStep water;
    water.name = QStringLiteral("Water");
    water.minutes = 2;
    water.emoji = QStringLiteral("💧");
    water.id = QStringLiteral("s1");
    water.completedAt = LocalDateTime::fromFields(2024, 3, 5, 7, 30, 0, 0);
    water.notes = QStringLiteral("never published");
    RoutineStep stretch;
    stretch.name = QStringLiteral("Stretch");
    stretch.minutes = 5;
    stretch.completedAt = LocalDateTime::fromFields(2024, 3, 5, 7, 31, 2, 123);
    r.steps->push_back(makeStep(water));
    r.steps->push_back(makeStep(stretch));
    r.creationDate = at(2024, 3, 1, 10, 0);
    r.startTime = at(2024, 3, 5, 7, 30);
    r.minutes = 7;
    r.tags = ValueList {};
    r.overallCompletions = 3;
    r.weekdays = {QStringLiteral("Monday"), QStringLiteral("Friday")};
    r.completions = {at(2024, 3, 4, 7, 45, 10, 500000)};

    // The step's notes and the startToEnd entry do not appear, and "starts" is 0 though never set.
    // A step without an emoji encodes "", and one without an id encodes null. Times whose
    // microseconds are whole milliseconds print three digits (500000 µs gives ".500"); others
    // print six (123 µs gives ".000123").
    const QByteArray expected =
        R"([{"id":"r1","sharedBy":null,"shareLink":"https://dayloom.link/abc","isVacation":false,"taskAlarm":true,)"
        R"("showOnWidget":true,"startToEnd":{},"trigger":"I wake up","confirmStepDone":true,"notificationId":7,)"
        R"("name":"Morning \"Glow\" ☀️","steps":[{"name":"Water","minutes":2,"emoji":"💧","id":"s1",)"
        R"("completedAt":"2024-03-05T07:30:00.000"},{"name":"Stretch","minutes":5,"emoji":"","id":null,)"
        R"("completedAt":"2024-03-05T07:31:02.000123"}],"creationDate":"2024-03-01T10:00:00.000",)"
        R"("startTime":"2024-03-05T07:30:00.000","minutes":7,"tags":[],"starts":0,"overallCompletions":3,)"
        R"("weekdays":["Monday","Friday"],"completions":["2024-03-04T07:45:10.500"]}])";
    EXPECT_EQ(NextRoutineWidgetService::encode({r}), expected);

    // The absent-able keys as null, and a routine without runs.
    Routine bare = timed(QStringLiteral("b"), std::nullopt);
    // The bare routine leaves showOnWidget, trigger, startTime, minutes and tags unset, and these
    // encode as null. Weekdays and completions encode as empty arrays.
    const QByteArray bareJson = NextRoutineWidgetService::encode({bare});
    EXPECT_TRUE(bareJson.contains(R"("showOnWidget":null,"startToEnd":{},"trigger":null)")) << bareJson.constData();
    EXPECT_TRUE(bareJson.contains(R"("startTime":null,"minutes":null,"tags":null,"starts":0)")) << bareJson.constData();
    EXPECT_TRUE(bareJson.endsWith(R"("weekdays":[],"completions":[]}])")) << bareJson.constData();
}

// Only a start time decides inclusion. isVacation and showOnWidget == false do not exclude a
// routine, and a routine with weekdays but no start time is dropped.
TEST_F(WidgetFeedTest, PublishesOnlyRoutinesWithAStartTimeInListOrder)
{
    Routine scheduled = timed(QStringLiteral("weekdaysOnly"), std::nullopt);
    scheduled.weekdays = {QStringLiteral("Monday")};
    Routine vacation = timed(QStringLiteral("vacation"), at(2024, 3, 5, 18, 0));
    vacation.isVacation = true;
    vacation.showOnWidget = false;
    const Routine morning = timed(QStringLiteral("morning"), at(2024, 3, 5, 7, 0));

    NextRoutineWidgetService::setRoutines({vacation, scheduled, morning});

    // Two of the three routines survive, and vacation stays first because it came first in the
    // input.
    ASSERT_EQ(NextRoutineWidgetService::routineList()->size(), 2u);
    EXPECT_EQ(*(*NextRoutineWidgetService::routineList())[0].id, QStringLiteral("vacation"));
    const auto text = published();
    ASSERT_TRUE(text);
    // The stored text equals encode() of the kept routines byte for byte.
    EXPECT_EQ(text->toUtf8(), NextRoutineWidgetService::encode({vacation, morning}));
    EXPECT_FALSE(text->contains(QStringLiteral("weekdaysOnly")));

    // When no routine qualifies, "[]" replaces the earlier list instead of leaving it in place.
    NextRoutineWidgetService::setRoutines({scheduled});
    EXPECT_EQ(published(), QStringLiteral("[]"));
}

TEST_F(WidgetFeedTest, ReloadRequestReachesARunningWidget)
{
    int reloads = 0;
    auto listener = WidgetBridge::listenForReload(NextRoutineWidgetService::kWidgetKind, [&] { ++reloads; });
    ASSERT_TRUE(listener);
    {
        Log::Capture log;
        NextRoutineWidgetService::setRoutines({timed(QStringLiteral("a"), at(2024, 3, 5, 7, 0))});
        EXPECT_TRUE(log.contains(QStringLiteral("updatedWidget == true"))) << log.lines().join('\n').toStdString();
    }
    // The reload arrives asynchronously. The loop polls for at most 50 × 10 ms = 500 ms and stops
    // as soon as one arrives.
    for (int i = 0; i < 50 && reloads == 0; ++i)
        QTest::qWait(10);
    EXPECT_EQ(reloads, 1);

    // Without a running widget the answer is false.
    listener.reset();
    Log::Capture log;
    NextRoutineWidgetService::setRoutines({});
    EXPECT_TRUE(log.contains(QStringLiteral("updatedWidget == false")));
    // Still 1, so the second publish sent nothing to the dropped listener.
    EXPECT_EQ(reloads, 1);
}

// Exit codes tell the failures apart: 2 is a failed listen, 3 is no connection, 4 is no line read,
// 5 is a wrong message, and 0 is exactly "reload\n".
TEST_F(WidgetFeedTest, ReloadRequestReachesAWidgetInAnotherProcess)
{
    // The widget's side in its own process: wait for one request on the kind's socket.
    test::ChildProcess widget([](const std::function<void()> &ready) {
        QLocalServer server;
        const QString name = WidgetBridge::socketName(NextRoutineWidgetService::kWidgetKind);
        // Removes a leftover socket of that name so listen can succeed.
        QLocalServer::removeServer(name);
        if (!server.listen(name))
            return 2;
        // The parent is signalled only after listen succeeds, so its request cannot arrive before
        // the server exists.
        ready();
        if (!server.waitForNewConnection(5000))
            return 3;
        QLocalSocket *client = server.nextPendingConnection();
        while (!client->canReadLine())
            if (!client->waitForReadyRead(5000))
                return 4;
        return client->readLine() == "reload\n" ? 0 : 5;
    });
    ASSERT_TRUE(widget.waitUntilReady());
    Log::Capture log;
    NextRoutineWidgetService::setRoutines({timed(QStringLiteral("a"), at(2024, 3, 5, 7, 0))});
    // wait() returns the child's exit code.
    EXPECT_EQ(widget.wait(), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("updatedWidget == true")));
    // The widget reads what was published before the request.
    EXPECT_TRUE(published().value_or(QString()).contains(QStringLiteral("\"id\":\"a\"")));
}

TEST_F(WidgetFeedTest, AStoreFailureIsPrintedAndTheReloadStillAsked)
{
    // The store's file cannot be opened: a folder stands where it should be.
    QDir().mkpath(AppGroupStore(NextRoutineWidgetService::kAppGroup).path());
    Log::Capture log;
    NextRoutineWidgetService::setRoutines({timed(QStringLiteral("a"), at(2024, 3, 5, 7, 0))});
    EXPECT_TRUE(log.containsPrefix(QStringLiteral("Error Sending Data. "))) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("updatedWidget == false")));
}

TEST_F(WidgetFeedTest, DeletingTheUsersDataPublishesAnEmptyList)
{
    AppSetup::startServices(); // installs the feed's reset for data deletion
    // The feed is reset and initialised again after the services start, matching the state SetUp
    // leaves.
    NextRoutineWidgetService::reset();
    NextRoutineWidgetService::init();
    signInAnon();
    NextRoutineWidgetService::setRoutines({timed(QStringLiteral("a"), at(2024, 3, 5, 7, 0))});
    ASSERT_NE(published(), QStringLiteral("[]"));

    // Deleting the data through Auth must both publish "[]" and empty the in-memory routine list.
    run(Auth::deleteData(nav.get()));

    EXPECT_EQ(published(), QStringLiteral("[]"));
    EXPECT_TRUE(NextRoutineWidgetService::routineList()->empty());
}

} // namespace
} // namespace dayloom
