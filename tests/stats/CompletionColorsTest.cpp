/*
 * Checks how a completed/scheduled pair picks a fill intensity and a text intensity from 0 to 4.
 * It also checks how the five fill colours and five text colours are built.
 */
#include "stats/CompletionColors.h"

#include <gtest/gtest.h>

namespace dayloom {
namespace {

TEST(CompletionColorsTest, RatioPicksTheFillAndTextIntensity)
{
    // The rows trace the bands. A ratio of 0 gives 0. Up to 0.25 gives fill 1. A ratio of 0.333 or
    // 0.5 gives fill 2. A ratio of 0.667 or 0.8 gives 3. A ratio of 0.9 or more gives 4. Something
    // done with nothing scheduled also gives 4. The text index is lower than the fill index at
    // 0.333, 0.667, 0.8 and 0.9.
    const struct {
        int completed, scheduled;
        int fill, text;
    } cases[] {
        {0, 0, 0, 0},  // no ratio at all
        {0, 3, 0, 0},
        {3, 0, 4, 4},  // nothing scheduled but something done
        {1, 20, 1, 1}, // 0.05: done at all
        {1, 10, 1, 1},
        {1, 4, 1, 1},
        {1, 3, 2, 1},  // 0.333
        {1, 2, 2, 2},
        {2, 3, 3, 2},  // 0.667
        {4, 5, 3, 3},
        {9, 10, 4, 3},
        {3, 3, 4, 4},
        {5, 3, 4, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.completed << " of " << c.scheduled);
        EXPECT_EQ(Utils::completionsToColorIndex(c.completed, c.scheduled), c.fill);
        EXPECT_EQ(Utils::completionsToTextColorIndex(c.completed, c.scheduled), c.text);
        // The text colour is the entry of textColorIntensities at the text index.
        EXPECT_EQ(Utils::completionsToTextColor(c.completed, c.scheduled), Utils::textColorIntensities().at(c.text));
    }
}

TEST(CompletionColorsTest, IntensitiesComeFromThePrimaryAndTheTertiaryColour)
{
    const QColor primary("#2E76FF"), secondary("#72B3FF"), tertiary("#0732C1");
    const auto colors = Utils::completionIntensityColors(primary, secondary, tertiary);
    ASSERT_EQ(colors.size(), 5);
    // The first four colours are the primary colour with alphas 0.1, 0.5, 0.8 and 1.0. The fifth
    // is the tertiary colour, or the secondary colour when the tertiary one is invalid.
    const float alphas[] = {0.1f, 0.5f, 0.8f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(colors[i].rgb(), primary.rgb()) << i;
        EXPECT_NEAR(colors[i].alphaF(), alphas[i], 0.01) << i;
    }
    EXPECT_EQ(colors[4], tertiary);
    EXPECT_EQ(Utils::completionIntensityColors(primary, secondary, QColor())[4], secondary);
    // 2 of 3 is a ratio of 0.667, which gives index 3, as in the table above.
    EXPECT_EQ(Utils::completionsToColor(colors, 2, 3), colors[3]);

    // Text index 0 is black, index 2 has alpha 0.6, and index 3 is white at alpha 0.5.
    const auto &text = Utils::textColorIntensities();
    ASSERT_EQ(text.size(), 5);
    EXPECT_EQ(text[0].rgb(), QColor(Qt::black).rgb());
    EXPECT_NEAR(text[2].alphaF(), 0.6, 0.01);
    EXPECT_EQ(text[3].rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(text[3].alphaF(), 0.5, 0.01);
}

} // namespace
} // namespace dayloom
