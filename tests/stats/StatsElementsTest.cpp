/*
 * Tests the stats QML elements together with their C++ states on a running Home screen. The
 * edit-completions sheet either saves ticks to the provider and database or is dismissed without
 * saving, and a failed save still closes it. Tick rows and day widgets react only when
 * interactive. The streak button logs a check-in, an event and reminders. The weekly streak widget
 * follows its check-ins. States are parented to owner, and TearDown drops the QML fixture first,
 * so no view outlives the state it shows.
 */
#include "stats/EditCompletionsState.h"
#include "stats/StatsDisplay.h"
#include "stats/StreakWidgetState.h"

#include "core/Analytics.h"
#include "core/Log.h"
#include "data/DataTest.h"
#include "data/Database.h"
#include "support/QmlFixture.h"

#include "StatsFixture.h"

#include <QFile>
#include <QQuickItem>

namespace dayloom {
namespace {

using test::at;
using test::normal;
using test::QmlFixture;
using test::stamp;

class StatsElementsTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        start("Home");
        // The clock is set after start, at 20:00 on Wednesday 6 March. That day is index 6 in
        // every seven-day row below.
        setNow(2024, 3, 6, 20);
    }
    void TearDown() override
    {
        qml.reset(); // before the states it shows
        // Deleting owner deletes every state the tests parented to it.
        owner.reset();
        ScreenTest::TearDown();
    }
    // Loads the EditCompletions view over the state in a fresh fixture. Any QML warning fails the
    // test, but the item is still returned.
    QQuickItem *showSheet(EditCompletionsState *state)
    {
        qml = std::make_unique<QmlFixture>();
        QQuickItem *item = qml->load("EditCompletions", {{"state", QVariant::fromValue<QObject *>(state)}});
        EXPECT_TRUE(qml->warnings().isEmpty()) << qml->warnings().join("\n").toStdString();
        return item;
    }
    // Reads the routine back from stored data, so a test checks storage and not only memory.
    std::vector<Timestamp> storedCompletions(const QString &uid, const QString &id)
    {
        return Routine::fromMap(data(QStringLiteral("users/%1/routines/%2").arg(uid, id))).completions;
    }
    std::unique_ptr<QObject> owner = std::make_unique<QObject>(); // keeps states off the navigator's hands
    std::unique_ptr<QmlFixture> qml;
};

TEST_F(StatsElementsTest, EditingTheLastSevenDaysSavesTheTicksAndCloses)
{
    const QString uid = signInAnon();
    Routine routine = DataTest::routine(QStringLiteral("Morning"));
    routine.completions = {stamp(at(3, 3, 8)), stamp(at(3, 6, 9))};
    // run waits for the create task. Without an id the test stops here.
    const auto id = run(Database::createRoutine(routine, false));
    ASSERT_TRUE(id);

    SelectRoutineProvider provider;
    // The tick row starts at 29 February, so the initial ticks are 3 March (index 3) and today
    // (index 6).
    auto *state = new EditCompletionsState(routine, completionTicks(routine), &provider, owner.get());
    // The sheet route goes on the navigator so that saving can pop it. showSheet loads its own
    // view to tap.
    nav->openSheet(EditCompletionsState::kRouteName, "EditCompletions",
                   {{"state", QVariant::fromValue<QObject *>(state)}}, true, true, EditCompletionsState::kSheetHeight);
    ASSERT_NE(showSheet(state), nullptr);
    EXPECT_EQ(qml->text("editTitle"), QStringLiteral("Edit last 7 days"));

    qml->tap("dayIcon6"); // untick today
    qml->tap("dayIcon0"); // tick 29 February
    qml->tap("dayIcon0"); // and back
    qml->tap("dayIcon1"); // tick 1 March
    // Index 0 is toggled twice and ends unticked. Only 1 March is new, and today is gone.
    EXPECT_EQ(state->values(), (std::vector<bool> {false, true, false, true, false, false, false}));
    qml->tap("saveChangesButton");
    // The save finishes asynchronously. This polls up to 50 times, settling for 10 ms each, until
    // only Home remains.
    for (int i = 0; i < 50 && nav->depth() > 1; ++i)
        qml->settle(10);

    // The 09:00 completion today is removed, and 1 March is appended as a normal() stamp after the
    // kept 3 March one.
    const std::vector<Timestamp> expected {stamp(at(3, 3, 8)), stamp(normal(3, 1))};
    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
    ASSERT_TRUE(provider.routine);
    EXPECT_EQ(provider.routine->completions, expected);
    EXPECT_EQ(storedCompletions(uid, *id), expected);
}

