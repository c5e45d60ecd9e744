/*
 * Checks how shared links are built and shortened. LinkService turns routine ids and referral
 * codes into long links on the linkDomain setting. ShortLinks maps those links to short codes
 * stored under shortLinks/, and creating a routine link also writes it into the routine and the
 * database. The tests run on DataTest's backing store and auth.
 */
#include "DataTest.h"

#include "core/Log.h"
#include "core/Settings.h"
#include "data/Database.h"
#include "data/LinkService.h"
#include "platform/ShortLinks.h"

namespace dayloom {
namespace {

using test::DataTest;

class LinkServiceTest : public DataTest {};

TEST_F(LinkServiceTest, LongLinksUseTheLinkDomain)
{
    // The domain is set with a trailing slash here and without one in the next test; both give a
    // single slash before the path.
    Settings::set("linkDomain", "https://links.example.org/");
    EXPECT_EQ(LinkService::routineLongLink("abc123"), "https://links.example.org/routine?id=abc123");
    EXPECT_EQ(LinkService::referLongLink("u1"), "https://links.example.org/refer?code=u1");
    // Reserved characters in the code are percent-encoded, so &, = and space cannot break the
    // query.
    EXPECT_EQ(LinkService::referLongLink("a&b=c d"), "https://links.example.org/refer?code=a%26b%3Dc%20d");
}

TEST_F(LinkServiceTest, ShortLinksResolveOnlyTheirOwnCodes)
{
    Settings::set("linkDomain", "https://links.example.org");
    const QString longLink = LinkService::referLongLink("u1");
    const QString a = ShortLinks::shorten(longLink);
    const QString b = ShortLinks::shorten(longLink);
    EXPECT_TRUE(a.startsWith("https://links.example.org/"));
    EXPECT_EQ(a.size(), QString("https://links.example.org/").size() + ShortLinks::kCodeLength);
    // Each shorten call mints a new code even for the same long link, yet both codes resolve to
    // that link.
    EXPECT_NE(a, b);
    EXPECT_EQ(ShortLinks::resolve(a), longLink);
    EXPECT_EQ(ShortLinks::resolve(b), longLink);
    const QString code = a.section('/', -1);
    // Resolve rejects another host, a longer code, a path that climbs out of the mapping's
    // collection and a code of the wrong shape.
    for (const QString &other : {"https://elsewhere.example.org/" + code, "https://links.example.org/" + code + "x",
                                 QString("https://links.example.org/../../users/u1/abcdefghijk"),
                                 QString("https://links.example.org/AAAAAAAAAAAAAAAAA")})
        EXPECT_FALSE(ShortLinks::resolve(other)) << other.toStdString();
    EXPECT_THROW(ShortLinks::shorten("not a link"), std::invalid_argument);
    // The mapping is kept apart from every user's documents.
    EXPECT_TRUE(doc("shortLinks/" + code).exists());
}

TEST_F(LinkServiceTest, RoutineLinkIsStoredInTheRoutineBeforeItIsReturned)
{
    signInAnon();
    Routine r = routine("Share");
    run(Database::createRoutine(r, false));
    const auto link = run(LinkService::createRoutineLink(r));
    ASSERT_TRUE(link);
    EXPECT_EQ(ShortLinks::resolve(*link), LinkService::routineLongLink(*r.id));
    // createRoutineLink sets shareLink on the routine passed in, as well as returning the link.
    EXPECT_EQ(r.shareLink, link);
    const auto routines = run(Database::getRoutines());
    ASSERT_EQ(routines.size(), 1u);
    EXPECT_EQ(routines[0].shareLink, link);

    Log::Capture log;
    const QString refer = run(LinkService::createReferLink("u1"));
    // Exactly one log line is written, and it names the new short link.
    EXPECT_EQ(log.lines(), QStringList {"shorturl == " + refer});

    // Sharing fails when signed out: no link.
    auth().signOut();
    EXPECT_FALSE(run(LinkService::createRoutineLink(r)));
}

} // namespace
} // namespace dayloom
