/*
 * Tests for Database and StudyService against the local document store: calls with no user touch
 * nothing, creating users and routines, streams that follow the signed-in user, editing steps, run
 * start and end times, completion lists, stats, deletion, duplication, sharing, referrals, the
 * shared configuration flags, and account counters and login history. Many checks read lines
 * captured by Log::Capture to confirm the order of steps or that a bad input was refused.
 */
#include "DataTest.h"

#include "core/Log.h"
#include "core/Settings.h"
#include "core/Singleton.h"
#include "data/Database.h"
#include "data/StudyService.h"
#include "model/DateHelper.h"
#include "platform/ShortLinks.h"
#include "reminders/NotificationService.h"

#include <QRegularExpression>

namespace dayloom {
namespace {

using test::DataTest;

class DatabaseTest : public DataTest {
protected:
    // Creates a routine for the signed-in user and answers it with its id.
    Routine created(Routine r)
    {
        // createRoutine fills r.id through the reference, which is why the changed copy is
        // returned.
        const auto id = run(Database::createRoutine(r, false));
        EXPECT_TRUE(id.has_value());
        return r;
    }
    // Needs r.id to be set, as it is after created().
    QString routinePath(const QString &uid, const Routine &r) const { return "users/" + uid + "/routines/" + *r.id; }
};

TEST_F(DatabaseTest, SignedOutOperationsTouchNothing)
{
    Log::Capture log;
    Routine r = routine("Morning");
    r.id = QStringLiteral("r1");
    // With nobody signed in, each call returns empty or nothing, writes no document and leaves the
    // routine's id as it was.
    EXPECT_TRUE(run(Database::getRoutines()).empty());
    EXPECT_TRUE(log.contains("user null"));
    EXPECT_FALSE(run(Database::getAccount()));
    EXPECT_FALSE(run(Database::createRoutine(r, false)));
    EXPECT_FALSE(run(Database::shareRoutine(r)));
    run(Database::writeUserData({{"a", 1}}));
    run(Database::editRoutine(r, false));
    run(Database::writeCompletionStats(r, CompletionStats {}));
    run(Database::addReferral("someone"));
    EXPECT_EQ(r.id, QStringLiteral("r1"));
    EXPECT_FALSE(doc("sharedRoutines/r1").exists());
    EXPECT_FALSE(doc("referrals/someone").exists());
}

TEST_F(DatabaseTest, CreateUserWritesANewAccountOnceWithItsReferralLink)
{
    const QString uid = signInAnon();
    run(Database::createUser(*auth().currentUser()));
    const auto account = run(Database::getAccount());
    ASSERT_TRUE(account);
    EXPECT_EQ(account->onboardingStep, 0);
    EXPECT_EQ(account->launchCount, 0);
    EXPECT_TRUE(account->testStreakFeature2);
    EXPECT_FALSE(account->sawStreakScreenOnboarding);
    EXPECT_EQ(account->creationDate, Timestamp::fromLocal(Clock::now()));
    ASSERT_TRUE(account->referLink);
    // The refer link is a short link that resolves to the refer URL with the uid as its code.
    EXPECT_EQ(ShortLinks::resolve(*account->referLink), "https://dayloom.page.link/refer?code=" + uid);
    EXPECT_FALSE(data("users/" + uid).contains("taskAlarm"));

    // An existing account keeps its document.
    run(Database::writeUserData({{"onboardingStep", 4}}));
    // Calling it again for an existing account keeps the document, so the onboarding step 4 stays.
    run(Database::createUser(*auth().currentUser()));
    EXPECT_EQ(run(Database::getAccount())->onboardingStep, 4);
}

TEST_F(DatabaseTest, CreateUserWithoutALinkStoresAnEmptyOne)
{
    // A link domain that is not https makes link creation fail. The account still gets an empty
    // referLink and a log line.
    Settings::set("linkDomain", "not a link");
    Log::Capture log;
    const QString uid = signInAnon();
    run(Database::createUser(*auth().currentUser()));
    EXPECT_EQ(data("users/" + uid).value("referLink"), Value(""));
    EXPECT_TRUE(log.containsPrefix("not an https link"));
}

TEST_F(DatabaseTest, CreateRoutineSchedulesFirstThenStoresTheRoutineUnderANewId)
{
    const QString uid = signInAnon();
    Log::Capture log;
    Routine r = routine("Morning", 2, {"Monday"});
    r.startTime = Timestamp::fromLocal(LocalDateTime::fromFields(2024, 3, 5, 7, 30));
    r.steps->at(0)->completedAt = LocalDateTime::fromFields(2024, 3, 5, 7, 0);
    const auto id = run(Database::createRoutine(r, true));
    ASSERT_TRUE(id);
    // New ids are 20 letters and digits.
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9]{20}$").match(*id).hasMatch());
    EXPECT_EQ(r.id, id);
    // The reminders were scheduled before the document was written.
    EXPECT_TRUE(center().find(NotificationService::reminderId(3, 1)).has_value());
    // "user not null" comes first, the scheduling line comes after it and "ref id" comes last, so
    // the reminders were scheduled before the document was written.
    const int scheduled = static_cast<int>(log.lines().indexOf("weekdays == [Monday]"));
    EXPECT_GE(scheduled, 1);
    EXPECT_EQ(log.lines().first(), "user not null");
    EXPECT_EQ(log.lines().last(), "ref id == " + *id);
    const ValueMap stored = data("users/" + uid + "/routines/" + *id);
    EXPECT_EQ(stored.value("id"), Value(*id));
    const Value completed = stored.value("steps").toList().at(0).toMap().value("completedAt");
    // A step's completedAt is stored as a Timestamp and read back as the same local time.
    EXPECT_EQ(completed, Value(Timestamp::fromLocal(LocalDateTime::fromFields(2024, 3, 5, 7, 0))));
    const auto routines = run(Database::getRoutines());
    ASSERT_EQ(routines.size(), 1u);
    EXPECT_EQ(routines[0].steps->at(0)->completedAt, LocalDateTime::fromFields(2024, 3, 5, 7, 0));
}

TEST_F(DatabaseTest, DamagedDocumentsAreSkippedWithALineAndTheRestDelivered)
{
    const QString uid = signInAnon();
    const Routine good = created(routine("Good"));
    // A number where a name belongs cannot be decoded, nor can text where the completion list
    // belongs.
    store().set(DocPath::parse("users/" + uid + "/routines/broken"), {{"name", 42}});
    store().set(DocPath::parse("users/" + uid + "/stats/" + *good.id),
                {{"routineId", *good.id}, {"completions", ValueList {}}});
    store().set(DocPath::parse("users/" + uid + "/stats/bad"), {{"routineId", "bad"}, {"completions", "x"}});

    Log::Capture log;
    const auto routines = run(Database::getRoutines());
    ASSERT_EQ(routines.size(), 1u);
    EXPECT_EQ(routines[0].name, "Good");
    EXPECT_TRUE(log.containsPrefix("skipped routine broken: "));

    std::vector<std::vector<Routine>> lists;
    std::vector<QMap<QString, RoutineStats>> stats;
    // The streams apply the same skipping as getRoutines and deliver the good documents.
    Subscription a = Database::routineStream([&](const auto &l) { lists.push_back(l); });
    Subscription b = Database::statStream([&](const auto &m) { stats.push_back(m); });
    deliver();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].size(), 1u);
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_EQ(stats[0].keys(), QStringList {*good.id});
    EXPECT_TRUE(log.containsPrefix("skipped stats bad: "));
}

