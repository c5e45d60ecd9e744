/*
 * Drives the home screen through the real route stack in an offscreen window and checks what each
 * page lists, what the highlighted card shows, and what taps, drags and keys lead to. Each test
 * stores routines through the fixture, opens the home shell, then reads both the row models behind
 * the pages and the drawn items it finds by object name. A row key carries a prefix and a routine
 * id or header name, so one list comparison checks both the order and the grouping of a page.
 * Tests that set a Singleton flag reset it at their end so later tests start without it.
 */
#include "HomeTest.h"

#include "core/Log.h"
#include "core/Singleton.h"
#include "model/RoutineUtils.h"
#include "outreach/ConsentScreenState.h"
#include "platform/BoxStore.h"
#include "runner/CompleteRoutineScreenState.h"
#include "widgetfeed/NextRoutineWidgetService.h"
#include "platform/AppGroupStore.h"

#include <QFont>
#include <QQuickWindow>
#include <QTest>

namespace dayloom {
namespace {

using test::HomeTest;

// Collects a page model's row keys in order, so comparing the lists checks both which rows a page
// holds and their sequence.
QStringList rowKeys(HomeRowModel *model)
{
    QStringList keys;
    for (int i = 0; i < model->count(); ++i)
        keys << model->row(i).key;
    return keys;
}

TEST_F(HomeTest, ANewUserSeesTheEmptyHome)
{
    openHome();
    EXPECT_EQ(ui->text("productName"), "Dayloom");
    QQuickItem *empty = ui->find("noRoutinesText");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(ui->text("noRoutinesText"), "Create your first routine by tapping\nthe plus button below");
    EXPECT_EQ(nav->routeNames(), QStringList({"Home"}));
    // The plus button opens the routine library.
    ui->tap("createButton");
    EXPECT_EQ(nav->routeNames(), QStringList({"Home", "Routine Library"}));
}

TEST_F(HomeTest, NothingShowsBeforeTheRoutinesAreRead)
{
    // Neither rows nor the empty state until the routine stream has answered,
    // so a returning user never sees "create your first routine" flash by.
    AppState fresh(nullptr);
    // The screen state is built before the app state has any routine list, so it starts unloaded
    // with an empty page.
    HomeScreenState early(&fresh);
    EXPECT_FALSE(early.loaded());
    EXPECT_EQ(early.page(1)->count(), 0);
    // An empty list still counts as an answer: loading turns true and the page holds only its
    // "nothing" row.
    fresh.setRoutines({});
    EXPECT_TRUE(early.loaded());
    EXPECT_FALSE(early.hasRoutines());
    EXPECT_EQ(rowKeys(early.page(1)), QStringList({"nothing"}));
}

TEST_F(HomeTest, AFullDayHighlightsTheCurrentRoutineOnce)
{
    const QStringList daily = DateHelper::englishDayNames();
    stored("Morning", 7, 30, 2, daily);
    stored("Lunch", 12, 0, 2, daily);
    stored("Evening", 19, 0, 2, daily);
    // Weekend is stored for Monday and Saturday only, so it must not appear on Tuesday's page.
    stored("Weekend", 9, 0, 2, {"Monday", "Saturday"});
    openHome();
    // Page 1 is Tuesday, the fixture's day. With the clock at 07:45 the 07:30 Morning routine is
    // the highlighted one, so it appears once as the highlighted row and the morning header is
    // left out.
    HomeRowModel *tuesday = home()->page(1);
    EXPECT_EQ(rowKeys(tuesday), QStringList({"p:" + idOf("Morning"), "h:BDay", "r:" + idOf("Lunch"), "h:CEvening",
                                             "r:" + idOf("Evening")}));
    QQuickItem *prio = today("prioRoutineCard");
    ASSERT_NE(prio, nullptr);
    EXPECT_EQ(findIn(prio, "routineName")->property("text").toString(), "Morning");
    // The highlighted card runs from the clock's 07:45 to 07:55, ten minutes later for its two
    // five-minute steps.
    EXPECT_EQ(findIn(prio, "prioStart")->property("text").toString(), "07:45");
    EXPECT_EQ(findIn(prio, "prioEnd")->property("text").toString(), "07:55");
    EXPECT_EQ(tuesday->rowAt(2).value("durationText").toString(), "0 min. • 2 steps");
    EXPECT_EQ(tuesday->rowAt(2).value("timeText").toString(), "12:00");
    // Every page highlights against the time of day now; Monday lists the 09:00 routine too.
    EXPECT_EQ(rowKeys(home()->page(0)), QStringList({"p:" + idOf("Morning"), "h:AMorning", "r:" + idOf("Weekend"), "h:BDay",
                                                     "r:" + idOf("Lunch"), "h:CEvening", "r:" + idOf("Evening")}));
    // Wednesday holds the same five rows as Tuesday, since the three daily routines are its only
    // ones.
    EXPECT_EQ(home()->page(2)->count(), 5);
}

// The navigation bar covers the page's bottom 90 pixels fully: a row that starts
// there is made only once the page scrolls it out from under the bar.
TEST_F(HomeTest, ARowWhollyBehindTheNavigationBarIsMadeWhenItScrollsOut)
{
    stored("Now", 7, 40);
    stored("Eight", 8, 0);
    stored("Nine", 9, 0);
    stored("Ten", 10, 0);
    openHome();
    ASSERT_EQ(rowKeys(home()->page(1)), QStringList({"p:" + idOf("Now"), "h:AMorning", "r:" + idOf("Eight"),
                                                     "r:" + idOf("Nine"), "r:" + idOf("Ten")}));
    QQuickItem *nine = today("row:r:" + idOf("Nine"));
    ASSERT_NE(nine, nullptr);
    // barTop lies 120 pixels above the window bottom, so a top more than 30 below it is inside the
    // bottom 90 pixels.
    const qreal barTop = ui->window()->height() - 120;
    // Ten's row starts where Nine's ends, so Nine's bottom edge in scene coordinates gives Ten's
    // top.
    const qreal tenTop = nine->mapToScene(QPointF(0, nine->height())).y();
    ASSERT_GT(tenTop, barTop + 30) << "the last row must start behind the bar's opaque part";
    ASSERT_LT(tenTop, ui->window()->height()) << "the last row must start inside the window";
    // Ten's row has not been made, even though its top lies inside the window.
    EXPECT_EQ(today("row:r:" + idOf("Ten")), nullptr);

    QQuickItem *list = today("rows");
    ASSERT_NE(list, nullptr);
    // Scrolling by tenTop - barTop - 20 moves Ten's top to barTop + 20, which is 100 pixels above
    // the window bottom and clear of the bar.
    list->setProperty("contentY", list->property("contentY").toReal() + (tenTop - barTop - 20));
    ui->settle(50);
    EXPECT_NE(today("row:r:" + idOf("Ten")), nullptr);
}

TEST_F(HomeTest, TappingARoutineOpensItsRoutineScreen)
{
    stored("Morning", 7, 30, 2);
    stored("Lunch", 12, 0, 3);
    openHome();
    // findIn searches depth first for a visible item. The highlighted Morning card is named
    // prioRoutineCard, so the first routineCard found here is Lunch's.
    QQuickItem *card = today("routineCard");
    ASSERT_NE(card, nullptr);
    ui->tap(card);
    // Polls up to 20 times, 25 ms apart, for the pushed route instead of waiting a fixed time.
    for (int i = 0; i < 20 && nav->topName() != "Routine"; ++i)
        settle(25);
    ASSERT_EQ(nav->routeNames(), QStringList({"Home", "Routine"}));
    // The properties of the top route carry the id of the tapped routine.
    const QVariantMap props = nav->data(nav->index(nav->rowCount() - 1), Navigator::PropertiesRole).toMap();
    EXPECT_EQ(props.value("routineId").toString(), idOf("Lunch"));
    // The routine screen is drawn after the push, so its title is waited for as well.
    for (int i = 0; i < 20 && !ui->find("stepsTitle"); ++i)
        settle(25);
    EXPECT_EQ(ui->text("stepsTitle"), "3 Steps");
}

// Home from the keyboard: Tab reaches the routine cards, Enter opens one,
// Escape comes back to home, where Tab goes on.
TEST_F(HomeTest, TheKeyboardOpensARoutineAndEscapeComesBack)
{
    stored("Lunch", 12, 0, 3);
    openHome();
    QQuickWindow *window = ui->window();
    window->requestActivate();
    QString focused;
    // Presses Tab until a routine card's swipe area holds focus, giving up after 20 presses.
    for (int i = 0; i < 20 && focused != "routineSwipeArea"; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        ui->settle(10);
        focused = window->activeFocusItem() ? window->activeFocusItem()->objectName() : QString();
    }
    ASSERT_EQ(focused, "routineSwipeArea");
    QTest::keyClick(window, Qt::Key_Return);
    for (int i = 0; i < 20 && nav->topName() != "Routine"; ++i)
        settle(25);
    ASSERT_EQ(nav->routeNames(), QStringList({"Home", "Routine"}));
    QTest::keyClick(window, Qt::Key_Escape);
    // The pop gets up to 40 polls before the route list is checked.
    for (int i = 0; i < 40 && nav->routeNames() != QStringList({"Home"}); ++i)
        settle(25);
    EXPECT_EQ(nav->routeNames(), QStringList({"Home"}));
    // Gives the return to home 400 ms to settle before Tab is pressed again.
    settle(400);
    QTest::keyClick(window, Qt::Key_Tab);
    ui->settle(10);
    ASSERT_NE(window->activeFocusItem(), nullptr);
    EXPECT_FALSE(window->activeFocusItem()->objectName().isEmpty()) << "the focus is back on home";
}

TEST_F(HomeTest, QuickStartRunsTheHighlightedRoutine)
{
    Routine morning = stored("Morning", 7, 30, 3);
    morning.id = idOf("Morning");
    // One step already done today is left out of the run.
    (*morning.steps)[0]->completedAt = Clock::now().addMinutes(-5);
    (*morning.steps)[2]->id.reset();
    // This writes step 0 as done five minutes ago and step 2 without an id, so the run must skip
    // one step and the store must end up with an id on every step.
    run(Database::editRoutine(morning, false));
    settle();
    openHome();
    ui->tap("quickStartButton");
    for (int i = 0; i < 50 && nav->topName() != CompleteRoutineScreenState::kRouteName; ++i)
        ui->settle(20);
    ASSERT_EQ(nav->topName(), CompleteRoutineScreenState::kRouteName);
    // The run screen's state object travels as the "state" property of the top route.
    auto *run = qobject_cast<CompleteRoutineScreenState *>(
        nav->data(nav->index(nav->rowCount() - 1), Navigator::PropertiesRole).toMap().value("state").value<QObject *>());
    ASSERT_NE(run, nullptr);
    // Three steps minus the one already done today leaves two to run.
    EXPECT_EQ(run->stepCount(), 2);
    EXPECT_EQ(run->routine().name, "Morning");

    settle();
    // After the quick start the routine document holds a startToEnd entry under "0", and every
    // stored step has an id.
    const ValueMap doc = routineDoc(morning);
    EXPECT_TRUE(doc.value("startToEnd").toMap().contains("0"));
    for (const Value &step : doc.value("steps").toList())
        EXPECT_FALSE(step.toMap().value("id").toString().isEmpty());
    // A quick start counts once as a routine start and once as use of the core feature.
    EXPECT_EQ(app->account().routineStarts, 1);
    EXPECT_EQ(app->account().coreFeatureUsed, 1);
}

TEST_F(HomeTest, SwipingFromTheRightCompletesAndFoldsTheRoutine)
{
    const Routine lunch = stored("Lunch", 12, 0);
    openHome();
    QQuickItem *card = today("routineCard");
    ASSERT_NE(card, nullptr);
    // Dragging 200 pixels to the left reveals the complete action.
    drag(card, -200);
    QQuickItem *check = today("completeAction");
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(check->isVisible());
    ui->tap(check);
    settle();
    EXPECT_EQ(routineDoc(lunch).value("completions").toList().size(), 1);
    EXPECT_TRUE(Utils::completedToday(app->routines()->front()));
    EXPECT_EQ(ui->text("allDoneText"), "You completed all routines for today!");
    // With its only routine done, the page shows the all-done row, the completed header and the
    // routine folded under it.
    EXPECT_EQ(rowKeys(home()->page(1)), QStringList({"allDone", "h:ECompleted", "g:" + *lunch.id}));

    // The header shows it struck through with the done mark.
    ui->tap("header:completed");
    settle();
    // Opening the header turns the folded entry into a full routine row at the end of the list.
    EXPECT_EQ(rowKeys(home()->page(1)).last(), "r:" + *lunch.id);
    QQuickItem *name = today("routineName");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->property("font").value<QFont>().strikeOut());
    EXPECT_NE(today("doneIcon"), nullptr);

