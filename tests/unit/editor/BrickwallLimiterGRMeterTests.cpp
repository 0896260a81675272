/*
 * Feeds a gain reduction meter scripted readings, calls its timer callback by hand and checks the
 * text it shows, the repaints it asks for and the pixels it draws. The meter pulls its values
 * through source functions when the poll timer ticks, so a test sets up the source first, then
 * ticks, then looks. No test here runs the message loop, so the number of ticks is exact.
 */
#include "editor/BrickwallLimiterGRMeter.h"
#include "unit/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace EditorTestSupport;

// The source answers one value per tick, the last one from then on.
struct TickedSource
{
    // Must hold at least one value: on an empty vector size() - 1 wraps round to a huge index.
    std::vector<float> values;
    size_t tick { 0 };

    MeterValueSource source()
    {
        // The lambda keeps a pointer to this struct, so the struct must stay where it is and
        // outlive the meter that calls it.
        return [this]
        { return values[std::min (tick, values.size() - 1)]; };
    }
};

struct GainReductionCase
{
    std::vector<float> values;
    const char* shown;
    int repaints;
    const char* why;
};

class GainReductionReadOut : public testing::TestWithParam<GainReductionCase>
{
};

TEST_P (GainReductionReadOut, ShowsTheLatestValueWithOneDecimal)
{
    const auto& c = GetParam();
    TickedSource values { c.values };
    Meters::BrickwallLimiterGRMeter meter { values.source(), values.source() };
    meter.setSize (104, 34);
    // Installed after setSize, so the repaint that the resize asks for is not counted.
    auto& repaints = countRepaints (meter);

    // Two ticks more than there are values show that a steady reading asks for no further repaint.
    // With { 3, 0 } the meter reads 3, 0, 0, 0 and the text changes twice.
    for (values.tick = 0; values.tick < c.values.size() + 2; ++values.tick)
        meter.timerCallback (Meters::BrickwallLimiterGRMeter::pollTimer);

    EXPECT_EQ (meter.getShownText(), juce::String (c.shown)) << c.why;
    EXPECT_EQ (repaints.requests, c.repaints) << c.why;
}

INSTANTIATE_TEST_SUITE_P (Values, GainReductionReadOut,
                          testing::Values (GainReductionCase { { 0.0f }, "0.0", 0, "no reduction from the start: never repainted" },
                                           GainReductionCase { { 6.27f }, "6.3", 1, "a held reduction repaints once, when it arrives" },
                                           GainReductionCase { { 20.0f }, "20.0", 1, "the 12 dB limit is the frame's, not the number's" },
                                           GainReductionCase { { 3.0f, 0.0f }, "0.0", 2, "a fall to 0 repaints once more, then stops" },
                                           GainReductionCase { { 3.0f, 3.04f, 2.96f }, "3.0", 1, "readings that print the same number draw nothing new" }));

TEST (GainReductionMeter, TicksOfOtherTimersDoNothing)
{
    auto calls = 0;
    Meters::BrickwallLimiterGRMeter meter { [&calls]
                                            { return static_cast<float> (++calls); },
                                            []
                                            { return 0.0f; } };
    meter.timerCallback (1);
    // The source counts its own calls, so 0 shows that the meter did not even ask for a value.
    EXPECT_EQ (calls, 0);
}

TEST (GainReductionMeter, DrawsTheNumberInLimeGreenShiftedRightOfTheMiddle)
{
    Meters::BrickwallLimiterGRMeter meter { []
                                            { return 8.8f; },
                                            []
                                            { return 0.0f; } };
    meter.setSize (104, 34);
    meter.timerCallback (Meters::BrickwallLimiterGRMeter::pollTimer);

    const auto image = paint (meter);
    savePicture (image, "gain-reduction-meter");

    auto greenPixels = 0;
    auto sumX = 0.0;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);

            // Lime green is (50, 205, 50), which passes all three limits; white or grey fails on
            // red and blue.
            if (pixel.getGreen() > 150 && pixel.getRed() < 120 && pixel.getBlue() < 120)
            {
                ++greenPixels;
                sumX += x;
            }
        }
    }

    // ASSERT rather than EXPECT, because the division below needs at least one pixel.
    ASSERT_GT (greenPixels, 30);
    // Centred in a box from 5.2 to 109.2, the number's middle is at 57.2.
    EXPECT_NEAR (sumX / greenPixels, 57.2, 3.0);
}
} // namespace