TEST_F(DatabaseTest, StreamsSwitchWithTheSignedInUser)
{
    std::vector<QStringList> seen;
    std::vector<QString> accountErrors;
    std::vector<std::int64_t> steps;
    Subscription routines = Database::routineStream([&](const std::vector<Routine> &l) {
        QStringList names;
        for (const auto &r : l)
            names << r.name;
        seen.push_back(names);
    });
    Subscription account = Database::accountStream([&](const Account &a) { steps.push_back(a.onboardingStep); },
                                                   [&](const QString &e) { accountErrors.push_back(e); });
    deliver();
    // While signed out, the streams call back nothing.
    EXPECT_TRUE(seen.empty()); // signed out: nothing

    signInAnon();
    created(routine("A"));
    deliver();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), QStringList {"A"});
    // No account document yet: the empty snapshot cannot be decoded.
    ASSERT_EQ(accountErrors.size(), 1u);
    run(Database::createUser(*auth().currentUser()));
    deliver();
    EXPECT_EQ(steps, std::vector<std::int64_t> {0});

    // After the next sign-in the stream lists only the new user's routine "B", not "A".
    auth().signOut();
    deliver();
    const size_t before = seen.size();
    const QString second = signInAnon();
    created(routine("B"));
    deliver();
    EXPECT_EQ(seen.back(), QStringList {"B"});
    EXPECT_GT(seen.size(), before);

    // Once cancelled, the stream does not report "C".
    routines.cancel();
    created(routine("C"));
    deliver();
    EXPECT_EQ(seen.back(), QStringList {"B"});
}

