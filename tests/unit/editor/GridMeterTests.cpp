/*
 * Checks how the strip meter turns decibels into frames, how its shown level falls, and when it
 * asks to be repainted. The meter pulls its level and peak from two functions, so a test changes
 * the value behind them and calls the timer callback by hand. Rises show at once, falls are spread
 * over ticks, and painting leaves the shown level alone. Expected pictures are composed from the
 * same embedded strips, and repaint requests are counted through the shared test support.
 */
#include "editor/GridMeter.h"
#include "unit/editor/EditorTestSupport.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

namespace
{
using namespace EditorTestSupport;

// One frame of either strip, cut as the meter cuts it: 80 level frames and 40
// peak frames, each 46 x 370.
juce::Image levelFrame (int index) { return frameOf (juce::ImageCache::getFromMemory (BinaryData::MTR_level_strip_png, BinaryData::MTR_level_strip_pngSize), 80, index); }
juce::Image peakFrame (int index) { return frameOf (juce::ImageCache::getFromMemory (BinaryData::MTR_peak_strip_png, BinaryData::MTR_peak_strip_pngSize), 40, index); }

// The two frames drawn on top of each other at their own size, as a meter of
// that size draws them.
juce::Image expectedMeter (int level, int peak)
{
    // The image starts fully transparent, and the level frame must go in first because the peak
    // frame is blended over it.
    juce::Image image { juce::Image::ARGB, 46, 370, true };
    juce::Graphics g { image };
    g.drawImage (levelFrame (level), { 0.0f, 0.0f, 46.0f, 370.0f }, juce::RectanglePlacement::stretchToFit);
    g.drawImage (peakFrame (peak), { 0.0f, 0.0f, 46.0f, 370.0f }, juce::RectanglePlacement::stretchToFit);
    return image;
}

// Levels are in decibels, the frames are indices into the two strips, and the last field is
// printed when a case fails.
struct MeterFrameCase
{
    float level;
    float peak;
    int levelFrame;
    int peakFrame;
    const char* why;
};

class GridMeterFrames : public testing::TestWithParam<MeterFrameCase>
{
};

TEST_P (GridMeterFrames, PaintsTheFramesOfItsSources)
{
    const auto& c = GetParam();
    Gui::GridMeter meter { [&c]
                           { return c.level; },
                           [&c]
                           { return c.peak; } };
    meter.setSize (46, 370);

    EXPECT_EQ (countDifferentPixels (paint (meter), expectedMeter (c.levelFrame, c.peakFrame)), 0) << c.why;
}

// A level is held between -60 and +3 dB, a span of 63 dB, and scaled to the last frame index, 79
// or 39. For the last case, 30 / 63 * 79 = 37.6 gives level frame 38 and 54 / 63 * 39 = 33.4 gives
// peak frame 33.
INSTANTIATE_TEST_SUITE_P (Levels, GridMeterFrames,
                          testing::Values (MeterFrameCase { -100.0f, -100.0f, 0, 0, "silence is held at the -60 dB floor: all dark" },
                                           MeterFrameCase { 0.0f, 0.0f, 75, 37, "0 dB: 60 / 63 of the way up (75.24 and 37.14)" },
                                           MeterFrameCase { 3.0f, 3.0f, 79, 39, "+3 dB lights everything" },
                                           MeterFrameCase { 12.0f, 12.0f, 79, 39, "louder than +3 dB is held at the top" },
                                           MeterFrameCase { -30.0f, -6.0f, 38, 33, "the peak follows its own source" }));

// Pixels that show a lit LED: bright and not see-through.
int countLitPixels (const juce::Image& frame)
{
    auto lit = 0;

    for (int y = 0; y < frame.getHeight(); ++y)
        for (int x = 0; x < frame.getWidth(); ++x)
            if (const auto pixel = frame.getPixelAt (x, y); pixel.getAlpha() > 64 && pixel.getBrightness() > 0.4f)
                ++lit;

    return lit;
}

struct QuietFrameCase
{
    const char* strip;
    juce::Image frame;
    bool lit;
};

TEST (GridMeterStrips, TheFloorFrameOfEveryStripIsDark)
{
    // The two cases with frame 1 show that the pixel count does find a lit LED, without which the
    // dark results would prove little.
    for (const auto& c : { QuietFrameCase { "level, frame 0", levelFrame (0), false }, QuietFrameCase { "peak, frame 0", peakFrame (0), false },
                           QuietFrameCase { "level, frame 1", levelFrame (1), true }, QuietFrameCase { "peak, frame 1", peakFrame (1), true } })
        EXPECT_EQ (countLitPixels (c.frame) > 0, c.lit) << c.strip;
}

// 31.5 / 63 is exactly one half in floating point, so the half is not blurred by rounding errors;
// truncation would give 39.
TEST (GridMeterFrameIndex, RoundsHalvesAwayFromZero)
{
    // (d + 60) / 63 * 79 is 39.5 exactly at d = -28.5.
    EXPECT_EQ (Gui::GridMeter::levelFrameFor (-28.5f), 40);
    EXPECT_EQ (Gui::GridMeter::levelFrameFor (-60.0f), 0);
    EXPECT_EQ (Gui::GridMeter::peakFrameFor (-60.0f), 0);
}

class GridMeterFall : public testing::Test
{
protected:
    // Declared ahead of the meter, so it already has a value whenever the meter asks its source.
    // The peak source stays at silence, which leaves the level column as the only thing that can
    // move.
    float level { -100.0f };
    Gui::GridMeter meter { [this]
                           { return level; },
                           []
                           { return -100.0f; } };