TEST_F(StatsElementsTest, EditSheetOpensAt380AndDismissingDiscardsTheTicks)
{
    const QString uid = signInAnon();
    Routine routine = DataTest::routine(QStringLiteral("Morning"));
    routine.completions = {stamp(at(3, 6, 9))};
    const auto id = run(Database::createRoutine(routine, false));
    ASSERT_TRUE(id);

    // open builds the state itself and pushes the route with sheet height and properties. The test
    // then takes the state back out of the route's properties.
    EditCompletionsState::open(*nav, routine, completionTicks(routine), nullptr);
    EXPECT_EQ(nav->routeNames(), (QStringList {"Home", "Edit Completions"}));
    const QModelIndex top = nav->index(nav->rowCount() - 1);
    EXPECT_EQ(nav->data(top, Navigator::SheetHeightRole).toInt(), 380);
    auto *state = qobject_cast<EditCompletionsState *>(
        nav->data(top, Navigator::PropertiesRole).toMap().value("state").value<QObject *>());
    ASSERT_NE(state, nullptr);
    // Unticking today is then dropped by the dismiss, so storage must keep the original
    // completion.
    state->toggle(6);
    EXPECT_TRUE(nav->dismissSheet());
    qml.reset();
    // Processing events lets pending deletions and queued work run before storage is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(storedCompletions(uid, *id), routine.completions);
}

TEST_F(StatsElementsTest, AFailedSaveIsPrintedAndTheSheetStillCloses)
{
    signInAnon();
    Routine routine = DataTest::routine(QStringLiteral("Never stored")); // no id: the update is refused
    // All seven days are ticked and there is no provider.
    auto *state = new EditCompletionsState(routine, std::vector<bool>(7, true), nullptr, owner.get());
    nav->openSheet(EditCompletionsState::kRouteName, "EditCompletions",
                   {{"state", QVariant::fromValue<QObject *>(state)}}, true, true, EditCompletionsState::kSheetHeight);
    Log::Capture log;
    // run waits for the save. The refusal is logged with the prefix below instead of being raised.
    run(state->saveChanges());
    EXPECT_TRUE(log.containsPrefix(QStringLiteral("error while editing completions ")));
    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
    // All seven ticks were applied to the state's routine even though storage refused them.
    EXPECT_EQ(state->routine().completions.size(), 7u);
}

