/*
 * Tests how LinkService reads incoming links, resolves short links, and acts on them. A link that
 * is read becomes a routine id and/or a referral code; one that is refused becomes a problem text.
 * Launch links go through handleDynamicLinksBackground, which notes what they carry in the
 * "sharedRoutine" and "referral" boxes, and does so once. Once a shell object is registered with
 * handleDynamicLinksForeground, the import sheet or the "Link problem" sheet opens at once. The
 * boxes, the navigator and the service state are rebuilt by SharingTest for each test, so no test
 * sees another's links.
 */
#include "SharingTest.h"

#include "core/Log.h"
#include "data/Database.h"
#include "platform/LinkInbox.h"
#include "platform/ShortLinks.h"
#include "sharing/ImportRoutineScreenState.h"

namespace dayloom {
namespace {

using test::SharingTest;

// Adds helpers for creating a shared routine and for checking that no link left anything behind.
class LinkHandlingTest : public SharingTest {
protected:
    // A routine of `owner`'s, shared: the short link to it.
    QString sharedLink(Routine &r)
    {
        // The routine is stored before a link is made to it. `r` is taken by reference, and later
        // tests read `r.id` after this call.
        run(Database::createRoutine(r, false));
        const auto link = run(LinkService::createRoutineLink(r));
        // EXPECT rather than ASSERT, so a missing link still returns an empty string and the
        // caller's own checks fail.
        EXPECT_TRUE(link);
        return link.value_or(QString());
    }
    // These are the two boxes a link can fill: the referral code and the shared routine id.
    bool boxesEmpty() { return box("referral").isEmpty() && box("sharedRoutine").isEmpty(); }
};

// One row of the parameter table. A null routineId or code means that field must be absent.
// `refused` means readLink must give no link at all.
struct ReadCase {
    const char *name;
    const char *link;
    const char *routineId;   // expected, or null
    const char *code;        // expected, or null
    bool widget;
    bool refused;
};

// Parameterised over ReadCase, so each row runs as its own named test.
class ReadLinkTest : public SharingTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadLinkTest, ReadsWhatALinkCarriesOrRefusesIt)
{
    const ReadCase c = GetParam();
    const LinkReading reading = LinkService::readLink(QString::fromUtf8(c.link));
    // Whether a link came back must match the row's expectation. The problem text is printed so
    // that an unexpected refusal shows its reason.
    ASSERT_EQ(!reading.link, c.refused) << reading.problem.toStdString();
    if (c.refused) {
        // Every refusal must carry a non-empty reason, because that text is what the problem sheet
        // shows.
        EXPECT_FALSE(reading.problem.isEmpty());
        return;
    }
    EXPECT_EQ(reading.link->widget, c.widget);
    // A null pointer in the table maps to std::nullopt, so a field that must be absent is really
    // checked as absent.
    EXPECT_EQ(reading.link->routineId, c.routineId ? std::optional<QString>(c.routineId) : std::nullopt);
    EXPECT_EQ(reading.link->referralCode, c.code ? std::optional<QString>(c.code) : std::nullopt);
}

// Accepted forms: /routine with an id, /refer with a code, /refer/routine with both, the app's own
// scheme, and the widget's launch link. Refused forms: plain text, another host or scheme, an
// unknown short code, ids with an encoded slash or "..", an empty id, no query, and an unknown
// path. The lambda turns each row's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Links, ReadLinkTest,
    ::testing::Values(
        ReadCase {"routine", "https://links.example.org/routine?id=r1", "r1", nullptr, false, false},
        ReadCase {"refer", "https://links.example.org/refer?code=u9", nullptr, "u9", false, false},
        ReadCase {"both", "https://links.example.org/refer/routine?id=r1&code=u9", "r1", "u9", false, false},
        ReadCase {"appScheme", "dayloom://routine?id=r1", "r1", nullptr, false, false},
        ReadCase {"widget", "glanceboard://message?message=0&widgetLaunch", nullptr, nullptr, true, false},
        ReadCase {"text", "not a link", nullptr, nullptr, false, true},
        ReadCase {"otherHost", "https://elsewhere.example.org/routine?id=r1", nullptr, nullptr, false, true},
        ReadCase {"otherScheme", "ftp://links.example.org/routine?id=r1", nullptr, nullptr, false, true},
        ReadCase {"unknownCode", "https://links.example.org/AAAAAAAAAAAAAAAAA", nullptr, nullptr, false, true},
        ReadCase {"idWithSlash", "https://links.example.org/routine?id=a%2Fb", nullptr, nullptr, false, true},
        ReadCase {"idClimbsUp", "https://links.example.org/routine?id=..%2F..%2Fusers%2Fx", nullptr, nullptr, false, true},
        ReadCase {"idDotDot", "https://links.example.org/routine?id=..", nullptr, nullptr, false, true},
        ReadCase {"idEmpty", "https://links.example.org/routine?id=", nullptr, nullptr, false, true},
        ReadCase {"codeWithSlash", "dayloom://refer?code=x%2Fy", nullptr, nullptr, false, true},
        ReadCase {"noQuery", "https://links.example.org/routine", nullptr, nullptr, false, true},
        ReadCase {"otherPath", "https://links.example.org/invite?id=r1", nullptr, nullptr, false, true}),
    [](const ::testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.name); });

