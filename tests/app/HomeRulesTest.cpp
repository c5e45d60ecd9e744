/*
 * Checks the rules behind the home screen: the time slot a start hour falls in, short weekday
 * names, the routine highlighted for being near now, the grouping and order of a day's rows, the
 * all-done and empty cards, weekday buckets, and which day counts as today in the small hours.
 * Each case pins the clock with setNow, builds routines with the fixture helpers, and compares the
 * rows of a page through describe's string keys, so whole pages can be checked in one comparison.
 */
#include "app/AppState.h"
#include "app/HomeRules.h"
#include "app/HomeScreenState.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace dayloom {
namespace {

// The helpers give every start time the fixed date 2023-01-02 and default to Tuesday, the weekday
// of the 2024-03-05 dates used with setNow, so only the hour and minute vary between cases.
class HomeRulesTest : public test::AppTest {
protected:
    // A routine starting at hh:mm (no start time when h < 0) on the given weekdays.
    static Routine routine(const QString &id, int h, int mi = 0, QStringList weekdays = {QStringLiteral("Tuesday")})
    {
        Routine r;
        r.id = id;
        r.name = id;
        r.weekdays = std::move(weekdays);
        // A negative hour leaves startTime empty, which puts the routine under "No specific time".
        if (h >= 0)
            r.startTime = Timestamp::fromLocal(LocalDateTime::fromFields(2023, 1, 2, h, mi));
        return r;
    }
    // Completions built from this land on Clock::now's date, so under setNow they count as done
    // today.
    static LocalDateTime atToday(int h, int mi = 0)
    {
        const LocalDateTime n = Clock::now();
        return LocalDateTime::fromFields(n.year(), n.month(), n.day(), h, mi);
    }
    // The pointers point into `list`, which must outlive them and must not be resized while they
    // are in use.
    static std::vector<const Routine *> pointers(const std::vector<Routine> &list)
    {
        std::vector<const Routine *> out;
        for (const Routine &r : list)
            out.push_back(&r);
        return out;
    }
    // Row kinds and keys of a page, e.g. "header:Morning", "routine:r:a".
    static QStringList describe(const std::vector<HomeRow> &rows)
    {
        QStringList out;
        for (const HomeRow &row : rows) {
            switch (row.kind) {
            case HomeRow::Kind::Header: out << QStringLiteral("header:") + row.text; break;
            case HomeRow::Kind::AllDone: out << QStringLiteral("allDone:") + row.text; break;
            case HomeRow::Kind::Nothing: out << QStringLiteral("nothing:") + row.text; break;
            case HomeRow::Kind::Prio: out << QStringLiteral("prio:") + *row.routine->id; break;
            case HomeRow::Kind::Gap: out << QStringLiteral("gap:") + *row.routine->id; break;
            case HomeRow::Kind::Routine: out << QStringLiteral("routine:") + *row.routine->id; break;
            }
        }
        return out;
    }
};

TEST_F(HomeRulesTest, TimeSlotsByStartHour)
{
    // The cases sit on each boundary: 03:00 starts Morning, 12:00 starts Day and 18:00 starts
    // Evening; anything before 03:00 stays Evening. The keys carry a leading letter, A to D.
    const struct {
        int h, mi;
        const char *key, *label;
    } cases[] = {
        {2, 30, "CEvening", "Evening"}, {3, 0, "AMorning", "Morning"}, {11, 59, "AMorning", "Morning"},
        {12, 0, "BDay", "Day"},         {17, 59, "BDay", "Day"},        {18, 0, "CEvening", "Evening"},
        {0, 0, "CEvening", "Evening"},  {23, 59, "CEvening", "Evening"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1:%2").arg(c.h).arg(c.mi).toStdString());
        const auto start = routine("x", c.h, c.mi).startTime;
        EXPECT_EQ(Utils::getTimeSlot(start, true), QString::fromLatin1(c.key));
        EXPECT_EQ(Utils::getTimeSlot(start, false), QString::fromLatin1(c.label));
    }
    EXPECT_EQ(Utils::getTimeSlot(std::nullopt, true), QStringLiteral("DNo specific time"));
    EXPECT_EQ(Utils::getTimeSlot(std::nullopt, false), QStringLiteral("No specific time"));
}

TEST_F(HomeRulesTest, ShortWeekdayNames)
{
    // Lower case, empty and already long names all answer "Monday".
    const QStringList shorts {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun", "mon", "", "Monday"};
    const QStringList longs {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday",
                             "Monday", "Monday",  "Monday"};
    for (int i = 0; i < shorts.size(); ++i)
        EXPECT_EQ(Utils::shortWeekdayToWeekday(shorts[i]), longs[i]) << shorts[i].toStdString();
}

TEST_F(HomeRulesTest, PrioritisesTheClosestRoutineWithinAnHour)
{
    // At 08:00 the first case weighs 7:30 (30 minutes away) against 8:45 (45 minutes away), and
    // the nearer one wins. 9:01 is 61 minutes away and is refused, while 7:00 at exactly 60 is
    // accepted. 7:50 and 8:10 are both 10 minutes away, and the one listed first is kept.
    setNow(2024, 3, 5, 8, 0); // a Tuesday
    Routine done = routine("done", 8, 0);
    done.completions = {Timestamp::fromLocal(atToday(7, 0))};
    Routine vacation = routine("vacation", 8, 0);
    vacation.isVacation = true;
    Routine placeholder = routine("-1", 8, 0);
    struct Case {
        const char *name;
        std::vector<Routine> routines;
        const char *expected; // null: none
    } cases[] = {
        {"30 beats 45 minutes", {routine("late", 8, 45), routine("early", 7, 30)}, "early"},
        {"61 minutes is too far", {routine("far", 9, 1)}, nullptr},
        {"exactly 60 minutes counts", {routine("edge", 7, 0)}, "edge"},
        {"a tie keeps the earlier routine", {routine("first", 7, 50), routine("second", 8, 10)}, "first"},
        {"done, vacation and placeholder never", {done, vacation, placeholder}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The answer is an index into the list passed in, or empty when nothing qualifies.
        const auto chosen = OrderService::prioritizeRoutine(pointers(c.routines), {}, Clock::now());
        if (!c.expected) {
            EXPECT_FALSE(chosen);
            continue;
        }
        ASSERT_TRUE(chosen);
        EXPECT_EQ(*c.routines[*chosen].id, QString::fromLatin1(c.expected));
    }

    // No wrap-around at midnight: 23:50 is far from 00:10.
    setNow(2024, 3, 5, 0, 10);
    // Across midnight 23:50 is only 20 minutes from 00:10, but measured within the day the gap is
    // 23 h 40, so nothing is chosen.
    const std::vector<Routine> late {routine("lateNight", 23, 50)};
    EXPECT_FALSE(OrderService::prioritizeRoutine(pointers(late), {}, Clock::now()));
}

TEST_F(HomeRulesTest, ARoutineWithoutStartTimeUsesItsMedianRunStart)
{
    setNow(2024, 3, 5, 8, 0);
    Routine flexible = routine("flex", -1);
    QMap<QString, RoutineStats> stats;
    RoutineStats s;
    // The middle of 06:10, 08:10 and 21:10 is 08:10, which is 10 minutes from 08:00.
    for (int h : {21, 8, 6}) { // sorted: 06:00, 08:00 (the middle), 21:00
        CompletionStats c;
        c.start = Timestamp::fromLocal(LocalDateTime::fromFields(2024, 2, 1, h, 10));
        s.completions.push_back(c);
    }
    stats.insert(QStringLiteral("flex"), s);
    std::vector<Routine> list {flexible};
    // Without runs in its start-to-end map it is skipped, whatever the statistics say.
    EXPECT_FALSE(OrderService::prioritizeRoutine(pointers(list), stats, Clock::now()));
    // Any entry in startToEnd makes the routine eligible; the median then comes from the
    // statistics.
    list[0].startToEnd.insert(QStringLiteral("1000"), Timestamp {2, 0});
    EXPECT_EQ(OrderService::prioritizeRoutine(pointers(list), stats, Clock::now()), std::optional<std::size_t>(0));
    // With no statistics there is no median, so even with a run recorded nothing is chosen.
    EXPECT_FALSE(OrderService::prioritizeRoutine(pointers(list), {}, Clock::now()));
}

TEST_F(HomeRulesTest, GroupsAndOrdersAPage)
{
    setNow(2024, 3, 5, 14, 0); // Tuesday afternoon: nothing is within the hour
    Routine done = routine("done", 7, 0);
    done.completions = {Timestamp::fromLocal(atToday(9, 0))};
    Routine away = routine("away", 9, 0);
    away.isVacation = true;
    const std::vector<Routine> list {routine("evening", 18, 0), routine("night", 2, 30), routine("noTime", -1),
                                     routine("lunch", 12, 0),   routine("wake", 3, 0),    done, away,
                                     routine("-1", 7, 0)};
    const auto bucket = pointers(list);
    HomeRules::Options o;
    o.isToday = true;
    // Within Evening, 02:30 comes before 18:00. The done and vacation routines are folded into gap
    // rows under their own headers, and the "-1" placeholder appears nowhere.
    EXPECT_EQ(describe(HomeRules::dayPage(bucket, std::nullopt, o)),
              QStringList({"header:Morning", "routine:wake", "header:Day", "routine:lunch", "header:Evening",
                           "routine:night", "routine:evening", "header:No specific time", "routine:noTime",
                           "header:Completed today", "gap:done", "header:In vacation mode", "gap:away"}));

    // With both flags set, the done and vacation routines show as ordinary routine rows.
    o.showCompleted = true;
    o.showVacation = true;
    const auto shown = describe(HomeRules::dayPage(bucket, std::nullopt, o));
    EXPECT_TRUE(shown.contains("routine:done") && shown.contains("routine:away"));

    // On another day's page a routine done today is not folded as completed.
    o = {};
    // Resetting the options also clears isToday, so this is the page of a day other than today.
    const auto otherDay = describe(HomeRules::dayPage(bucket, std::nullopt, o));
    EXPECT_FALSE(otherDay.contains("header:Completed today"));
    EXPECT_TRUE(otherDay.contains("routine:done"));

    // The highlighted routine shows once, at the top.
    o.isToday = true;
    // Index 3 is "lunch". It moves to the prio row, and because it was the only Day routine, the
    // Day header goes with it.
    const auto withPrio = describe(HomeRules::dayPage(bucket, std::size_t(3), o));
    EXPECT_EQ(withPrio.first(), "prio:lunch");
    EXPECT_EQ(withPrio.count("routine:lunch"), 0);
    EXPECT_FALSE(withPrio.contains("header:Day"));
}

TEST_F(HomeRulesTest, AllDoneAndEmptyCards)
{
    setNow(2024, 3, 5, 20, 0);
    Routine a = routine("a", 7, 0), b = routine("b", 9, 0);
    for (Routine *r : {&a, &b})
        r->completions = {Timestamp::fromLocal(atToday(9, 30))};
    const std::vector<Routine> list {a, b};
    HomeRules::Options o;
    o.isToday = true;
    // When every routine is completed, the all-done card opens the page, ahead of the folded rows.
    EXPECT_EQ(describe(HomeRules::dayPage(pointers(list), std::nullopt, o)),
              QStringList({"allDone:You completed all routines for today!", "header:Completed today", "gap:a", "gap:b"}));
    o.isToday = false;
    // Off today no all-done card is shown, even though both routines were completed today.
    EXPECT_FALSE(describe(HomeRules::dayPage(pointers(list), std::nullopt, o)).first().startsWith("allDone"));
    EXPECT_EQ(describe(HomeRules::dayPage({}, std::nullopt, o)),
              QStringList({"nothing:No routines scheduled for the day."}));

    // The flexible page has its own empty and all-done texts.
    EXPECT_EQ(describe(HomeRules::flexiblePage({}, o)), QStringList({"nothing:No flexible routines yet"}));
    EXPECT_EQ(describe(HomeRules::flexiblePage(pointers(list), o)),
              QStringList({"allDone:You completed all flexible routines today!", "header:Completed today", "gap:a", "gap:b"}));
}

TEST_F(HomeRulesTest, BucketsByWeekday)
{
    const std::vector<Routine> list {routine("monThu", 7, 0, {"Monday", "Thursday"}), routine("flex", 7, 0, {})};
    const auto b = HomeRules::bucket(list);
    // days[0] is Monday and days[3] is Thursday. A routine with no weekdays goes to flexible, not
    // to any day.
    EXPECT_EQ(b.days[0].size(), 1u);
    EXPECT_EQ(b.days[3].size(), 1u);
    for (int d : {1, 2, 4, 5, 6})
        EXPECT_TRUE(b.days[d].empty()) << d;
    ASSERT_EQ(b.flexible.size(), 1u);
    EXPECT_EQ(*b.flexible[0]->id, QStringLiteral("flex"));
}

TEST_F(HomeRulesTest, AtTwoOnTuesdayMorningTheDayIsStillMonday)
{
    // At 02:00 on Tuesday the selected day and page are still Monday's, and a completion at 04:30
    // on Monday counts as done today.
    setNow(2024, 3, 5, 2, 0); // Tuesday 02:00
    AppState app(nullptr);
    Routine r = routine("late", 22, 0, {"Monday"});
    r.completions = {Timestamp::fromLocal(LocalDateTime::fromFields(2024, 3, 4, 4, 30))}; // Monday after 04:00
    app.setRoutines({r});
    HomeScreenState home(&app);
    EXPECT_EQ(home.todayIndex(), 1);
    EXPECT_EQ(home.selectedDay(), "Mon");
    EXPECT_EQ(home.selectedDayName(), "Monday");
    EXPECT_EQ(home.pageIndex(), 0);
    // Completed "today": folded under "Completed today" on Monday's page.
    ASSERT_GE(home.page(0)->count(), 2);
    // The only routine is completed, so the all-done card comes first, followed by the "Completed
    // today" header.
    EXPECT_EQ(home.page(0)->row(0).kind, "allDone");
    EXPECT_EQ(home.page(0)->row(1).data.value("text"), "Completed today");
}

} // namespace
} // namespace dayloom
