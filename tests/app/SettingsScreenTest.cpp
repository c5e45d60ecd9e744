/*
 * Checks that SettingsScreenState turns toggles and taps into account writes, theme and preference
 * changes, opened links and pushed routes. It also checks that its row list follows the user, the
 * feature flags and the account data. Each test builds its own state object over the fixture's
 * AppState. Confirmations run through a QML RouteStack, so the tap goes through the real confirm
 * button. The licence test at the end uses no fixture.
 */
#include "data/DataTest.h"
#include "support/QmlFixture.h"

#include "app/AppState.h"
#include "app/BackgroundReminders.h"
#include "app/LicensesScreenState.h"
#include "app/SettingsScreenState.h"
#include "core/Log.h"
#include "core/Preferences.h"
#include "core/Settings.h"
#include "core/Singleton.h"
#include "data/Auth.h"
#include "data/Database.h"
#include "platform/UrlLauncher.h"

#include <QDir>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

using namespace dayloom;

namespace {

// A signed-in anonymous user with an account, the shared state listening, a
// navigator with the settings on top of "Home", and links recorded instead of opened.
class SettingsTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Clears the shared flags left behind by earlier tests. The tests here read streakFeature,
        // studyLink and hourFormat from them.
        Singleton::reset();
        setNow(2024, 3, 5, 9, 0);
        start(QStringLiteral("Home"));
        signInAnon();
        // The account document must exist before AppState listens, so the deliver() after listen()
        // loads it.
        run(Database::createUser(*auth().currentUser()));
        app = std::make_unique<AppState>(nullptr);
        AppState::setCurrent(app.get());
        app->listen();
        deliver();
        // The route is named Settings but shows ControlsGallery. The screen test pops it and
        // pushes the real SettingsScreen.
        nav->push("Settings", "ControlsGallery", {}, Transition::None);
        // Every URL that reaches the opener is recorded, and openerWorks is returned, so a test
        // can make opening fail. A URL refused before this point never shows up in opened.
        UrlLauncher::setOpener([this](const QUrl &u) {
            opened << u;
            return openerWorks;
        });
    }
    void TearDown() override
    {
        // The QML fixture goes first, while the navigator and app state it shows still exist.
        ui.reset();
        UrlLauncher::setOpener({});
        // Undoes the Settings::set calls made by the links test.
        Settings::clearOverrides();
        Singleton::reset();
        AppState::setCurrent(nullptr);
        app.reset();
        ScreenTest::TearDown();
    }
    // Reads the stored user document directly, so the checks see what was actually written rather
    // than AppState's copy.
    ValueMap account() const { return data(QStringLiteral("users/") + auth().currentUser()->uid); }
    static QStringList rowIds(const SettingsScreenState &s)
    {
        QStringList out;
        for (const QVariant &r : s.rows())
            out << r.toMap().value("id").toString();
        return out;
    }
    // Confirms the "Are you sure?" sheet on top of the stack.
    void confirmSheet(const QString &expectedButton)
    {
        // A failed ASSERT here only returns from this helper, and the calling test carries on.
        ASSERT_TRUE(nav->topIsSheet());
        ui = std::make_unique<test::QmlFixture>();
        ui->loadInline("RouteStack {}");
        // Lets the sheet finish coming in before its button text is read and tapped.
        ui->settle(400);
        EXPECT_EQ(ui->text("confirmButtonText"), expectedButton);
        ui->tap("confirmButton");
    }

    std::unique_ptr<AppState> app;
    std::unique_ptr<test::QmlFixture> ui;
    QList<QUrl> opened;
    bool openerWorks = true;
};

