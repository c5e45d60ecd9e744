/*
 * Loads the AnalyticsScreen QML over an AnalyticsScreenState and checks what the user can see: the
 * three charts, the slice counts and colours, and the routine pages. The clock is fixed at
 * Wednesday 6 March 2024, 20:00. visibleTexts keeps only items inside the window horizontally,
 * because the routine pages are laid out side by side.
 */
#include "stats/AnalyticsScreenState.h"
#include "stats/CompletionColors.h"
#include "stats/SingleRoutineStatsState.h"
#include "stats/StatsUtils.h"

#include "data/DataTest.h"
#include "support/QmlFixture.h"

#include "StatsFixture.h"

#include <QQuickItem>

namespace dayloom {
namespace {

using test::at;
using test::QmlFixture;
using test::routineDoneAt;
using test::stamp;

class InsightsScreenTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        start("Home");
        setNow(2024, 3, 6, 20); // a Wednesday
    }
    void TearDown() override
    {
        qml.reset();
        ScreenTest::TearDown();
    }
    void show()
    {
        qml = std::make_unique<QmlFixture>();
        ASSERT_NE(qml->load("AnalyticsScreen", {{"state", QVariant::fromValue<QObject *>(&state)}}), nullptr);
        EXPECT_TRUE(qml->warnings().isEmpty()) << qml->warnings().join("\n").toStdString();
    }
    // Texts of the named items the user can see: shown, and on screen (routine
    // pages beside the current one are laid out off to the side).
    QStringList visibleTexts(const QString &name) const
    {
        QStringList out;
        for (QQuickItem *item : qml->findAll(name)) {
            // The item's left edge in scene coordinates decides whether it is on screen.
            const double x = item->mapToScene(QPointF(0, 0)).x();
            if (item->isVisible() && x >= 0 && x < qml->window()->width())
                out << item->property("text").toString();
        }
        return out;
    }
    // A routine with steps "a" (timed) and "b" (never timed), done as given.
    static Routine routineWithSteps(const QString &id, std::initializer_list<LocalDateTime> done, QStringList weekdays)
    {
        Routine r = routineDoneAt(done, std::move(weekdays));
        r.id = id;
        r.name = QStringLiteral("Routine ") + id;
        for (const char *stepId : {"a", "b"}) {
            RoutineStep s;
            s.id = QString::fromLatin1(stepId);
            s.name = QStringLiteral("Step ") + stepId;
            s.emoji = QStringLiteral("🙂");
            s.minutes = 5;
            r.steps->push_back(makeStep(s));
        }
        return r;
    }
    // `state` is declared before `qml`, so the scene that points at it is destroyed first, and
    // TearDown also resets `qml` explicitly.
    AnalyticsScreenState state;
    std::unique_ptr<QmlFixture> qml;
};

// With no routines, each chart has 7, 28 or 365 slices at intensity 0. Only the 7-day chart shows
// counts, and the routine pages and their dots are hidden.
TEST_F(InsightsScreenTest, NewUserSeesThreeEmptyChartsAndNoRoutinePages)
{
    show();
    EXPECT_EQ(qml->text("insightsTitle"), QStringLiteral("Insights"));
    EXPECT_EQ(visibleTexts("cardTitle"),
              (QStringList {"Routines completed in the last 7 days", "Routines completed in the last 28 days",
                            "Routines completed in the last 365 days"}));
    const QList<QQuickItem *> rows = qml->findAll("sliceRow");
    ASSERT_EQ(rows.size(), 3);
    const int days[] = {7, 28, 365};
    for (int i = 0; i < 3; ++i) {
        const QVariantList slices = rows[i]->property("slices").toList();
        ASSERT_EQ(slices.size(), days[i]);
        for (const QVariant &s : slices)
            EXPECT_EQ(Utils::completionsToColorIndex(s.toMap()["completed"].toInt(), s.toMap()["scheduled"].toInt()), 0);
    }
    EXPECT_EQ(visibleTexts("sliceCount"), QStringList(7, "0"));
    EXPECT_FALSE(qml->find("routinePages")->isVisible());
    EXPECT_FALSE(qml->find("pageDots")->isVisible());
    EXPECT_EQ(visibleTexts("legendLeft"), QStringList(3, "Less"));
    EXPECT_EQ(visibleTexts("legendRight"), QStringList(3, "More"));
}

