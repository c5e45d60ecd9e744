/*
 * Tests the reminder prompt sheet, the set-reminder sheet, the time wheels and the
 * notification-permission screen, both through their state objects and through loaded QML. Before
 * each test SetUp stores the routine and hands a copy to the holder. A test then opens the prompt
 * with showPrompt, drives its wheels or tasks, and checks the stored routine document through
 * stored() and the notification center through scheduled(). TearDown resets the reminder hooks,
 * detaches the holder and resets the singleton, so hook overrides and hour formats set by one test
 * do not reach the next.
 */
#include "data/DataTest.h"

#include "core/Log.h"
#include "core/Settings.h"
#include "core/Singleton.h"
#include "data/Database.h"
#include "data/ReminderWrites.h"
#include "model/Providers.h"
#include "reminders/ReminderHooks.h"
#include "reminders/ReminderScreenStates.h"
#include "reminders/TimeWheelState.h"
#include "support/QmlFixture.h"

#include <QSignalSpy>
#include <stdexcept>

namespace dayloom {
namespace {

// A signed-in user with a stored routine "Morning" (steps of 10, 15 and 5
// minutes on Monday and Thursday, notification id 3) in the selected-routine
// holder, the routine writes installed and the reminder prompt shown as a sheet
// over "Home". Now is Thursday 2024-03-14 12:00.
class ReminderScreensTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The clock is fixed before any prompt reads it, so a prompt's default start is 12:00 and
        // its range texts are predictable.
        setNow(2024, 3, 14, 12, 0);
        signInAnon();
        // createUser takes the signed-in user, so it has to come after signInAnon.
        run(Database::createUser(*auth().currentUser()));
        ReminderWrites::install();
        // The holder is a fixture member, so TearDown sets the current provider back to null
        // before the holder is destroyed.
        SelectRoutineProvider::setCurrent(&holder);
        start("Home");
        Routine r = routine(QStringLiteral("Morning"), 3, {"Monday", "Thursday"});
        const std::int64_t minutes[] {10, 15, 5};
        // The steps add up to 10 + 15 + 5 = 30 minutes, which is the span of every "From … to …"
        // range below; the routine must have at least three steps.
        for (int i = 0; i < 3; ++i)
            (*r.steps)[i]->minutes = minutes[i];
        run(Database::createRoutine(r, false));
        // stored() looks up the document by the id in this copy.
        holder.setRoutine(std::make_shared<Routine>(r));
    }
    void TearDown() override
    {
        ReminderHooks::reset();
        SelectRoutineProvider::setCurrent(nullptr);
        Singleton::reset();
        ScreenTest::TearDown();
    }
    ReminderPromptState *showPrompt()
    {
        auto *state = new ReminderPromptState();
        SheetOptions options;
        // The sheet can close only through the prompt's own actions, and the route checks after
        // each task rely on that.
        options.dismissible = false;
        options.draggable = false;
        nav->showSheet(ReminderPromptState::kRouteName, "ReminderPrompt",
                       {{"state", QVariant::fromValue<QObject *>(state)}}, options);
        return state;
    }
    ValueMap stored()
    {
        return data(QStringLiteral("users/%1/routines/%2").arg(auth().currentUser()->uid, *holder.routine->id));
    }
    static std::vector<std::int64_t> scheduled()
    {
        std::vector<std::int64_t> ids;
        for (const ScheduledNotification &n : center().listScheduled())
            ids.push_back(n.content.id);
        // Sorted so that comparisons with expected lists do not depend on the order listScheduled
        // returns.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    SelectRoutineProvider holder;
};

TEST_F(ReminderScreensTest, TheRangeRunsFromTheChosenTimeOverAllSteps)
{
    struct Case {
        const char *pattern;
        QString atNoon;
        int sevenIndex; // where 7 sits on the hour wheel
        QString atSeven;
    };
    // Under "Hm" the hour 7 sits at index 7 of a 24-entry wheel. Under "jm" the labels run 1..12,
    // so 7 sits at index 6, and period 0 keeps it in the morning.
    for (const Case &c : {Case {"Hm", "From 12:00 to 12:30", 7, "From 07:00 to 07:30"},
                          Case {"jm", "From 12:00 PM to 12:30 PM", 6, "From 7:00 AM to 7:30 AM"}}) {
        SCOPED_TRACE(c.pattern);
        // The format is set before the prompt is built, and the prompt then shows its times in
        // that format.
        Singleton::instance().hourFormat = HourFormat(QString::fromLatin1(c.pattern));
        ReminderPromptState prompt;
        // Now is 12:00 and the steps take 30 minutes, so the range ends at 12:30.
        EXPECT_EQ(prompt.rangeText(), c.atNoon);
        prompt.wheel()->pickHour(c.sevenIndex);
        prompt.wheel()->pickPeriod(0);
        EXPECT_EQ(prompt.rangeText(), c.atSeven);
    }
}

TEST_F(ReminderScreensTest, ASetReminderIsInTheScheduleAtOnce)
{
    ReminderPromptState *prompt = showPrompt();
    // 07:30 on Monday (1) and Thursday (4) for notification id 3 gives reminder ids 31 and 34, the
    // routine's id followed by the weekday number.
    prompt->wheel()->pickHour(7);
    prompt->wheel()->pickMinute(30);
    // The task is awaited, so the write, the scheduling and the closing of the sheet have all
    // finished before the checks.
    run(prompt->setReminderTask());
    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});

    const Value start = stored().value("startTime");
    ASSERT_FALSE(start.isNull());
    EXPECT_EQ(start.toTimestamp().toLocal().hour(), 7);
    EXPECT_EQ(start.toTimestamp().toLocal().minute(), 30);
    EXPECT_EQ(scheduled(), (std::vector<std::int64_t> {31, 34}));
    const auto reminder = center().find(34);
    ASSERT_TRUE(reminder.has_value());
    EXPECT_EQ(reminder->schedule.hour, 7);
    EXPECT_EQ(reminder->schedule.minute, 30);
    EXPECT_EQ(reminder->content.title.value_or(QString()), "Morning");
}

