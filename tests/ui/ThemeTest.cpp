/*
 * Tests the theme table and ThemeSwitcher: the 14 themes and some of their colours and fonts, the
 * illustration folder per id, the starting id from the default and from the stored preference,
 * colour picks across dark mode, and colour blending. ThemePickerTest installs a switcher that
 * starts at theme 0 as the current one. It then drives ThemePicker and DecideThemeWidget scenes by
 * tapping colours. Stored choices start empty in each test, as the first check of the saved-mode
 * test shows.
 */
#include "core/Preferences.h"
#include "ui/Theme.h"
#include "ui/ThemeSwitcher.h"
#include "support/QmlFixture.h"
#include "support/TestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace dayloom;

namespace {

class ThemeTest : public test::AppTest {};

TEST_F(ThemeTest, CollectionMatchesTheTable)
{
    const QList<Theme> all = AppThemes::collection();
    // Ids run from 0 to 13. Ids 6 to 11 and 13 are dark, and id 12 is light.
    ASSERT_EQ(all.size(), 14);
    for (int id = 0; id < 14; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(all[id].id, id);
        EXPECT_EQ(all[id].dark, (id >= 6 && id <= 11) || id == 13);
    }
    // Theme 0's secondary colour carries alpha qRound(0.4 × 255) = 102.
    EXPECT_EQ(all[0].secondary, QColor::fromRgba(qRgba(0x72, 0xB3, 0xFF, qRound(0.4 * 255))));
    EXPECT_EQ(all[8].primary, QColor("#1FBAA5"));
    EXPECT_EQ(all[11].tertiary, QColor("#573D7F"));
    EXPECT_EQ(all[12].primary, QColor("#FF9B00"));
    EXPECT_EQ(all[6].surface, QColor("#2D2D2D"));
    EXPECT_EQ(all[6].background, QColor("#323232"));
    EXPECT_EQ(all[0].background, QColor("#F7F7F7"));
    EXPECT_EQ(all[0].headlineLarge.size, 42);
    EXPECT_EQ(all[0].headlineLarge.weight, 900);
    EXPECT_EQ(all[0].labelMedium.family, "PT Mono");
    EXPECT_EQ(all[6].bodyLarge.color, QColor("#E8E8E8"));
    // Unknown ids fall back to the light base theme.
    EXPECT_EQ(AppThemes::themeFor(99).primary, QColor("#2E76FF"));
    // A negative id also falls back to a light theme.
    EXPECT_FALSE(AppThemes::themeFor(-1).dark);
}

TEST_F(ThemeTest, IllustrationFolders)
{
    // Ids outside 0 to 13, such as 42 and −3, fall back to "blue/", and so do ids 12 and 13.
    const std::pair<int, const char *> cases[] = {{0, "blue/"},   {6, "blue/"},      {3, "pink/"},
                                                  {9, "pink/"},   {8, "turquoise/"}, {12, "blue/"},
                                                  {13, "blue/"},  {42, "blue/"},     {-3, "blue/"}};
    for (const auto &[id, folder] : cases)
        EXPECT_EQ(AppThemes::getThemePath(id), folder) << id;
}

TEST_F(ThemeTest, SwitcherStartsFromDefaultThenStoredId)
{
    // defaultIdFor gives 0 for light and 6 for dark.
    EXPECT_EQ(ThemeSwitcher(ThemeSwitcher::defaultIdFor(false)).currentId(), 0);
    EXPECT_EQ(ThemeSwitcher(ThemeSwitcher::defaultIdFor(true)).currentId(), 6);
    // A stored value that cannot be read is passed over, so the constructor's argument 6 is used.
    Preferences::setValue(ThemeSwitcher::kPreferenceKey, "garbage");
    EXPECT_EQ(ThemeSwitcher(6).currentId(), 6);
    // A readable stored id wins over the argument.
    Preferences::setValue(ThemeSwitcher::kPreferenceKey, 4);
    EXPECT_EQ(ThemeSwitcher(6).currentId(), 4);
}

TEST_F(ThemeTest, PickingKeepsBrightnessAndDarkModeShiftsBySix)
{
    ThemeSwitcher s(0);
    s.setTheme(7);
    // While dark, pickColour adds 6 to the light index: 3 + 6 = 9.
    EXPECT_EQ(s.pickColour(3), 9); // Pink while dark
    s.setDarkMode(false);
    EXPECT_EQ(s.currentId(), 3);
    s.setDarkMode(true);
    EXPECT_EQ(s.currentId(), 9);
    // markedColour gives the light index of the current colour, 9 − 6 = 3.
    EXPECT_EQ(s.markedColour(), 3);
    // The choice survives a restart.
    EXPECT_EQ(ThemeSwitcher(0).currentId(), 9);
}

TEST_F(ThemeTest, TheSavedModeFollowsEveryChoiceAcrossRestarts)
{
    EXPECT_FALSE(ThemeSwitcher::savedModeIsDark()); // nothing chosen yet
    {
        ThemeSwitcher s(0);
        // Switching dark mode on also stores the mode that savedModeIsDark reads.
        s.setDarkMode(true);
    }
    EXPECT_TRUE(ThemeSwitcher::savedModeIsDark());
    // A restart whose stored id cannot be read still opens dark.
    Preferences::setValue(ThemeSwitcher::kPreferenceKey, "unreadable");
    {
        // The saved mode is dark and the stored id is unreadable, so the switcher starts at
        // defaultIdFor(true) = 6.
        ThemeSwitcher s(ThemeSwitcher::defaultIdFor(ThemeSwitcher::savedModeIsDark()));
        EXPECT_EQ(s.currentId(), 6);
        // While dark, pickColour(1) gives 1 + 6 = 7.
        s.pickColour(1);
        EXPECT_EQ(s.currentId(), 7);
        s.setDarkMode(false);
    }
    EXPECT_FALSE(ThemeSwitcher::savedModeIsDark());
    // The light default is 0, but the stored id 1 written by setDarkMode(false) wins.
    EXPECT_EQ(ThemeSwitcher(ThemeSwitcher::defaultIdFor(ThemeSwitcher::savedModeIsDark())).currentId(), 1);
}

TEST_F(ThemeTest, ColoursBlendOverTwoHundredMilliseconds)
{
    ThemeSwitcher s(0);
    s.setTheme(6);
    EXPECT_EQ(s.currentId(), 6);
    // The id changes at once, while the colours are still blending.
    EXPECT_NE(s.theme().surface, QColor("#2D2D2D")); // not there yet
    // After kAnimationMs plus a margin, the blended theme equals the table entry.
    QTest::qWait(ThemeSwitcher::kAnimationMs + 60);
    EXPECT_EQ(s.theme(), AppThemes::themeFor(6));
}

class ThemePickerTest : public test::AppTest {
protected:
    void SetUp() override
    {
        test::AppTest::SetUp();
        switcher = std::make_unique<ThemeSwitcher>(0);
        ThemeSwitcher::setCurrent(switcher.get());
    }
    void TearDown() override
    {
        ThemeSwitcher::setCurrent(nullptr);
        test::AppTest::TearDown();
    }
    std::unique_ptr<ThemeSwitcher> switcher;
};

TEST_F(ThemePickerTest, BlueIsMarkedForLightAndDarkIds)
{
    // The blue mark shows for both 0 and 6, so the mark follows the colour and not the brightness.
    // A fresh picker is loaded for each id.
    for (int id : {0, 6}) {
        switcher->setTheme(id);
        test::QmlFixture ui;
        ui.load("ThemePicker");
        ASSERT_TRUE(ui.find("colourBlue"));
        EXPECT_TRUE(ui.find("colourBlue")->findChild<QQuickItem *>("selectedMark")->isVisible()) << id;
        EXPECT_FALSE(ui.find("colourPink")->findChild<QQuickItem *>("selectedMark")->isVisible()) << id;
    }
}

TEST_F(ThemePickerTest, TappingAColourReportsItsNameThenSwitches)
{
    // The test starts dark, so tapping Pink (3) gives 9 and tapping Turquoise (2) gives 8.
    switcher->setTheme(6);
    test::QmlFixture ui;
    ui.loadInline(R"(
        DecideThemeWidget {
            property string handed: ""
            onDone: name => handed = name
        })");
    EXPECT_EQ(ui.text("heading"), "Choose your color");
    ui.tap("colourPink");
    EXPECT_EQ(switcher->currentId(), 9);
    // The check moves to the colour tapped.
    EXPECT_TRUE(ui.find("colourPink")->findChild<QQuickItem *>("selectedMark")->isVisible());
    EXPECT_FALSE(ui.find("colourBlue")->findChild<QQuickItem *>("selectedMark")->isVisible());
    EXPECT_EQ(ui.root()->property("chosen").toString(), "Pink");
    // The chosen name is handed out through done only when the button is tapped.
    ui.tap("chooseColorButton");
    EXPECT_EQ(ui.root()->property("handed").toString(), "Pink");
    ui.tap("colourTurquoise");
    EXPECT_EQ(switcher->currentId(), 8);
}

} // namespace