TEST_F(SettingsTest, DarkModeSwitchesTheTwinAndIsRememberedAcrossRestarts)
{
    SettingsScreenState settings(app.get());
    EXPECT_EQ(themes->currentId(), 0);
    settings.toggle("darkMode", true);
    EXPECT_EQ(themes->currentId(), 6);
    // Row 3 is "darkMode", fourth in the row order checked in
    // RowsFollowTheUserTheFlagsAndTheAccount.
    EXPECT_EQ(settings.rows()[3].toMap().value("value").toBool(), true);
    // A restart opens dark even before the stored id is read.
    EXPECT_TRUE(ThemeSwitcher::savedModeIsDark());
    // A fresh ThemeSwitcher built from the saved mode is what a restart would open with. It must
    // give id 6 without reading a stored theme id.
    EXPECT_EQ(ThemeSwitcher(ThemeSwitcher::defaultIdFor(ThemeSwitcher::savedModeIsDark())).currentId(), 6);
    settings.toggle("darkMode", false);
    EXPECT_EQ(themes->currentId(), 0);
    EXPECT_FALSE(ThemeSwitcher::savedModeIsDark());
    EXPECT_EQ(ThemeSwitcher(ThemeSwitcher::defaultIdFor(ThemeSwitcher::savedModeIsDark())).currentId(), 0);
}

TEST_F(SettingsTest, SwitchesWriteTheAccountAndShowWhatIsStored)
{
    SettingsScreenState settings(app.get());
    // Each case toggles one switch and then checks the stored account value and the row's shown
    // value. The hour format is stored as the pattern "HH:mm" when on and "h:mm a" when off.
    const struct {
        const char *id;
        bool on;
        const char *key;
        Value stored;
    } cases[] = {{"keepAwake", false, "keepAwakeDuringRoutine", false},
                 {"keepAwake", true, "keepAwakeDuringRoutine", true},
                 {"hourFormat", true, "hourFormat", "HH:mm"},
                 {"hourFormat", false, "hourFormat", "h:mm a"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.id) + (c.on ? " on" : " off"));
        settings.toggle(c.id, c.on);
        deliver();
        EXPECT_EQ(account().value(c.key), c.stored);
        for (const QVariant &r : settings.rows()) {
            if (r.toMap().value("id") == c.id) {
                EXPECT_EQ(r.toMap().value("value").toBool(), c.on);
            }
        }
    }
    // The last case turned the hour format off, so the shared format is still "jm". set24HourTime
    // then switches it to "Hm", which formats 19:05 as "19:05".
    EXPECT_EQ(Singleton::instance().hourFormat.pattern(), "jm");
    settings.set24HourTime(true);
    EXPECT_EQ(Singleton::instance().hourFormat.pattern(), "Hm");
    EXPECT_EQ(Singleton::instance().hourFormat.format(19, 5), "19:05");
}