// Short links are resolved back to their long link and then read like any other link.
TEST_F(LinkHandlingTest, ShortLinksAreResolvedToWhatTheyStandFor)
{
    // Both the routine and the referral long link are built by LinkService itself, so this checks
    // that shortening and reading agree.
    const QString routine = ShortLinks::shorten(LinkService::routineLongLink("r1"));
    const QString refer = ShortLinks::shorten(LinkService::referLongLink("u9"));
    EXPECT_EQ(LinkService::readLink(routine).link->routineId, "r1");
    EXPECT_EQ(LinkService::readLink(refer).link->referralCode, "u9");
    // A short link to a long link with a bad id is refused like the long link.
    const QString bad = ShortLinks::shorten("https://links.example.org/routine?id=a%2Fb");
    EXPECT_FALSE(LinkService::readLink(bad).link);
}

// A launch link is only noted by the background handling, and consuming it means a second run
// finds nothing.
TEST_F(LinkHandlingTest, TheLaunchingLinkIsNotedInTheBoxesOnce)
{
    signInAnon();
    // The `true` argument marks the link as the one the app was launched with, so it is held
    // rather than acted on.
    LinkService::receiveLink("https://links.example.org/refer/routine?id=r1&code=u9", true);
    EXPECT_TRUE(boxesEmpty()); // only the start-up's handling notes it
    {
        Log::Capture log;
        run(LinkService::handleDynamicLinksBackground());
        // The background handling logs that it took over the launch link.
        EXPECT_TRUE(log.contains("can handle dynamic link by launching from main"));
    }
    EXPECT_EQ(box("sharedRoutine").getText("id"), "r1");
    EXPECT_EQ(box("referral").getText("code"), "u9");

    // The boxes are cleared so that any second noting of the same link would show up.
    box("sharedRoutine").clear();
    box("referral").clear();
    Log::Capture log;
    run(LinkService::handleDynamicLinksBackground());
    EXPECT_TRUE(boxesEmpty());
    // The second run neither notes the link again nor logs anything, because the held launch link
    // was already used.
    EXPECT_TRUE(log.lines().isEmpty());
}

// In the foreground, a refused link opens the "Link problem" sheet with the same problem text. It
// logs "link not opened:", writes nothing to the boxes, and closing the sheet restores the
// navigator.
TEST_F(LinkHandlingTest, ABadLinkChangesNothingAndSaysWhy)
{
    signInAnon();
    auto shell = std::make_unique<QObject>();
    LinkService::handleDynamicLinksForeground(shell.get());
    // The starting depth is recorded so that each sheet can be checked to be fully removed after
    // its pop.
    const int depth = nav->depth();
    // The three inputs cover an id that climbs up a path, an unknown short code, and text that is
    // not a URL.
    for (const QString &link : {QString("https://links.example.org/routine?id=..%2Fusers%2Fx"),
                                QString("https://links.example.org/BBBBBBBBBBBBBBBBB"), QString("::::")}) {
        Log::Capture log;
        const QString problem = LinkService::receiveLink(link, false);
        settle();
        EXPECT_FALSE(problem.isEmpty()) << link.toStdString();
        EXPECT_TRUE(log.contains("link not opened: " + problem));
        EXPECT_TRUE(boxesEmpty());
        ASSERT_EQ(nav->topName(), "Link problem");
        EXPECT_EQ(topProps().value("message").toString(), problem);
        nav->pop();
        // Waits longer than the default 50 ms so the pop has taken effect before the depth is
        // compared.
        settle(400);
        EXPECT_EQ(nav->depth(), depth);
    }
    // The climbing id must not have produced a document at sharedRoutines/x.
    EXPECT_FALSE(doc("sharedRoutines/x").exists());
}