TEST_F(ReminderScreensTest, DontRemindMeClearsTheTimeAndItsReminders)
{
    // The prompt's default time of 12:00 is enough to get reminders scheduled, so there is
    // something to clear.
    run(showPrompt()->setReminderTask());
    ASSERT_FALSE(scheduled().empty());
    // A second prompt is opened because the first sheet closed when its task ended.
    run(showPrompt()->dontRemindTask());
    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
    EXPECT_TRUE(stored().value("startTime").isNull());
    EXPECT_TRUE(scheduled().empty());
}

TEST_F(ReminderScreensTest, ARefusedPermissionStillSavesTheTime)
{
    // The permission is denied, so the start time is still written but the center is given
    // nothing.
    Settings::set(QStringLiteral("notificationPermission"), QStringLiteral("denied"));
    run(showPrompt()->setReminderTask());
    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
    EXPECT_FALSE(stored().value("startTime").isNull());
    EXPECT_TRUE(scheduled().empty());
}

TEST_F(ReminderScreensTest, AFailingSaveLeavesTheSheetOpen)
{
    // The co_return makes the lambda a coroutine, so the throw is reported through the returned
    // task and not at the call of the hook.
    ReminderHooks::instance().saveRoutine = [](Routine) -> QCoro::Task<void> {
        throw std::runtime_error("store refused");
        co_return;
    };
    ReminderPromptState *prompt = showPrompt();
    Log::Capture log;
    // setReminder starts the work without awaiting it; deliver() lets it run to its failure before
    // the checks.
    prompt->setReminder();
    deliver();
    EXPECT_EQ(nav->topName(), ReminderPromptState::kRouteName);
    // After the failure the prompt is no longer busy, so the user can try again.
    EXPECT_FALSE(prompt->busy());
    EXPECT_TRUE(log.lines().join("\n").contains("store refused"));
}

TEST_F(ReminderScreensTest, WithoutARoutineTheSheetStillCloses)
{
    // With the holder emptied there is no routine to write, and setting a reminder still closes
    // the sheet.
    holder.reset();
    run(showPrompt()->setReminderTask());
    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
}

TEST_F(ReminderScreensTest, OpenedByTypeNameWithTheRoutineItWritesThatRoutine)
{
    Routine other = routine(QStringLiteral("Evening"), 1, {"Friday"});
    // Notification id 4 on Friday (weekday 5) gives the single reminder id 45.
    other.notificationId = 4;
    run(Database::createRoutine(other, false));
    test::QmlFixture ui;
    // The routine reaches the QML as a property, not through the holder, so only that routine gets
    // a start time.
    ui.load("ReminderPrompt", {{"routine", QVariant::fromValue(other)}});
    ui.settle();
    ui.tap("setReminder");
    deliver();
    EXPECT_FALSE(data(QStringLiteral("users/%1/routines/%2").arg(auth().currentUser()->uid, *other.id))
                     .value("startTime")
                     .isNull());
    EXPECT_TRUE(stored().value("startTime").isNull()) << "the holder's routine is left alone";
    EXPECT_EQ(scheduled(), std::vector<std::int64_t> {45});
}