TEST_F(InsightsScreenTest, SevenDayChartCountsOnItsSlicesInTheMatchingIntensity)
{
    const QStringList wednesday {"Wednesday"};
    // All three routines are scheduled on Wednesday. Two are done today and one is done on
    // Tuesday.
    state.setRoutines({routineWithSteps("1", {at(3, 6, 9)}, wednesday), routineWithSteps("2", {at(3, 6, 21)}, wednesday),
                       routineWithSteps("3", {at(3, 5, 9)}, wednesday)});
    show();
    // Only the 7-day chart writes counts: oldest on the left, today (2 of 3) last.
    EXPECT_EQ(visibleTexts("sliceCount"), (QStringList {"0", "0", "0", "0", "0", "1", "2"}));
    const QVariantMap today = qml->findAll("sliceRow").first()->property("slices").toList().last().toMap();
    EXPECT_EQ(std::make_pair(today["completed"].toInt(), today["scheduled"].toInt()), std::make_pair(2, 3));
    // Only today's last slice gets the rounded right corner of 15.
    EXPECT_EQ(today["rightRadius"].toDouble(), 15);

    const Theme theme = themes->targetTheme();
    StatsUtils utils;
    // 2 of 3 picks fill index 3 and text index 2, as in the colour table.
    EXPECT_EQ(utils.completionsToColor(theme, 2, 3), StatsUtils::intensityColors(theme)[3]);
    QQuickItem *todayCount = nullptr;
    // The last visible count is today's.
    for (QQuickItem *item : qml->findAll("sliceCount"))
        if (item->isVisible())
            todayCount = item;
    ASSERT_NE(todayCount, nullptr);
    EXPECT_EQ(todayCount->property("color").value<QColor>(), Utils::textColorIntensities()[2]);
}

TEST_F(InsightsScreenTest, RoutinePagesShowGridTimesAndStepFigures)
{
    // This routine is done at 07:00 on 6 March and 8 February, and at 02:30 on 1 March, which
    // counts as 29 February.
    Routine done = routineWithSteps("done", {at(3, 6, 7), at(2, 8, 7), at(3, 1, 2, 30)}, {});
    done.startToEnd.insert(QString::number(at(3, 5, 7, 0).millis()), stamp(at(3, 5, 7, 25)));
    Routine never = routineWithSteps("never", {}, {});
    Routine empty = routineWithSteps("empty", {}, {});
    empty.steps->clear();
    CompletionStats run;
    // Step "a" took 190 seconds, which shows as "3 min.".
    run.stepTimes.insert(QStringLiteral("a"), 190);
    state.setRoutines({done, never, empty});
    state.setStats({{QStringLiteral("done"), RoutineStats {QStringLiteral("done"), {run}}}});
    show();

    ASSERT_TRUE(qml->find("routinePages")->isVisible());
    EXPECT_EQ(qml->findAll("pageDot").size(), 3);
    // Page 0 is the first routine, "done".
    auto *page = state.page(0);
    ASSERT_NE(page, nullptr);
    // 8 February is 27 days before 6 March: the grid starts there.
    const QVariantList cells = page->cells();
    ASSERT_EQ(cells.size(), 28);
    EXPECT_EQ(cells.first().toMap()["day"].toInt(), 8);
    EXPECT_EQ(cells.last().toMap()["day"].toInt(), 6);
    int doneCells = 0;
    for (const QVariant &c : cells)
        doneCells += c.toMap()["completed"].toBool();
    EXPECT_EQ(doneCells, 3); // 8 Feb, 29 Feb (02:30 on 1 March) and today

    EXPECT_TRUE(qml->find("timeBlock")->isVisible());
    EXPECT_EQ(qml->text("averageLength"), QStringLiteral("25 min."));
    EXPECT_EQ(qml->text("medianStart"), QStringLiteral("07:00"));
    EXPECT_EQ(qml->text("medianEnd"), QStringLiteral("07:25"));
    // Step "b" has no recorded time, so its card shows "N/A".
    EXPECT_EQ(visibleTexts("averageTime"), (QStringList {"3 min.", "N/A"}));
    EXPECT_EQ(visibleTexts("skipCount"), (QStringList {"0", "0"}));

    // Asking for a routine's page turns to it and scrolls the pages to the top.
    state.showRoutine(1);
    qml->settle(900);
    QQuickItem *pagesView = qml->find("routinePages");
    EXPECT_EQ(pagesView->property("currentIndex").toInt(), 1);
    // The pages view is back at its top, at scene y 20.
    EXPECT_NEAR(pagesView->mapToScene(QPointF(0, 0)).y(), 20, 1);
    // Never finished: grid and "N/A" cards, but no time block.
    EXPECT_FALSE(state.page(1)->hasTimes());
    EXPECT_EQ(state.page(1)->cells().size(), 28);
    // The dot of the current page, now page 1, has alpha 0.8.
    EXPECT_EQ(qml->findAll("pageDot")[1]->property("color").value<QColor>().alphaF(), 0.8f);
    // No steps at all: "No data yet".
    EXPECT_FALSE(state.page(2)->hasSteps());
    state.setCurrentPage(2);
    qml->settle(900);
    EXPECT_EQ(visibleTexts("noStepData"), QStringList {"No data yet"});

    // Fewer routines keep the page within range.
    state.setRoutines({done});
    EXPECT_EQ(state.currentPage(), 0);
}

} // namespace
} // namespace dayloom