// A bad launch link handled before any shell exists shows nothing. Its problem is kept and shown
// as soon as a shell registers. No sign-in is needed for this path.
TEST_F(LinkHandlingTest, ABadLaunchingLinkIsExplainedOnceTheShellListens)
{
    const QString problem = LinkService::receiveLink("https://links.example.org/CCCCCCCCCCCCCCCCC", true);
    run(LinkService::handleDynamicLinksBackground());
    EXPECT_TRUE(boxesEmpty());
    // Background handling alone never pushes the problem sheet.
    EXPECT_NE(nav->topName(), "Link problem");
    auto shell = std::make_unique<QObject>();
    LinkService::handleDynamicLinksForeground(shell.get());
    // Registering the shell is what brings up the held problem.
    EXPECT_EQ(nav->topName(), "Link problem");
    EXPECT_EQ(topProps().value("message").toString(), problem);
}

// With a shell listening, a good link opens the import sheet with the fetched routine at once.
// Once the shell is destroyed, the same link is parked in the "sharedRoutine" box instead.
TEST_F(LinkHandlingTest, ALinkOpenedWhileTheShellListensOpensTheImportAtOnce)
{
    signInAnon();
    Routine r = routine("Evening", 3);
    const QString link = sharedLink(r);
    auto shell = std::make_unique<QObject>();
    LinkService::handleDynamicLinksForeground(shell.get());
    {
        Log::Capture log;
        // An empty return value means the link was accepted.
        EXPECT_TRUE(LinkService::receiveLink(link, false).isEmpty());
        settle();
        EXPECT_TRUE(log.contains("handles dynamic link while open"));
    }
    ASSERT_EQ(nav->topName(), ImportRoutineScreenState::kRouteName);
    // The sheet receives the routine itself, with its name and its three steps, rather than just
    // an id.
    const Routine shown = topProps().value("routine").value<Routine>();
    EXPECT_EQ(shown.name, "Evening");
    EXPECT_EQ(shown.steps->size(), 3u);
    EXPECT_TRUE(boxesEmpty()); // handled at once, nothing left behind

    // Once the shell is gone, a link waits in the box for the next shell.
    nav->pop();
    // Destroying the shell object is what makes the service fall back to the box, as the next
    // checks show.
    shell.reset();
    LinkService::receiveLink(link, false);
    settle();
    EXPECT_NE(nav->topName(), ImportRoutineScreenState::kRouteName);
    // The box holds the saved routine's id, which createRoutine set on `r`.
    EXPECT_EQ(box("sharedRoutine").getText("id"), *r.id);
}

// Pointing a link at an id with no stored routine gives the problem sheet and leaves both boxes
// empty.
TEST_F(LinkHandlingTest, ARoutineNoLongerSharedOpensNothingButSaysSo)
{
    signInAnon();
    auto shell = std::make_unique<QObject>();
    LinkService::handleDynamicLinksForeground(shell.get());
    LinkService::receiveLink(LinkService::routineLongLink("gone"), false);
    settle();
    EXPECT_EQ(nav->topName(), "Link problem");
    EXPECT_TRUE(boxesEmpty());
}