    // Completing again does nothing; "Undo" takes today's completion back.
    run(home()->completeTask(*lunch.id));
    settle();
    EXPECT_EQ(routineDoc(lunch).value("completions").toList().size(), 1);
    // A drag to the right reveals the actions on the other side, here undo.
    drag(today("routineCard"), 250);
    ui->tap(today("undoAction"));
    settle();
    EXPECT_TRUE(routineDoc(lunch).value("completions").toList().empty());
    // Undo on a routine not completed today changes nothing.
    run(home()->undoTask(*lunch.id));
    settle();
    EXPECT_TRUE(routineDoc(lunch).value("completions").toList().empty());
}

TEST_F(HomeTest, VacationAndDuplicateAskFirst)
{
    const Routine lunch = stored("Lunch", 12, 0, 2, DateHelper::englishDayNames());
    openHome();
    // The vacation action only pushes a Confirm route; nothing is written until the confirm button
    // is tapped.
    drag(today("routineCard"), 250);
    ui->tap(today("vacationAction"));
    ui->settle(300);
    ASSERT_EQ(nav->topName(), "Confirm");
    EXPECT_EQ(ui->text("confirmButtonText"), "Enable vacation mode");
    ui->tap("confirmButton");
    settle(400);
    EXPECT_TRUE(routineDoc(lunch).value("isVacation").toBool());
    EXPECT_EQ(nav->routeNames(), QStringList({"Home"}));
    // Folded under "In vacation mode" on every page until the header is tapped.
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(rowKeys(home()->page(d)), QStringList({"h:Vacation", "g:" + *lunch.id})) << d;
    ui->tap(today("header:vacation"));
    // With the header open, the row at index 1 is the routine itself, flagged as on vacation.
    EXPECT_TRUE(home()->page(1)->rowAt(1).value("isVacation").toBool());

    ui->settle(100);
    drag(today("routineCard"), 250);
    ui->tap(today("duplicateAction"));
    ui->settle(300);
    EXPECT_EQ(ui->text("confirmButtonText"), "Duplicate routine");
    ui->tap("confirmButton");
    settle(400);
    // Confirming the duplicate adds a second routine to the app state's list, named with the [DUP]
    // prefix.
    ASSERT_EQ(app->routines()->size(), 2u);
    QStringList names;
    for (const Routine &r : *app->routines())
        names << r.name;
    EXPECT_TRUE(names.contains("[DUP] Lunch"));
}

TEST_F(HomeTest, MarkAsFinishedOnlyForPartlyDoneRoutines)
{
    // Partly gets one of its two steps done, Untouched gets none and Empty has no steps at all.
    Routine partly = stored("Partly", 12, 0, 2);
    partly.id = idOf("Partly");
    stored("Untouched", 13, 0, 2);
    stored("Empty", 14, 0, 0);
    (*partly.steps)[0]->completedAt = Clock::now();
    run(Database::editStep(partly, false, (*partly.steps)[0]));
    settle();
    openHome();
    HomeRowModel *tuesday = home()->page(1);
    // Collects the names of the rows that offer mark-as-finished. Only Partly qualifies, since an
    // untouched routine or one without steps is not partly done.
    QStringList finishable;
    for (int i = 0; i < tuesday->count(); ++i)
        if (tuesday->rowAt(i).value("markFinished").toBool())
            finishable << tuesday->rowAt(i).value("name").toString();
    EXPECT_EQ(finishable, QStringList({"Partly"}));
    ui->tap(today("markFinishedButton"));
    settle();
    // Marking the routine as finished writes exactly one completion.
    EXPECT_EQ(routineDoc(partly).value("completions").toList().size(), 1);
}

TEST_F(HomeTest, TheWeekdaySheetMovesThePages)
{
    stored("Lunch", 12, 0);
    openHome();
    // The fixture's clock falls on a Tuesday.
    EXPECT_EQ(ui->text("selectedDayName"), "Tuesday");
    ui->tap("weekdayButton");
    ui->settle(300);
    ASSERT_EQ(nav->topName(), "Select weekday");
    EXPECT_EQ(ui->text("sheetHeading"), "Select weekday");
    // The log capture starts after the sheet opens, so only what the day choice logs is checked.
    Log::Capture log;
    ui->tap("day:Thu");
    ui->settle(400);
    EXPECT_TRUE(log.contains("change to Thu"));
    EXPECT_EQ(nav->routeNames(), QStringList({"Home"}));
    EXPECT_EQ(ui->text("selectedDayName"), "Thursday");
    // The pages start at Monday as index 0, so Thursday is index 3.
    EXPECT_EQ(ui->find("weekdayPages")->property("currentIndex"), 3);
}

TEST_F(HomeTest, FlexibleRoutinesAndTheTapGuide)
{
    stored("Daily", 12, 0);
    openHome();
    // The only routine of a new user carries the tap guide.
    ASSERT_NE(today("tapGuide"), nullptr);
    EXPECT_TRUE(home()->page(1)->rowAt(1).value("tapGuide").toBool());

    // A negative hour stores no start time and the empty list gives no weekday, which makes a
    // routine for flexible mode.
    stored("Anytime", -1, 0, 2, {});
    settle();
    EXPECT_FALSE(home()->page(1)->rowAt(1).value("tapGuide").toBool()); // two routines now
    EXPECT_EQ(today("tapGuide"), nullptr);
    // Monday's page has neither routine, since Daily is Tuesday only, so it shows the empty-day
    // text.
    EXPECT_EQ(home()->page(0)->rowAt(0).value("text").toString(), "No routines scheduled for the day.");
    ui->tap("modeFlexible");
    EXPECT_EQ(home()->mode(), "Flexible");
    // Flexible mode lists only the routine without a start time, under its own header.
    EXPECT_EQ(rowKeys(home()->flexibleModel()), QStringList({"h:DNo specific time", "r:" + idOf("Anytime")}));
    EXPECT_TRUE(ui->find("flexibleList")->isVisible());
    EXPECT_FALSE(ui->find("weekdayPages")->isVisible());
}

TEST_F(HomeTest, AnEmissionRedrawsOnlyTheCardsThatChanged)
{
    Routine lunch = stored("Lunch", 12, 0);
    lunch.id = idOf("Lunch");
    // Five more routines from 13:00 to 17:00, so that a redraw of the whole page would count more
    // than one row.
    for (int i = 0; i < 5; ++i)
        stored(QStringLiteral("Other %1").arg(i), 13 + i, 0);
    openHome();
    HomeRowModel *tuesday = home()->page(1);
    // The baseline is taken after the first draw, so only redraws caused by the edit are counted.
    const int before = tuesday->redrawnRows();
    (*lunch.steps)[0]->completedAt = Clock::now();
    run(Database::editStep(lunch, false, (*lunch.steps)[0]));
    settle();
    EXPECT_EQ(tuesday->redrawnRows() - before, 1);
}

TEST_F(HomeTest, TabsSwitchAndStartAfresh)
{
    stored("Lunch", 12, 0);
    openHome();
    // Flexible mode is chosen first so that the return to the routines tab can show the mode
    // reset.
    ui->tap("modeFlexible");
    ui->tap("insightsTabButton");
    ui->settle(100);
    EXPECT_EQ(shell()->selectedTab(), 1);
    // The statistics tab when this build has it, else a plain "Insights" page.
    QQuickItem *insights = ui->find("insightsTab")->property("item").value<QQuickItem *>();
    ASSERT_NE(insights, nullptr);
    // Which check applies depends on whether an AnalyticsScreen is registered in this build.
    if (Navigator::hasScreen("AnalyticsScreen"))
        EXPECT_EQ(insights->property("state").value<QObject *>(), shell()->insights());
    else
        EXPECT_EQ(ui->text("insightsTitle"), "Insights");
    ui->tap("routinesTab");
    ui->settle(100);
    // Coming back to the routines tab resets the home mode to Scheduled.
    EXPECT_EQ(home()->mode(), "Scheduled");
    EXPECT_TRUE(ui->find("modeScheduled")->isVisible());
}

TEST_F(HomeTest, TheHeaderShowsTheCheckInStreakWhenTheFeatureIsOn)
{
    openHome();
    EXPECT_TRUE(ui->find("productName")->isVisible());
    // The flag is read when the shell is built, so home is opened again after setting it.
    Singleton::instance().streakFeature = true;
    openHome();
    EXPECT_FALSE(ui->find("productName")->isVisible());
    QQuickItem *streak = ui->find("streakHeader")->property("item").value<QQuickItem *>();
    ASSERT_NE(streak, nullptr);
    EXPECT_EQ(home()->streak(), 1); // today counts
    // With a StreakWidget registered its days property reads 1; otherwise its visible property,
    // read as an int, is 1.
    EXPECT_EQ(streak->property(Navigator::hasScreen("StreakWidget") ? "days" : "visible").toInt(), 1);
    Singleton::reset();
}

TEST_F(HomeTest, TheShellRefreshesTheWidgetAfterEveryRoutineList)
{
    // Reset followed by init gives the widget service a fresh start for this test.
    NextRoutineWidgetService::reset();
    NextRoutineWidgetService::init();
    openHome();
    stored("Lunch", 12, 0);
    const AppGroupStore group(NextRoutineWidgetService::kAppGroup);
    // Just after the store change the widget data lacks the new routine; it shows up only after
    // the 800 ms settle.
    EXPECT_FALSE(group.value("data").value_or("").contains("Lunch"));
    ui->settle(800);
    EXPECT_TRUE(group.value("data").value_or("").contains("Lunch"));
    NextRoutineWidgetService::reset();
}

TEST_F(HomeTest, ARatingWishSkipsThatStartsImport)
{
    // A shared routine left behind by a link.
    Routine shared = stored("Shared", 12, 0);
    shared.id = idOf("Shared");
    // Shares the routine and leaves the returned id in the sharedRoutine box, as a link would.
    const auto sharedId = run(Database::shareRoutine(shared));
    ASSERT_TRUE(sharedId);
    Box &box = BoxStore::instance().openBox("sharedRoutine");
    box.put("id", *sharedId);
    {
        Log::Capture log;
        // With a rating wish the shell decides on the review and leaves the shared id in the box.
        openHome(true, app->account());
        ui->settle(1200);
        EXPECT_TRUE(log.contains("determining to show review"));
        EXPECT_EQ(box.get("id").toString(), *sharedId);
        EXPECT_TRUE(app->account().showedRatingPopup); // the rating decision asked once
    }
    // Without a rating wish the shell goes on to the import, and the box loses the id.
    openHome(false);
    ui->settle(800);
    EXPECT_FALSE(box.containsKey("id"));
}

TEST_F(HomeTest, TheShellsDeferredWorkWaitsUntilItIsDrawn)
{
    // Set up like openHome, except that the window is hidden before the route stack is loaded.
    auto *shell = new BottomNavState(app->account(), true, app.get());
    nav->push(QStringLiteral("Home"), QStringLiteral("BottomNav"), {{"state", QVariant::fromValue<QObject *>(shell)}},
              Transition::None);
    ui = std::make_unique<test::QmlFixture>();
    ui->window()->hide(); // a hidden window draws no frame
    Log::Capture log;
    ui->loadInline("RouteStack {}");
    ui->settle(1300);
    EXPECT_FALSE(log.contains("determining to show review"));
    ui->window()->show();
    // The same 1300 ms wait, once the window is shown, does bring the review decision, so the wait
    // alone is not what triggers it.
    ui->settle(1300);
    EXPECT_TRUE(log.contains("determining to show review"));
}

TEST_F(HomeTest, ConsentingFromTheStudyBannerHidesIt)
{
    Singleton::instance().studyBanner = true;
    stored("Lunch", 12, 0);
    openHome();
    QQuickItem *banner = ui->find("studyBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isVisible());

    // Joining pushes the Consent route; the test then calls joinStudy directly instead of tapping
    // inside that screen.
    ui->tap(ui->find("joinStudyButton"));
    ASSERT_EQ(nav->topName(), "Consent");
    // No study backend is configured here: the consent is kept all the same.
    run(ConsentScreenState::joinStudy());
    settle(400);
    EXPECT_EQ(nav->routeNames(), QStringList({"Home"}));
    // The account records when consent was given, and the banner hides.
    EXPECT_TRUE(app->account().studyConsentGivenAt.has_value());
    EXPECT_FALSE(banner->isVisible());
    Singleton::reset();
}

TEST_F(HomeTest, ClosingTheStudyBannerHidesIt)
{
    Singleton::instance().studyBanner = true;
    stored("Lunch", 12, 0);
    openHome();
    QQuickItem *banner = ui->find("studyBanner");
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->isVisible());
    ui->tap(ui->find("closeStudyBanner"));
    settle(100);
    EXPECT_FALSE(banner->isVisible());
    // Closing the banner writes showStudyBanner false to the user document without giving consent.
    EXPECT_EQ(data("users/" + auth().currentUser()->uid).value("showStudyBanner"), Value(false));
    EXPECT_FALSE(app->account().studyConsentGivenAt.has_value());
    // A home shell made again later in the same run keeps it hidden.
    BottomNavState again(std::nullopt, false, app.get());
    ASSERT_NE(again.homeState(), nullptr);
    EXPECT_FALSE(again.homeState()->showStudyBanner());
    Singleton::reset();
}

} // namespace
} // namespace dayloom