TEST_F(StatsElementsTest, CheckRowReactsOnlyWhenInteractive)
{
    qml = std::make_unique<QmlFixture>();
    // The "fixed" row and the "still" widget are not interactive, and their handlers must never
    // fire. The "live" row reports the index and new value, and "pick" reports its label.
    QQuickItem *row = qml->loadInline(R"(
        Column {
            property var got: []
            property var picks: []
            CompletedIcons {
                objectName: "fixed"; width: 390
                values: [false, false, false, false, false, false, true]
                onDayToggled: (i, v) => got.push("fixed")
            }
            CompletedIcons {
                objectName: "live"; width: 390; interactive: true
                values: [false, false, true, false, false, false, true]
                onDayToggled: (i, v) => got.push(i + ":" + v)
            }
            DayWidget { objectName: "pick"; label: "Tue"; interactive: true; onPicked: l => picks.push(l) }
            DayWidget { objectName: "still"; label: "Wed"; onPicked: l => picks.push(l) }
        })");
    ASSERT_NE(row, nullptr);
    const QList<QQuickItem *> todays = qml->findAll("dayIcon6");
    ASSERT_EQ(todays.size(), 2);
    // Today's icon has a border of width 2 even in the non-interactive row.
    EXPECT_EQ(todays[0]->property("border").value<QObject *>()->property("width").toReal(), 2);
    qml->tap(todays[0]);
    qml->tap(todays[1]);
    // findAll returns items in document order, so [1] is the live row's icon 2. Tapping it turns
    // true into false.
    qml->tap(qml->findAll("dayIcon2")[1]);
    qml->tap("pick");
    qml->tap("still");
    EXPECT_EQ(row->property("got").toStringList(), (QStringList {"6:false", "2:false"}));
    EXPECT_EQ(row->property("picks").toStringList(), QStringList {"Tue"});
}

TEST_F(StatsElementsTest, StreakButtonCountsACheckInAndReplansReminders)
{
    Account account;
    account.showAccountabilityStreak = true;
    account.checkIns = {at(3, 5, 9)};
    // The state writes check-ins back into this account, which the test then reads.
    auto *state = new StreakWidgetState(&account, owner.get());
    qml = std::make_unique<QmlFixture>();
    ASSERT_NE(qml->loadInline("StreakWidget { objectName: \"streak\"; days: 5 }",
                              {{"state", QVariant::fromValue<QObject *>(state)}}),
              nullptr);
    // The text is built from the days property, 5, not from the single check-in.
    EXPECT_EQ(qml->text("streakText"), QStringLiteral("5-Day-Streak"));
    qml->tap("streak");
    qml->settle(50);

    // The tap appends a check-in at the fixed now.
    EXPECT_EQ(account.checkIns, (std::vector<LocalDateTime> {at(3, 5, 9), Clock::now()}));
    QFile events(Analytics::logPath());
    ASSERT_TRUE(events.open(QIODevice::ReadOnly));
    EXPECT_TRUE(events.readAll().contains(StreakWidgetState::kEvent.toUtf8()));
    int streakReminders = 0;
    // Counts scheduled notifications on the streak channel. Rescheduling must leave at least one.
    for (const auto &n : center().listScheduled())
        streakReminders += n.content.channelKey == QString::fromLatin1(NotificationService::kStreakChannel);
    EXPECT_GT(streakReminders, 0);
    // The streak screen opens in its normal form.
    EXPECT_EQ(nav->routeNames(), (QStringList {"Home", StreakWidgetState::kStreakRoute}));
    const QVariantMap props = nav->data(nav->index(nav->rowCount() - 1), Navigator::PropertiesRole).toMap();
    EXPECT_EQ(props.value("onboarding"), QVariant(false));
}

TEST_F(StatsElementsTest, WeeklyRowOfATenDayStreakIsAllChecked)
{
    std::vector<LocalDateTime> checkIns;
    // Ten check-ins at 10:00 run back from today through 26 February.
    for (int i = 0; i < 10; ++i)
        checkIns.push_back(at(3, 6 - i, 10));
    auto *state = new WeeklyStreakWidgetState(checkIns, owner.get());
    qml = std::make_unique<QmlFixture>();
    ASSERT_NE(qml->load("WeeklyStreakWidget", {{"state", QVariant::fromValue<QObject *>(state)}}), nullptr);
    EXPECT_EQ(qml->findAll("checkedDay").size(), 7);
    EXPECT_TRUE(qml->findAll("uncheckedDay").isEmpty());

    // A one-day streak: the week starts today, and only today is checked.
    state->setCheckIns({at(3, 6, 10)});
    qml->settle(10);
    EXPECT_EQ(qml->findAll("checkedDay").size(), 1);
    EXPECT_EQ(state->days().first().toMap()["checked"].toBool(), true);
}

} // namespace
} // namespace dayloom