    void tick() { meter.timerCallback (Gui::GridMeter::fallTimer); }
};

TEST_F (GridMeterFall, FallsThreeStepsPerTickOverTheRampAndNonePerRepaint)
{
    // The 60 dB from 0 dB to the floor take 220 steps of about 0.273 dB, so a tick of three steps
    // falls about 0.818 dB.
    constexpr float step = 60.0f / 220.0f;

    level = 0.0f;
    tick();
    ASSERT_FLOAT_EQ (meter.getDisplayedLevel(), 0.0f);

    level = -100.0f;
    tick();
    EXPECT_NEAR (meter.getDisplayedLevel(), -3.0f * step, 1.0e-4f);

    juce::Image canvas { juce::Image::ARGB, 46, 370, true };
    juce::Graphics g { canvas };
    meter.paint (g);
    EXPECT_NEAR (meter.getDisplayedLevel(), -3.0f * step, 1.0e-4f) << "painting draws, it does not move the meter";

    // The rest of the 220 steps.
    for (int i = 1; i < 74; ++i)
        tick();

    // 74 ticks make 222 steps, two more than the ramp has, so the last tick is cut short at the
    // floor, although the source reads -100 dB.
    EXPECT_FLOAT_EQ (meter.getDisplayedLevel(), -60.0f);
}

TEST_F (GridMeterFall, ALouderLevelJumpsUpAtOnce)
{
    level = -100.0f;
    tick();
    level = -12.0f;
    tick();
    EXPECT_FLOAT_EQ (meter.getDisplayedLevel(), -12.0f);

    // A fall towards a lower level stops there.
    level = -12.5f;
    tick();
    // A full tick of fall would have reached about -12.82 dB, past the source.
    EXPECT_FLOAT_EQ (meter.getDisplayedLevel(), -12.5f);
}

TEST_F (GridMeterFall, ALevelThatWaversByLessThanAStepHoldsItsFrame)
{
    auto& repaints = countRepaints (meter);
    level = -9.03f;
    tick();
    // Drops the repaint of the first rise, so that only the wavering is counted.
    repaints.clear();

    for (int i = 0; i < 20; ++i)
    {
        // Both values round to level frame 64 (63.88 and 63.91), so no move between them changes
        // the picture.
        level = i % 2 == 0 ? -9.06f : -9.03f;
        tick();
    }

    EXPECT_EQ (repaints.requests, 0);
    EXPECT_GE (meter.getDisplayedLevel(), -9.06f);
}

TEST_F (GridMeterFall, RepaintsItselfOnlyWhenAFrameChanges)
{
    auto& repaints = countRepaints (meter);
    level = 0.0f;
    tick();
    EXPECT_EQ (repaints.requests, 1) << "the first reading lifts the column from the floor";

    tick();
    EXPECT_EQ (repaints.requests, 1) << "a held level draws the same frame";

    level = -100.0f;
    tick();
    // One tick of fall is already enough to change the picture: 0 dB draws frame 75, and about
    // -0.82 dB draws frame 74.
    EXPECT_EQ (repaints.requests, 2);

    // 220 steps of fall at three per tick.
    for (int i = 0; i < 80; ++i)
        tick();

    // Forgets the repaints of the fall; from here the meter rests at the floor, where neither
    // another tick nor a callback with timer number 3 may ask for one.
    repaints.clear();
    tick();
    meter.timerCallback (3);
    EXPECT_EQ (repaints.requests, 0);
}
} // namespace
