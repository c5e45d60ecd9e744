/*
 * Checks that UrlLauncher hands only web and mail addresses to the desktop opener, and that the
 * mailto links it builds keep reserved characters inside their own fields. The first test swaps in
 * a recording opener, so nothing actually launches, and later puts back an empty one.
 */
#include "platform/UrlLauncher.h"

#include <gtest/gtest.h>

using namespace dayloom;

namespace {

TEST(UrlLauncher, OnlyWebAndMailAddressesReachTheDesktop)
{
    QList<QUrl> opened;
    // The opener records each URL that passes the scheme check and reports success, so every test
    // case counts how many URLs reached it.
    UrlLauncher::setOpener([&](const QUrl &u) {
        opened << u;
        return true;
    });
    const struct {
        const char *url;
        bool allowed;
    } cases[] = {{"https://example.org/terms", true},  {"http://example.org", true},
                 {"mailto:help@example.org", true},    {"HTTPS://EXAMPLE.ORG/x", true},
                 {"file:///etc/passwd", false},        {"javascript:alert(1)", false},
                 {"/usr/bin/xterm", false},            {"https://", false},
                 {"mailto:", false},                   {"", false},
                 {"dayloom://routine?id=1", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        const UrlLauncher::Failure failure = UrlLauncher::open(QUrl(QString::fromLatin1(c.url)));
        // A Failure tests false when the URL was opened.
        EXPECT_EQ(!failure, c.allowed);
        EXPECT_EQ(opened.size(), c.allowed ? 1 : 0);
    }
    // The desktop refusing is a failure too.
    UrlLauncher::setOpener([](const QUrl &) { return false; });
    // When the opener returns false, open gives back a Failure that tests true.
    EXPECT_TRUE(UrlLauncher::open(QUrl("https://example.org")));
    // Installs an empty opener so the lambdas from this test stay behind with it.
    UrlLauncher::setOpener({});
}

TEST(UrlLauncher, MailtoKeepsReservedCharactersInTheirFields)
{
    const QUrl url = UrlLauncher::mailto("help+app@example.org", "Tea & cake + more?", "line one\nline two");
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_EQ(url.path(), "help+app@example.org");
    // Space, '&', '+', '?' and the newline are percent-encoded as %20, %26, %2B, %3F and %0A, so
    // none of them can split or end the subject or body.
    EXPECT_EQ(url.query(QUrl::FullyEncoded),
              "subject=Tea%20%26%20cake%20%2B%20more%3F&body=line%20one%0Aline%20two");
    // Leaving out the body still writes an empty "body=" field.
    EXPECT_EQ(UrlLauncher::mailto("a@b.org", "Dayloom suggestion").toString(QUrl::FullyEncoded),
              "mailto:a@b.org?subject=Dayloom%20suggestion&body=");
}

} // namespace
