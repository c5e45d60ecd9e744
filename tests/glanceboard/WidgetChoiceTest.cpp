/*
 * Checks which routine the widget shows and how it words it. Routines are published into the
 * app-group store or written there raw, and the provider's timeline entry is wrapped in a
 * RountineWidgetView whose getters report the choice. The rules tested are today's routines only,
 * the nearest start by distance either way, ties to the earlier routine in the feed, and due
 * within 30 minutes. A second part checks that a feed decodes whole or not at all, and which date
 * strings parse.
 */
#include "GlanceboardTest.h"

#include "core/Log.h"
#include "glanceboard/WidgetRecords.h"

#include <QLocale>

namespace dayloom {
namespace {

using glanceboard::RountineWidgetView;
using test::GlanceboardTest;

class WidgetChoiceTest : public GlanceboardTest {};

TEST_F(WidgetChoiceTest, TheNearestRoutineOfTodayIsChosenAndYellowWhenDue)
{
    setNow(2024, 3, 4, 8, 10);
    publish({routine("Late", 8, 40), routine("Early", 7, 50, {10, 15}), routine("Tuesday", 8, 10, {5}, {"Tuesday"})});
    const auto v = view();
    ASSERT_TRUE(v && v->hasRoutine());
    ASSERT_EQ(v->filteredRoutines().size(), 2u); // not the Tuesday one
    EXPECT_EQ(v->routineName(), "Early");        // 20 minutes against 30
    // chosenIndex counts in the filtered list, where Late is 0 and Early is 1; the tap link
    // carries the same number.
    EXPECT_EQ(v->chosenIndex(), 1);
    EXPECT_EQ(v->routineTime(), "07:50");
    EXPECT_TRUE(v->isYellow());
    // 07:50 plus steps of 10 and 15 minutes finishes at 8:15 AM.
    EXPECT_EQ(v->finishTime(), "8:15 AM");
    EXPECT_EQ(v->emoji(), "☀️");
    EXPECT_EQ(v->routineStep(), "Early step 0"); // yellow: the name alone
    EXPECT_EQ(v->tapUrl().toString(), "glanceboard://message?message=1&widgetLaunch");
}

TEST_F(WidgetChoiceTest, AFarRoutineIsNotYellowAndFinishesAfterItsSteps)
{
    setNow(2024, 3, 4, 9, 0);
    publish({routine("Lunch", 12, 0, {30, 45})});
    const auto v = view();
    ASSERT_TRUE(v && v->hasRoutine());
    // Three hours away is outside the 30-minute window, so the step line gets its emoji prefix.
    EXPECT_FALSE(v->isYellow());
    EXPECT_EQ(v->stepTotalTime(), 75);
    EXPECT_EQ(v->summary(), "01:15h - 2 steps");
    EXPECT_EQ(v->finishTime(), "1:15 PM");
    EXPECT_EQ(v->routineStep(), "☀️ Lunch step 0");
}

TEST_F(WidgetChoiceTest, BoundariesAndTies)
{
    struct Case {
        int h, mi;
        bool yellow;
    };
    // 30 minutes away either way is still due; 31 is not.
    for (const Case c : {Case {8, 40, true}, Case {7, 40, true}, Case {8, 41, false}, Case {7, 39, false}}) {
        setNow(2024, 3, 4, 8, 10);
        publish({routine("Only", c.h, c.mi)});
        EXPECT_EQ(view()->isYellow(), c.yellow) << c.h << ":" << c.mi;
    }
    // Equal distances: the earlier in the feed wins.
    publish({routine("First", 9, 10), routine("Second", 7, 10)});
    // First is 60 minutes ahead and Second is 60 minutes past.
    EXPECT_EQ(view()->routineName(), "First");
}

TEST_F(WidgetChoiceTest, VacationAndTheWidgetChoiceAreNotConsulted)
{
    setNow(2024, 3, 4, 7, 0);
    Routine away = routine("Away", 7, 0);
    away.isVacation = true;
    away.showOnWidget = false;
    publish({away});
    EXPECT_EQ(view()->routineName(), "Away");
}

TEST_F(WidgetChoiceTest, DayNamesDoNotDependOnTheLanguage)
{
    const QLocale before;
    // A German default locale would name the day Montag, yet the routine still matches Monday.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    setNow(2024, 3, 4, 7, 0);
    publish({routine("Montag", 7, 0)});
    const auto v = view();
    // The default is restored right after the view is built, so the German locale does not reach
    // later tests.
    QLocale::setDefault(before);
    EXPECT_TRUE(v->hasRoutine());
}

TEST_F(WidgetChoiceTest, AnUnreadableStartIsNeverNearestUnlessAllAre)
{
    setNow(2024, 3, 4, 7, 0);
    const QString broken =
        R"([{"id":"a","name":"Broken","startTime":"7 o'clock","weekdays":["Monday"],"steps":[]},)"
        R"({"id":"b","name":"Far","startTime":"2024-03-01T23:00:00.000000","weekdays":["Monday"],)"
        R"("steps":[{"id":"s","name":"Go","minutes":5,"emoji":"🚶"}]}])";
    store("data", broken);
    auto v = view();
    // Broken stays in the filtered list but is passed over, even though Far starts late in the
    // day.
    EXPECT_EQ(v->routineName(), "Far"); // six fraction digits read too
    EXPECT_EQ(v->filteredRoutines().size(), 2u);

    store("data", R"([{"id":"a","name":"Broken","startTime":"soon","weekdays":["Monday"],"steps":[]}])");
    v = view();
    // When every start is unreadable, the first routine is still shown, with no time, not due and
    // no step line.
    EXPECT_EQ(v->routineName(), "Broken");
    EXPECT_EQ(v->routineTime(), "");
    EXPECT_FALSE(v->isYellow());
    EXPECT_EQ(v->routineStep(), ""); // no steps: no step line, no failure
}

TEST_F(WidgetChoiceTest, TheShownStepComesFromTheStoredIndex)
{
    setNow(2024, 3, 4, 12, 0);
    publish({routine("Lunch", 12, 0, {5, 10})});
    // The stored index picks the step; at 12:00 the routine is due, so the step name shows without
    // its emoji.
    store("current_step_index", "1");
    EXPECT_EQ(view()->routineStep(), "Lunch step 1");
    for (const char *index : {"2", "-1", "x"}) {
        store("current_step_index", QString::fromLatin1(index));
        const auto v = view();
        // The out-of-range indexes 2 and -1 give an empty step line, while text that cannot be
        // read falls back to step 0.
        EXPECT_EQ(v->routineStep(), QString::fromLatin1(index) == "x" ? "Lunch step 0" : "") << index;
    }
}

TEST_F(WidgetChoiceTest, AfterDataDeletionNoRoutineIsScheduled)
{
    setNow(2024, 3, 4, 7, 0);
    publish({routine("Morning", 7, 0)});
    publish({}); // what deleting the user's data publishes
    const auto v = view();
    EXPECT_FALSE(v->hasRoutine());
    // An empty published feed is a real answer: no routine, but not the placeholder used for
    // missing or broken data.
    EXPECT_FALSE(v->placeholder());
}

// ---- decoding ----------------------------------------------------------------

struct DecodeCase {
    const char *name;
    const char *json;
    bool decodes;
};

class WidgetDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(WidgetDecodeTest, TheWholeArrayDecodesOrNone)
{
    const DecodeCase c = GetParam();
    // A failure must throw the DecodeError type; any other exception fails the case.
    if (c.decodes)
        EXPECT_NO_THROW(glanceboard::decodeRoutines(QByteArray(c.json)));
    else
        EXPECT_THROW(glanceboard::decodeRoutines(QByteArray(c.json)), DecodeError);
}

// A valid step object spliced into the case literals by string-literal concatenation, and
// undefined after the cases.
#define STEP R"({"id":"s","name":"n","minutes":5,"emoji":"e"})"
// Null is accepted for optional fields but not for ids. Steps must be present, minutes must be a
// whole number and weekdays must be strings. One bad routine fails the whole array, and the lambda
// names each case after its name field.
INSTANTIATE_TEST_SUITE_P(
    Feeds, WidgetDecodeTest,
    ::testing::Values(
        DecodeCase {"empty", "[]", true},
        DecodeCase {"minimal", R"([{"id":"r","name":"n","steps":[)" STEP "]}]", true},
        DecodeCase {"optionalNulls",
                    R"([{"id":"r","name":"n","steps":[],"sharedBy":null,"minutes":null,"tags":null,"startToEnd":{}}])", true},
        DecodeCase {"stepWithoutId", R"([{"id":"r","name":"n","steps":[{"name":"n","minutes":5,"emoji":"e"}]}])", false},
        DecodeCase {"stepIdNull", R"([{"id":"r","name":"n","steps":[{"id":null,"name":"n","minutes":5,"emoji":"e"}]}])", false},
        DecodeCase {"routineIdNull", R"([{"id":null,"name":"n","steps":[]}])", false},
        DecodeCase {"noSteps", R"([{"id":"r","name":"n"}])", false},
        DecodeCase {"minutesAsText", R"([{"id":"r","name":"n","steps":[{"id":"s","name":"n","minutes":"5","emoji":"e"}]}])", false},
        DecodeCase {"fractionalMinutes", R"([{"id":"r","name":"n","steps":[{"id":"s","name":"n","minutes":2.5,"emoji":"e"}]}])", false},
        DecodeCase {"vacationAsText", R"([{"id":"r","name":"n","steps":[],"isVacation":"yes"}])", false},
        DecodeCase {"weekdayNumber", R"([{"id":"r","name":"n","steps":[],"weekdays":[1]}])", false},
        DecodeCase {"oneBadOfTwo", R"([{"id":"r","name":"n","steps":[]},{"id":"r2","steps":[]}])", false},
        DecodeCase {"notAList", R"({"id":"r"})", false},
        DecodeCase {"notJson", "[{", false}),
    [](const ::testing::TestParamInfo<DecodeCase> &info) { return std::string(info.param.name); });
#undef STEP

TEST(WidgetDateTest, ReadsThreeOrSixFractionDigitsOnly)
{
    // Pins the time zone for the duration of the test.
    test::ZoneGuard zone("Europe/Berlin");
    EXPECT_EQ(glanceboard::parseDateTime("2024-03-05T07:30:00.000"), LocalDateTime::fromFields(2024, 3, 5, 7, 30));
    // Six fraction digits are kept, as the last field of the result.
    EXPECT_EQ(glanceboard::parseDateTime("2024-03-05T07:30:00.000250"), LocalDateTime::fromFields(2024, 3, 5, 7, 30, 0, 250));
    // No fraction, four digits, a space instead of T, hour 25 and the empty string all give no
    // value.
    for (const char *bad : {"2024-03-05T07:30:00", "2024-03-05T07:30:00.0000", "2024-03-05 07:30:00.000",
                            "2024-03-05T25:30:00.000", ""})
        EXPECT_FALSE(glanceboard::parseDateTime(QString::fromLatin1(bad))) << bad;
}

} // namespace
} // namespace dayloom