// The user's own referral code is dropped. A friend's code waits in the "referral" box until
// creditPendingReferral sends it and clears the box. Receiving the same code twice still leaves
// one credit.
TEST_F(LinkHandlingTest, AReferralIsCapturedAndCreditedOnce)
{
    // signInAnon returns the new user's id, which is also that user's referral code here.
    const QString me = signInAnon();
    auto shell = std::make_unique<QObject>();
    LinkService::handleDynamicLinksForeground(shell.get());

    // The user's own invitation is not kept.
    LinkService::receiveLink(LinkService::referLongLink(me), false);
    settle();
    EXPECT_TRUE(box("referral").isEmpty());

    // The same invitation opened while running and again at a launch: one credit.
    for (bool launched : {false, true}) {
        LinkService::receiveLink(ShortLinks::shorten(LinkService::referLongLink("friend")), launched);
        run(LinkService::handleDynamicLinksBackground());
        settle();
        EXPECT_EQ(box("referral").getText("code"), "friend");
        run(LinkService::creditPendingReferral());
        EXPECT_TRUE(box("referral").isEmpty());
    }
    // The friend's record lists this user exactly once, even though the code was credited on both
    // passes.
    EXPECT_EQ(Value(data("referrals/friend")),
              Value(ValueMap {{"uid", "friend"}, {"referrals", ValueList {Value(me)}}}));

    // An empty code is neither sent nor cleared.
    box("referral").put("code", QString());
    // An empty code is not sent, and the box keeps its "code" key.
    run(LinkService::creditPendingReferral());
    EXPECT_TRUE(box("referral").containsKey("code"));
}

// A routine shared by one account and imported by another becomes a new routine of the receiver.
// It gets a new routine id, new step ids, and no sharer or share link, while its name, weekdays
// and steps are kept.
TEST_F(LinkHandlingTest, ARoutineSharedByOneAccountIsImportedByAnother)
{
    const QString sharer = signInAnon();
    Routine r = routine("Morning", 2, {"Monday", "Friday"});
    r.startTime = Timestamp::fromLocal(LocalDateTime::fromFields(2024, 3, 4, 7, 30));
    const QString link = sharedLink(r);
    auth().signOut(); // the same store, another user next

    const QString receiver = signInAnon();
    ASSERT_NE(receiver, sharer);
    auto shell = std::make_unique<QObject>();
    LinkService::handleDynamicLinksForeground(shell.get());
    LinkService::receiveLink(link, false);
    settle();
    ASSERT_EQ(nav->topName(), ImportRoutineScreenState::kRouteName);

    // The sheet's state is built directly and given the same routine value the navigator passed to
    // the sheet.
    ImportRoutineScreenState sheet;
    sheet.setRoutineValue(topProps().value("routine"));
    // The editor's copy is taken before importRoutine, so it can be saved below as the editor
    // would save it.
    Routine imported = sheet.routineForEditor();
    // "IMPORT ROUTINE" closes the sheet and opens the editor in creating mode.
    sheet.importRoutine();
    settle(400);
    ASSERT_EQ(nav->topName(), "Create routine");
    EXPECT_FALSE(topProps().value("editing").toBool());
    EXPECT_FALSE(topProps().value("onboarding").toBool());
    EXPECT_EQ(topProps().value("routine").value<Routine>().name, "Morning");
    // The import sheet is no longer anywhere on the navigator's stack.
    EXPECT_FALSE(nav->routeNames().contains(ImportRoutineScreenState::kRouteName));
    // What the editor's "CREATE ROUTINE" does with it.
    const auto id = run(Database::createRoutine(imported, false));
    ASSERT_TRUE(id);

    const auto mine = run(Database::getRoutines());
    ASSERT_EQ(mine.size(), 1u);
    const Routine &saved = mine[0];
    EXPECT_EQ(saved.name, "Morning");
    EXPECT_EQ(saved.weekdays, QStringList({"Monday", "Friday"}));
    // The saved routine has its own id, not the sharer's.
    EXPECT_NE(saved.id, r.id);
    // Sharing marks are not carried over to the imported copy.
    EXPECT_FALSE(saved.sharedBy);
    EXPECT_FALSE(saved.shareLink);
    ASSERT_EQ(saved.steps->size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ((*saved.steps)[i]->name, (*r.steps)[i]->name);
        ASSERT_TRUE((*saved.steps)[i]->id);
        EXPECT_NE((*saved.steps)[i]->id, (*r.steps)[i]->id); // fresh step ids
    }
    // The copy is stored under the receiver's own routines.
    EXPECT_TRUE(doc("users/" + receiver + "/routines/" + *id).exists());
}

} // namespace
} // namespace dayloom