TEST_F(SettingsTest, BackgroundRemindersSwitchKeepsThePreferenceAndTheLoginEntry)
{
    // The login entry is written under the test's own data folder.
    const AutostartEntry entry(QDir(dataDir()).filePath(QStringLiteral("config/autostart")),
                               QStringLiteral("dayloom.desktop"), QStringLiteral("/usr/bin/dayloom"),
                               {QStringLiteral("--background")});
    BackgroundReminders reminders(entry);
    BackgroundReminders::setCurrent(&reminders);
    SettingsScreenState settings(app.get());
    const auto shown = [&] {
        for (const QVariant &r : settings.rows()) {
            if (r.toMap().value("id") == "backgroundReminders")
                return r.toMap().value("label").toString() + (r.toMap().value("value").toBool() ? " on" : " off");
        }
        return QString();
    };
    EXPECT_EQ(shown(), "Reminders when Dayloom is closed on") << "on by default";
    int redraws = 0;
    QObject::connect(&settings, &SettingsScreenState::changed, [&] { ++redraws; });
    for (const bool on : {false, true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        settings.toggle("backgroundReminders", on);
        EXPECT_EQ(shown(), QStringLiteral("Reminders when Dayloom is closed") + (on ? " on" : " off"));
        // The read falls back to true, so the loop starts with false to prove that a value is
        // really written.
        EXPECT_EQ(Preferences::value(BackgroundReminders::kPreferenceKey, true).toBool(), on);
        EXPECT_EQ(entry.isInstalled(), on);
    }
    // Three toggles produce exactly three changed signals.
    EXPECT_EQ(redraws, 3);
    BackgroundReminders::setCurrent(nullptr);
}

TEST_F(SettingsTest, RowsFollowTheUserTheFlagsAndTheAccount)
{
    SettingsScreenState settings(app.get());
    EXPECT_EQ(settings.accountId(), auth().currentUser()->uid);
    EXPECT_TRUE(settings.isAnonymous());
    EXPECT_FALSE(settings.hasEmailAccount()); // no e-mail lines, no "Log out"
    // An anonymous user with no community e-mail sees the "community" row and no "streak" row.
    EXPECT_EQ(rowIds(settings), QStringList({"review", "instagram", "theme", "darkMode", "keepAwake", "hourFormat",
                                             "backgroundReminders", "community", "contact", "lesson", "exportData",
                                             "importData", "restoreBackup"}));
    // Two changes are made at once: the streak flag adds "streak" after "hourFormat", and a stored
    // community e-mail removes "community".
    Singleton::instance().streakFeature = true;
    run(Database::writeUserData({{"communityEmail", Value("me@example.org")}}));
    deliver();
    EXPECT_EQ(rowIds(settings), QStringList({"review", "instagram", "theme", "darkMode", "keepAwake", "hourFormat",
                                             "streak", "backgroundReminders", "contact", "lesson", "exportData",
                                             "importData", "restoreBackup"}));

    auth().linkWithEmail("me@example.org", "a-long-password");
    deliver();
    EXPECT_FALSE(settings.isAnonymous());
    EXPECT_TRUE(settings.hasEmailAccount());
    EXPECT_EQ(settings.email(), "me@example.org");

    run(Auth::signOut());
    deliver();
    // After sign-out the id row shows the fallback text, and isAnonymous is false because there is
    // no user.
    EXPECT_EQ(settings.accountId(), "Can't fetch ID, please restart the app");
    EXPECT_FALSE(settings.isAnonymous());
}

TEST_F(SettingsTest, LinksMailAndTheirFailures)
{
    Settings::set("instagramUrl", "https://example.org/@dayloom");
    Settings::set("supportEmail", "help+app@example.org");
    // With a file URL as the review address, the link is refused before it reaches the opener. The
    // opened count stays at 2 and an error is logged, but tappedOnWriteReview is still written to
    // the account.
    Settings::set("storeReviewUrl", "file:///etc/passwd");
    SettingsScreenState settings(app.get());
    settings.activate("instagram");
    settings.activate("contact");
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl("https://example.org/@dayloom"));
    EXPECT_EQ(opened[1].scheme(), "mailto");
    EXPECT_EQ(opened[1].path(), "help+app@example.org");
    // The subject is percent-encoded and the body is empty.
    EXPECT_EQ(opened[1].query(QUrl::FullyEncoded), "subject=Dayloom%20suggestion&body=");

    Log::Capture log;
    settings.activate("review"); // not an address the browser may open
    deliver();
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(log.containsPrefix("error while trying to launch url"));
    EXPECT_EQ(account().value("tappedOnWriteReview"), Value(true));

    openerWorks = false;
    log.clear();
    settings.openPrivacyPolicy();
    // With openerWorks false, the privacy link still reaches the opener (count 3), but its false
    // result logs the same error.
    EXPECT_EQ(opened.size(), 3);
    EXPECT_TRUE(log.containsPrefix("error while trying to launch url"));

    // The partner tile opens the study link only when there is one.
    settings.openPartner();
    // With no study link set, nothing is opened.
    EXPECT_EQ(opened.size(), 3);
    Singleton::instance().studyLink = QStringLiteral("https://example.org/study");
    settings.openPartner();
    EXPECT_EQ(opened.last(), QUrl("https://example.org/study"));
}