TEST_F(ReminderScreensTest, SetReminderReportsOnlyTheTimeOfDay)
{
    std::vector<std::optional<LocalDateTime>> reported;
    // The sheet starts at 18:45 and reports on every wheel pick. The date is always 2022-01-01 and
    // only the hour and minute come from the wheels, so picking hour 7 first reports 07:45 with
    // the old minute.
    SetReminderState sheet(LocalDateTime::fromFields(2025, 3, 10, 18, 45),
                           [&](std::optional<LocalDateTime> t) { reported.push_back(t); });
    EXPECT_EQ(sheet.wheel()->hour(), 18);
    EXPECT_EQ(sheet.wheel()->minute(), 45);
    sheet.wheel()->pickHour(7);
    sheet.wheel()->pickMinute(5);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(*reported[0], LocalDateTime::fromFields(2022, 1, 1, 7, 45));
    EXPECT_EQ(*reported[1], LocalDateTime::fromFields(2022, 1, 1, 7, 5));
    // noReminder reports an empty value, not a time.
    sheet.noReminder();
    EXPECT_EQ(reported.back(), std::nullopt);
}

TEST(TimeWheels, HourWheelsFollowTheHourFormat)
{
    struct Case {
        bool is24;
        int hour;
        int hourIndex;
        int period;
    };
    // On the 12-hour wheel the labels "1".."12" sit at indices 0..11. Hour 0 is "12" (index 11) in
    // period 0, 12 is "12" in period 1, 13 is "1" (index 0) in period 1, and 7 is index 6. On the
    // 24-hour wheel the index is the hour, with two-digit labels.
    for (const Case &c : {Case {true, 0, 0, 0}, Case {true, 13, 13, 1}, Case {false, 0, 11, 0},
                          Case {false, 12, 11, 1}, Case {false, 13, 0, 1}, Case {false, 7, 6, 0}}) {
        SCOPED_TRACE(c.hour);
        TimeWheelState wheel(c.is24, c.hour, 0);
        EXPECT_EQ(wheel.hourIndex(), c.hourIndex);
        EXPECT_EQ(wheel.periodIndex(), c.period);
        EXPECT_EQ(wheel.hourLabels().size(), c.is24 ? 24 : 12);
        EXPECT_EQ(wheel.hourLabels()[c.hourIndex], c.is24 ? QString::number(c.hour).rightJustified(2, '0')
                                                          : QString::number(c.hourIndex + 1));
    }
    // On the 12-hour wheels the period keeps the hour's half of the day.
    TimeWheelState wheel(false, 7, 15);
    // Switching 07:15 to period 1 gives 19 and keeps the minute.
    wheel.pickPeriod(1);
    EXPECT_EQ(wheel.hour(), 19);
    wheel.pickHour(11); // "12" in the afternoon is noon
    EXPECT_EQ(wheel.hour(), 12);
    // Back in period 0 the "12" becomes midnight, hour 0.
    wheel.pickPeriod(0);
    EXPECT_EQ(wheel.hour(), 0);
    EXPECT_EQ(wheel.minute(), 15);
}

TEST_F(ReminderScreensTest, TheWheelsShownMatchTheAppsHourFormat)
{
    for (const char *pattern : {"Hm", "jm"}) {
        Singleton::instance().hourFormat = HourFormat(QString::fromLatin1(pattern));
        test::QmlFixture ui;
        // On the 12-hour wheel 18:45 is "6" PM at hour index 5; on the 24-hour wheel it is index
        // 18. The minute wheel index equals the minute.
        ui.load("SetReminder", {{"initialTime", QDateTime(QDate(2025, 3, 10), QTime(18, 45))}});
        ui.settle();
        const bool is24 = QString::fromLatin1(pattern) == "Hm";
        // The period wheel is shown only for the 12-hour format.
        EXPECT_EQ(ui.find("periodWheel")->isVisible(), !is24) << pattern;
        EXPECT_EQ(ui.find("hourWheel")->property("currentIndex").toInt(), is24 ? 18 : 5) << pattern;
        EXPECT_EQ(ui.find("minuteWheel")->property("currentIndex").toInt(), 45) << pattern;
    }
}

TEST_F(ReminderScreensTest, EnableRemindersContinuesWhateverTheAnswer)
{
    // The continue callback runs exactly once for either answer, so the flow goes on even when
    // permission is denied.
    for (const char *permission : {"granted", "denied"}) {
        Settings::set(QStringLiteral("notificationPermission"), QString::fromLatin1(permission));
        int continued = 0;
        NotificationPermissionScreenState screen([&] { ++continued; });
        screen.enable();
        EXPECT_EQ(continued, 1) << permission;
    }
    test::QmlFixture ui;
    QQuickItem *page = ui.load("NotificationPermissionScreen");
    // The spy uses the string SIGNAL form, so the loaded page must declare a next() signal.
    QSignalSpy next(page, SIGNAL(next()));
    ui.tap("enableReminders");
    EXPECT_EQ(next.count(), 1);
}

} // namespace
} // namespace dayloom