TEST_F(DatabaseTest, EditStepKeepsTodaysCompletionConsistent)
{
    const QString uid = signInAnon();
    const LocalDateTime now = Clock::now();
    const Timestamp yesterday = Timestamp::fromLocal(now.addDays(-1));
    const Timestamp earlierToday = Timestamp::fromLocal(now.addMinutes(-30));
    struct Case {
        const char *name;
        bool otherDoneToday;
        bool edited;       // the edited step carries an id
        std::vector<Timestamp> before;
        std::vector<Timestamp> after;
    };
    // If the other step is done today, completing the edited step adds a completion for now. If it
    // is not done today, today's earlier completion is removed. A step without an id updates no
    // step, and today's completion is still removed.
    const Case cases[] = {
        {"last step completes the routine", true, true, {yesterday}, {yesterday, Timestamp::fromLocal(now)}},
        {"others not done removes today's", false, true, {yesterday, earlierToday}, {yesterday}},
        {"step without id matches nothing", true, false, {yesterday, earlierToday}, {yesterday}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Routine r = routine("R", 2);
        // 10 minutes ago counts as today; a day ago does not.
        r.steps->at(0)->completedAt = c.otherDoneToday ? now.addMinutes(-10) : now.addDays(-1);
        r.completions = c.before;
        r = created(r);
        RoutineStep changed = r.steps->at(1)->copy();
        changed.completedAt = now;
        changed.name = "renamed";
        if (!c.edited)
            changed.id.reset();
        run(Database::editStep(r, false, makeStep(changed)));
        const Routine stored = Routine::fromMap(data(routinePath(uid, r)));
        EXPECT_EQ(stored.completions, c.after);
        EXPECT_EQ(stored.steps->at(1)->name, c.edited ? "renamed" : "step 1");
    }
}

TEST_F(DatabaseTest, UpdatesOfAMissingRoutineFailToTheCaller)
{
    signInAnon();
    Routine r = routine("Gone");
    r.id = QStringLiteral("missing");
    try {
        // The store's "not-found" error reaches the caller as a StoreError.
        run(Database::routineCompleted(r, Clock::now()));
        ADD_FAILURE() << "no error";
    } catch (const StoreError &e) {
        EXPECT_EQ(e.code(), "not-found");
    }
    // An id that is not one path segment never reaches another document.
    r.id = QStringLiteral("../../../sharedRoutines/x");
    EXPECT_THROW(run(Database::editRoutine(r, false)), StoreError);
}

TEST_F(DatabaseTest, StartAndEndTimesFollowTheRunMap)
{
    const QString uid = signInAnon();
    Routine r = created(routine("Run"));
    const Timestamp first {1709600000, 0};
    const Timestamp second {1709603600, 500'000'000};
    // The run in progress sits under key "0". A new start moves the previous one under its start
    // in milliseconds ("1709600000000") with an empty end.
    run(Database::writeStartTime(r, first));
    run(Database::writeStartTime(r, second));
    ValueMap expected {{"0", second}, {QString::number(first.toMillis()), Timestamp {}}};
    EXPECT_EQ(data(routinePath(uid, r)).value("startToEnd"), Value(expected));
    // The routine in memory is updated too.
    EXPECT_EQ(r.startToEnd.value("0"), second);

    // Ending moves the "0" entry under its start, "1709603600500", with now as the end.
    run(Database::writeEndTime(r));
    expected = {{QString::number(first.toMillis()), Timestamp {}},
                {QString::number(second.toMillis()), Timestamp::fromLocal(Clock::now())}};
    EXPECT_EQ(data(routinePath(uid, r)).value("startToEnd"), Value(expected));

    // Without a run in progress nothing is written.
    store().update(DocPath::parse(routinePath(uid, r)), {{"startToEnd", ValueMap {{"marker", Timestamp {1, 0}}}}});
    run(Database::writeEndTime(r));
    EXPECT_EQ(data(routinePath(uid, r)).value("startToEnd"), Value(ValueMap {{"marker", Timestamp {1, 0}}}));
}

TEST_F(DatabaseTest, CompletionsAreWrittenAsWholeLists)
{
    const QString uid = signInAnon();
    const Timestamp t1 {100, 0}, t2 {200, 0}, t3 {300, 0};
    Routine r = routine("R");
    r.completions = {t3, t1, t2};
    r = created(r);
    // Out of {t3, t1, t2} undo writes {t1, t2}: the latest moment goes and the rest follow in time
    // order. An empty list writes an empty list.
    run(Database::undoRoutine(r));
    EXPECT_EQ(data(routinePath(uid, r)).value("completions"), Value(ValueList {t1, t2}));
    r.completions.clear();
    run(Database::undoRoutine(r));
    EXPECT_EQ(data(routinePath(uid, r)).value("completions"), Value(ValueList {}));
    r.completions = {t1};
    // routineCompleted writes the whole list with the given moment appended.
    run(Database::routineCompleted(r, LocalDateTime::fromFields(2024, 3, 5, 8, 0)));
    EXPECT_EQ(data(routinePath(uid, r)).value("completions"),
              Value(ValueList {t1, Timestamp::fromLocal(LocalDateTime::fromFields(2024, 3, 5, 8, 0))}));
}

TEST_F(DatabaseTest, FirstRunStatsCreateTheDocumentThenAppendWithoutDuplicates)
{
    const QString uid = signInAnon();
    const Routine r = created(routine("R"));
    CompletionStats run1;
    run1.start = Timestamp {1000, 0};
    run1.stepTimes.insert("s0", 60);
    CompletionStats run2 = run1;
    run2.start = Timestamp {2000, 0};

    Log::Capture log;
    run(Database::writeCompletionStats(r, run1));
    // The first write fails with not-found, so the document is created with this run.
    EXPECT_EQ(log.lines(), (QStringList {"caught exception", "code == not-found", "wrote stats"}));
    log.clear();
    run(Database::writeCompletionStats(r, run2));
    // run2 is appended quietly. Writing run1 again adds nothing, so two completions remain.
    run(Database::writeCompletionStats(r, run1));
    EXPECT_TRUE(log.lines().isEmpty());
    const RoutineStats stats = RoutineStats::fromMap(data("users/" + uid + "/stats/" + *r.id));
    EXPECT_EQ(stats.routineId, *r.id);
    ASSERT_EQ(stats.completions.size(), 2u);
    EXPECT_EQ(stats.completions[0].start, run1.start);
    EXPECT_EQ(stats.completions[1].start, run2.start);
}

TEST_F(DatabaseTest, DeleteRoutineCancelsRemindersAndRemovesStatsFirst)
{
    const QString uid = signInAnon();
    // Every id the routine may own: its own, each weekday's reminder and pre-reminder.
    const auto scheduleAll = [](const std::vector<std::int64_t> &ids) {
        for (const std::int64_t id : ids) {
            NotificationContent content;
            content.id = id;
            content.channelKey = QString::fromLatin1(NotificationService::kRoutineChannel);
            content.title = QStringLiteral("R");
            center().post(content, NotificationSchedule::oneShot(Clock::now().addDays(1)));
        }
    };
    const std::vector<std::int64_t> owned {3, 31, 31777777, 34, 34777777};
    scheduleAll(owned);
    // Ids that this routine does not own, which must survive the deletion.
    scheduleAll({32, 4});
    const Routine r = created(routine("R", 1, {"Monday", "Thursday"}));
    run(Database::writeCompletionStats(r, CompletionStats {}));
    QStringList order;
    // The listeners record when each document stops existing, which shows the order of deletion.
    Listener a = store().listenDocument(DocPath::parse("users/" + uid + "/stats/" + *r.id),
                                        [&](const DocumentSnapshot &s) { if (!s.exists()) order << "stats"; });
    Listener b = store().listenDocument(DocPath::parse(routinePath(uid, r)),
                                        [&](const DocumentSnapshot &s) { if (!s.exists()) order << "routine"; });
    // Initial snapshots are delivered first so that only the deletion events count.
    deliver();
    Log::Capture log;
    run(Database::deleteRoutine(r));
    deliver();
    EXPECT_EQ(order, (QStringList {"stats", "routine"}));
    for (const std::int64_t id : owned)
        EXPECT_FALSE(center().find(id)) << id;
    EXPECT_TRUE(center().find(32) && center().find(4));
    EXPECT_TRUE(log.contains("id == " + *r.id));

    // A weekday outside the table abandons the cancelling, not the deletion.
    scheduleAll(owned);
    // "Funday" comes first, so only the routine's own id 3 is cancelled. Monday's 31 is left, yet
    // the document is still removed.
    const Routine odd = created(routine("Odd", 1, {"Funday", "Monday"}));
    run(Database::deleteRoutine(odd));
    EXPECT_FALSE(center().find(3));
    EXPECT_TRUE(center().find(31));
    EXPECT_FALSE(doc(routinePath(uid, odd)).exists());
}

TEST_F(DatabaseTest, DuplicateMakesAFreshCopy)
{
    const QString uid = signInAnon();
    Routine source = routine("Evening", 2, {"Friday"});
    source.trigger = QStringLiteral("dinner");
    source.startTime = Timestamp {1709665200, 0};
    source.completions = {Timestamp {5, 0}};
    source.shareLink = QStringLiteral("https://x/y");
    source.overallCompletions = 7;
    source.notificationId = 9;
    source = created(source);
    Routine other = routine("Other");
    other.notificationId = 12;
    // The copy's notification id is one above the highest in the given list: 12 becomes 13.
    run(Database::duplicateRoutine(source, {source, other}, false));
    const auto routines = run(Database::getRoutines());
    ASSERT_EQ(routines.size(), 2u);
    // getRoutines gives no fixed order, so the copy is found by its name prefix.
    const Routine &dup = routines[0].name.startsWith("[DUP]") ? routines[0] : routines[1];
    EXPECT_EQ(dup.name, "[DUP] Evening");
    // The emoji, completions, share link and overall count are reset. The trigger, weekdays and
    // start time are kept, the steps get new ids and the creation date is now.
    EXPECT_EQ(dup.emoji, "");
    EXPECT_EQ(dup.notificationId, 13);
    EXPECT_TRUE(dup.completions.empty());
    EXPECT_FALSE(dup.shareLink);
    EXPECT_EQ(dup.overallCompletions, 0);
    EXPECT_EQ(dup.trigger, "dinner");
    EXPECT_EQ(dup.weekdays, QStringList {"Friday"});
    EXPECT_EQ(dup.startTime, source.startTime);
    ASSERT_EQ(dup.steps->size(), 2u);
    EXPECT_NE(dup.steps->at(0)->id, source.steps->at(0)->id);
    EXPECT_EQ(dup.steps->at(0)->name, "step 0");
    EXPECT_EQ(dup.creationDate, Timestamp::fromLocal(Clock::now()));
}

TEST_F(DatabaseTest, SharedRoutinesRoundTripAndOutsideIdsCannotTraverse)
{
    const QString uid = signInAnon();
    const Routine r = created(routine("Share me"));
    const auto sharedId = run(Database::shareRoutine(r));
    ASSERT_EQ(sharedId, r.id);
    const ValueMap shared = data("sharedRoutines/" + *r.id);
    EXPECT_EQ(shared.value("sharedBy"), Value(uid));
    // The shared copy stores steps without ids. Reading it gives each step a fresh, distinct id.
    EXPECT_TRUE(shared.value("steps").toList().at(0).toMap().value("id").isNull());

    auth().signOut(); // reading a shared copy needs no user
    const auto found = run(Database::findSharedRoutine(*r.id));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "Share me");
    EXPECT_EQ(found->sharedBy, uid);
    ASSERT_EQ(found->steps->size(), 2u);
    EXPECT_TRUE(found->steps->at(0)->id.has_value());
    EXPECT_NE(found->steps->at(0)->id, found->steps->at(1)->id);

    // A private routine that the traversal ids below try to reach.
    store().set(DocPath::parse("users/" + uid + "/routines/inner"), routine("Private").toMap());
    // Unknown, traversal, "..", empty and NUL-containing ids each return nothing with exactly one
    // log line.
    for (const QString &id : {QString("nope"), QString("../users/" + uid + "/routines/inner"),
                              QString("x/../../users/" + uid + "/routines/inner"), QString(".."), QString(""),
                              QString("a\u0000b")}) {
        Log::Capture log;
        EXPECT_FALSE(run(Database::findSharedRoutine(id))) << id.toStdString();
        EXPECT_EQ(log.lines().size(), 1) << id.toStdString();
    }
}

