/*
 * Checks the window's size rules as plain calculations, without opening an editor. Tables of cases
 * cover the largest size allowed for a display area and the size restored from stored values, with
 * the base of 514 x 552 as the fallback in both.
 */
#include "editor/WindowSize.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
TEST (WindowSize, AspectRatioIsTheBaseSizesInSinglePrecision)
{
    // 514 / 552 rounded to float and widened again; a division in double would give 0.93115942 and
    // fail.
    EXPECT_DOUBLE_EQ (WindowSize::aspectRatio, 0.9311594367027283);
}

TEST (WindowSize, MaximumIsNinetyPercentOfTheDisplaysButNeverBelowTheBase)
{
    struct Case
    {
        juce::Rectangle<int> userAreas;
        juce::Point<int> maximum;
    };

    // 90 percent of 1920 x 1040 is 1728 x 936. A width of 571 gives 513.9, so the base width 514
    // takes over while the height stays 936.
    for (const auto& [userAreas, maximum] : {
             Case { { 0, 0, 1920, 1040 }, { 1728, 936 } },
             Case { { 0, 0, 571, 1040 }, { 514, 936 } },
             Case { { -1920, 0, 3840, 1080 }, { 3456, 972 } },
             Case { { 0, 0, 0, 0 }, { 514, 552 } },
         })
        EXPECT_EQ (WindowSize::maximumFor (userAreas), maximum) << userAreas.toString();
}

TEST (WindowSize, StoredSizesOpenAsStoredOrAtTheBase)
{
    const juce::Point<int> maximum { 1728, 936 };
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto infinity = std::numeric_limits<double>::infinity();

    struct Case
    {
        juce::var width, height;
        juce::Point<int> size;
    };

    // Fractions are cut off, not rounded: 700.9 opens as 700. One unusable side resets both, but
    // an oversized side is limited alone, so infinity x 800 becomes 1728 x 800.
    for (const auto& [width, height, size] : {
             Case { 700, 752, { 700, 752 } },
             Case { 700.9, 752.2, { 700, 752 } },
             Case { "700", "752", { 700, 752 } }, // what a state block gives back
             Case { 700, 552, { 700, 552 } }, // another aspect opens as stored
             Case { 0, 0, { 514, 552 } },
             Case { -700, 752, { 514, 552 } },
             Case { 700, -1, { 514, 552 } },
             Case { "Invalid Tree!!", "Invalid Tree!!", { 514, 552 } }, // missing keys
             Case { "wide", "tall", { 514, 552 } },
             Case { nan, 752, { 514, 552 } },
             Case { 1.0e30, 1.0e30, { 1728, 936 } },
             Case { infinity, 800, { 1728, 800 } },
         })
        EXPECT_EQ (WindowSize::restored (width, height, maximum), size) << width.toString() << " x " << height.toString();
}
} // namespace