TEST_F(SettingsTest, TheDataRowsOpenTheirScreens)
{
    SettingsScreenState settings(app.get());
    const struct {
        const char *row;
        const char *route;
    } cases[] = {{"exportData", "Export Data"}, {"importData", "Import Data"}, {"restoreBackup", "Restore Backup"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        settings.activate(c.row);
        EXPECT_EQ(nav->routeNames(), QStringList({"Home", "Settings", c.route}));
        nav->pop();
        // The pop is animated, so each case waits for the stack to return to Home, Settings before
        // the next one starts.
        EXPECT_TRUE(QTest::qWaitFor([&] { return nav->routeNames() == QStringList({"Home", "Settings"}); }, 3000));
    }
}

TEST_F(SettingsTest, LogOutAfterConfirmingLeavesForTheStartScreen)
{
    const QString uid = auth().currentUser()->uid;
    SettingsScreenState settings(app.get());
    settings.askLogOut();
    // Asking only pushes the "Confirm" sheet; nothing is logged out yet.
    ASSERT_EQ(nav->routeNames(), QStringList({"Home", "Settings", "Confirm"}));
    confirmSheet("Log out");
    EXPECT_TRUE(QTest::qWaitFor([&] { return nav->routeNames() == QStringList({"Start"}); }, 3000));
    EXPECT_FALSE(auth().currentUser()); // an anonymous user cannot come back, so it is gone
}

TEST_F(SettingsTest, DeletingAllDataNeedsTheConfirmation)
{
    const QString uid = auth().currentUser()->uid;
    SettingsScreenState settings(app.get());
    settings.askDeleteData();
    ASSERT_EQ(nav->routeNames(), QStringList({"Home", "Settings", "Confirm"}));
    // Leaving the sheet deletes nothing.
    nav->dismissSheet();
    // Gives the sheet time to leave before the stack and the document are checked.
    QTest::qWait(400);
    EXPECT_EQ(nav->routeNames(), QStringList({"Home", "Settings"}));
    EXPECT_TRUE(doc("users/" + uid).exists());

    settings.askDeleteData();
    confirmSheet("Delete data & restart intro");
    EXPECT_TRUE(QTest::qWaitFor([&] { return nav->routeNames() == QStringList({"Start"}); }, 3000));
    EXPECT_FALSE(auth().currentUser());
    EXPECT_FALSE(doc("users/" + uid).exists());
}

TEST_F(SettingsTest, TheScreenShowsTheAccountAndOpensTheFaq)
{
    nav->pop();
    nav->push("Settings", "SettingsScreen", {}, Transition::None);
    // The fixture is 390 by 2400.
    ui = std::make_unique<test::QmlFixture>(390, 2400); // tall enough to show the whole page
    ui->loadInline("RouteStack {}");
    ui->settle(300);
    EXPECT_EQ(ui->text("accountId"), auth().currentUser()->uid);
    ASSERT_NE(ui->find("cloudLoginTile"), nullptr);
    EXPECT_TRUE(ui->find("cloudLoginTile")->isVisible());
    // An anonymous user sees the cloud login tile and not "Log out".
    EXPECT_FALSE(ui->find("logOut")->isVisible());
    EXPECT_TRUE(ui->find("deleteData")->isVisible());
    EXPECT_FALSE(ui->find("faqAnswer3")->isVisible());
    ui->tap("faqQuestion3");
    ui->settle(200);
    EXPECT_TRUE(ui->find("faqAnswer3")->isVisible());
    EXPECT_EQ(ui->text("faqAnswer3"),
              "Please tap the link again and make sure Dayloom is open in the background. If that doesn't work, "
              "please reach out to me at " + Settings::value("supportEmail") + ".");
    ui->tap("licenses");
    ui->settle(400);
    EXPECT_EQ(nav->routeNames(), QStringList({"Home", "Settings", "Licenses"}));
}

TEST(Licenses, EveryShippedLicenceIsReadable)
{
    LicensesScreenState licenses;
    const QVariantList all = licenses.licenses();
    // Each entry must give exactly one licence. The marks below are then matched
    // case-insensitively inside the named texts.
    ASSERT_EQ(all.size(), qsizetype(LicensesScreenState::entries().size()));
    const std::pair<const char *, const char *> marks[] = {
        {"Nunito (font)", "SIL OPEN FONT LICENSE"}, {"PT Mono (font)", "ParaType"},
        {"Qt", "GNU LESSER GENERAL PUBLIC LICENSE"}, {"QCoro", "Permission is hereby granted"},
        {"SQLite", "public domain"},               {"libsodium", "ISC License"},
        {"JSON for Modern C++", "Niels Lohmann"}};
    for (const auto &[name, mark] : marks) {
        SCOPED_TRACE(name);
        auto it = std::find_if(all.begin(), all.end(), [&](const QVariant &v) { return v.toMap().value("name") == name; });
        ASSERT_NE(it, all.end());
        EXPECT_TRUE(it->toMap().value("text").toString().contains(QString::fromLatin1(mark), Qt::CaseInsensitive));
    }
}

} // namespace