TEST_F(DatabaseTest, ReferralsUnionTheNewUserAndRefuseBadCodes)
{
    const QString first = signInAnon();
    run(Database::addReferral("referrer1"));
    const QString second = signInAnon();
    run(Database::addReferral("referrer1"));
    // Repeat calls by the same user do not add the uid twice.
    run(Database::addReferral("referrer1"));
    EXPECT_EQ(Value(data("referrals/referrer1")),
              Value(ValueMap {{"uid", "referrer1"}, {"referrals", ValueList {first, second}}}));

    Log::Capture log;
    // A code with path parts is refused with one log line and writes no user document.
    run(Database::addReferral("../users/" + first));
    EXPECT_EQ(log.lines().size(), 1);
    EXPECT_FALSE(doc("users/" + first).exists());
}

TEST_F(DatabaseTest, PromotionFlagsComeFromTheSharedConfiguration)
{
    signInAnon();
    struct Case {
        const char *name;
        std::optional<ValueMap> info;
        bool promo;
        std::optional<QString> studyLink;
        bool printsFailure;
        bool attribution = false;
    };
    // The promotion is on only for the text "true", not a boolean. A missing studyLink logs a line
    // starting with "\"studyLink\"". The attribution flag needs exactly "true", so "TRUE" leaves
    // it off.
    const Case cases[] = {
        {"missing", std::nullopt, false, std::nullopt, false},
        {"empty", ValueMap {}, false, std::nullopt, false},
        {"on", ValueMap {{"vortellePromoiOS", "true"}, {"studyLink", "https://s"}}, true, "https://s", false},
        {"not the text true", ValueMap {{"vortellePromoiOS", true}, {"studyLink", "https://s"}}, false, "https://s", false},
        {"no study link", ValueMap {{"vortellePromoiOS", "true"}}, true, std::nullopt, true},
        {"attribution on", ValueMap {{"logAppsFlyerEvents", "true"}, {"studyLink", "https://s"}}, false, "https://s",
         false, true},
        {"attribution other case", ValueMap {{"logAppsFlyerEvents", "TRUE"}, {"studyLink", "https://s"}}, false,
         "https://s", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Singleton::reset();
        // Both flags start as the opposite of what is expected, so a pass shows they were set and
        // not just left alone.
        Singleton::instance().vortellePromo = !c.promo;
        Singleton::instance().logAttributionEvents = !c.attribution;
        store().remove(DocPath::parse("info/main"));
        if (c.info)
            store().set(DocPath::parse("info/main"), *c.info);
        Log::Capture log;
        run(Database::setVortellePromo());
        EXPECT_EQ(Singleton::instance().vortellePromo, c.promo);
        EXPECT_EQ(Singleton::instance().studyLink, c.studyLink);
        // With no document, or an empty one, the attribution flag is not checked.
        if (c.info && !c.info->isEmpty())
            EXPECT_EQ(Singleton::instance().logAttributionEvents, c.attribution);
        EXPECT_EQ(log.containsPrefix("\"studyLink\""), c.printsFailure);
    }
}

TEST_F(DatabaseTest, AccountCountersAndHistoriesUseAtomicWrites)
{
    const QString uid = signInAnon();
    run(Database::createUser(*auth().currentUser()));
    run(Database::incrementRoutineStarts());
    run(Database::incrementRoutineStarts());
    // Logins are kept as a time of day rounded to the nearest 5 minutes on a fixed date. 23:58 and
    // 00:01 both become 00:00, so the second adds nothing, and 07:13 becomes 07:15.
    setNow(2024, 3, 5, 23, 58);
    run(NotificationService::addLoginTime());
    setNow(2024, 3, 6, 0, 1);
    run(NotificationService::addLoginTime()); // the same 5-minute slot
    setNow(2024, 3, 6, 7, 13);
    run(NotificationService::addLoginTime());
    const Account a = *run(Database::getAccount());
    EXPECT_EQ(a.routineStarts, 2);
    EXPECT_EQ(a.logins, (std::vector<LocalDateTime> {LocalDateTime::fromFields(2024, 1, 1, 0, 0),
                                                     LocalDateTime::fromFields(2024, 1, 1, 7, 15)}));
    // Login times are stored as Timestamps.
    EXPECT_TRUE(data("users/" + uid).value("logins").toList().at(0).isTimestamp());
}

TEST_F(DatabaseTest, StudyEventsNeedAUserAndConsent)
{
    // No user gives false. A signed-in user without consent also gives false, while currentUserId
    // already matches the signed-in uid.
    EXPECT_FALSE(run(StudyService::event("create_routine")));
    signInAnon();
    EXPECT_FALSE(run(StudyService::event("create_routine", QString("r"), QString("n"))));
    EXPECT_EQ(StudyService::currentUserId(), auth().currentUser()->uid);
}

} // namespace
} // namespace dayloom
