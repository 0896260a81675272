#include "editor/GridMeterGUI.h"
#include "unit/editor/EditorTestSupport.h"
#include "unit/processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

namespace
{
using namespace EditorTestSupport;

class GridMeterGUITest : public testing::Test
{
protected:
    GridMeterGUITest() { rig.prepare(); }

    LevelGetter forwardToProcessor()
    {
        return [this] (bool averaged, Globals::MeasuringPoints point, Globals::LevelType type, int channel)
        { return rig.processor.getMeterLevel (averaged, point, type, channel); };
    }

    void paintPanel (GridMeterGUI& panel)
    {
        juce::Image canvas { juce::Image::ARGB, juce::jmax (1, panel.getWidth()), juce::jmax (1, panel.getHeight()), true };
        juce::Graphics g { canvas };
        panel.paint (g);
    }

    ProcessorRig rig;
};

struct PanelLayoutCase
{
    int width;
    int height;
    juce::Rectangle<int> input;
    juce::Rectangle<int> output;
};

class GridMeterGUILayout : public GridMeterGUITest,
                           public testing::WithParamInterface<PanelLayoutCase>
{
};

TEST_P (GridMeterGUILayout, PlacesTheMetersOnTheDesignGrid)
{
    const auto& c = GetParam();
    GridMeterGUI panel { rig.processor, forwardToProcessor() };
    panel.setSize (c.width, c.height);

    EXPECT_EQ (panel.getInputMeter().getBounds(), c.input);
    EXPECT_EQ (panel.getOutputMeter().getBounds(), c.output);
}

INSTANTIATE_TEST_SUITE_P (Sizes, GridMeterGUILayout,
                          testing::Values (PanelLayoutCase { 450, 570, { 15, 85, 46, 370 }, { 389, 85, 46, 370 } },
                                           // Every product is truncated: 7.5 gives 7, 42.5 gives 42, 194.5 gives 194.
                                           PanelLayoutCase { 225, 285, { 7, 42, 23, 185 }, { 194, 42, 23, 185 } }));

struct GlowCase
{
    float glow;
    float mid;
    float max;
};

class GridMeterGUIGlow : public testing::TestWithParam<GlowCase>
{
};

TEST_P (GridMeterGUIGlow, FadesTheMidPictureInThenTheMaxPicture)
{
    const auto [mid, max] = GridMeterGUI::glowOpacities (GetParam().glow);
    EXPECT_NEAR (mid, GetParam().mid, 1.0e-5f);
    EXPECT_NEAR (max, GetParam().max, 1.0e-5f);
}

INSTANTIATE_TEST_SUITE_P (Levels, GridMeterGUIGlow,
                          testing::Values (GlowCase { 0.0f, 0.0f, 0.0f },
                                           GlowCase { 0.45f, 0.5f, 0.0f },
                                           // The max picture's span is 1 - 0.9 in single precision, 0.100000024.
                                           GlowCase { 0.95f, 1.0f, 0.05f / 0.100000024f },
                                           GlowCase { 1.0f, 1.0f, 1.0f }));

TEST_F (GridMeterGUITest, LoudnessReadOutIsTheMeanOfTwentyTicksOfMeasuredReadings)
{
    GridMeterGUI panel { rig.processor, forwardToProcessor() };
    panel.setSize (450, 570);
    const auto tick = [&panel] (int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            panel.timerCallback (GridMeterGUI::readOutTimer);
    };

    EXPECT_EQ (panel.getLoudnessText(), "-inf") << "nothing measured yet as the editor opens";

    auto& loudness = *rig.processor.loudnessMeter;
    loudness.prepare ({ 44100.0, 44100, 2 });
    tick (GridMeterGUI::loudnessTicks);
    EXPECT_EQ (panel.getLoudnessText(), "-inf") << "the meter's floor is no reading";

    loudness.process (sine (44100, 1000.0, 44100.0, 0.5, 0.5), 2, 2);
    const auto firstReading = rig.processor.getLoudness();
    ASSERT_GT (firstReading, -30.0f);

    tick (19);
    EXPECT_EQ (panel.getLoudnessText(), "-inf");
    tick (1);
    ASSERT_TRUE (panel.getLoudnessAverage().has_value());
    EXPECT_NEAR (*panel.getLoudnessAverage(), firstReading, 1.0e-4f);

    // Ten ticks at each of two readings average to their mean, shown at the twentieth.
    loudness.process (sine (44100, 1000.0, 44100.0, 0.05, 0.05), 2, 2);
    const auto secondReading = rig.processor.getLoudness();
    tick (10);
    loudness.process (sine (4410, 1000.0, 44100.0, 0.02, 0.02), 2, 2);
    const auto thirdReading = rig.processor.getLoudness();
    tick (9);
    EXPECT_NEAR (*panel.getLoudnessAverage(), firstReading, 1.0e-4f);
    tick (1);
    EXPECT_NEAR (*panel.getLoudnessAverage(), (secondReading + thirdReading) / 2.0f, 1.0e-3f);

    // A stopping signal: the floor readings once the window has emptied count
    // for nothing, the real ones before them are the mean.
    tick (5);
    loudness.reset();
    tick (15);
    EXPECT_NEAR (*panel.getLoudnessAverage(), thirdReading, 1.0e-3f);
    tick (GridMeterGUI::loudnessTicks);
    EXPECT_EQ (panel.getLoudnessText(), "-inf") << "silence";
}

// The loudness meter's steady reading of a stereo 1 kHz sine that fills its
// six-second window at about the given loudness.
float fillWithSine (LoudnessMeter& loudness, float lufs)
{
    constexpr double rate = 44100.0;
    const auto amplitude = std::pow (10.0, lufs / 20.0);
    loudness.prepare ({ rate, static_cast<juce::uint32> (6 * rate), 2 });
    loudness.process (sine (static_cast<int> (6 * rate), 1000.0, rate, amplitude, amplitude), 2, 2);
    return loudness.getReading();
}

// BS.1770's absolute gate (-70 LUFS): a reading at or below it is no reading.
// Ten ticks at one reading and ten at another show the mean of those above it.
TEST_F (GridMeterGUITest, LoudnessReadOutCountsOnlyReadingsAboveTheAbsoluteGate)
{
    struct Case
    {
        float first, second;
        bool firstCounts, secondCounts;
    };

    for (const auto& c : { Case { -20.0f, -30.0f, true, true },
                           Case { -69.8f, -69.8f, true, true },
                           Case { -70.2f, -70.2f, false, false },
                           Case { -20.0f, -70.2f, true, false },
                           Case { -69.8f, -120.0f, true, false },
                           Case { -90.0f, -69.8f, false, true } })
    {
        SCOPED_TRACE (juce::String (c.first) + " then " + juce::String (c.second));
        GridMeterGUI panel { rig.processor, forwardToProcessor() };
        auto& loudness = *rig.processor.loudnessMeter;
        std::vector<float> counted;

        for (const auto& [lufs, counts] : { std::pair { c.first, c.firstCounts }, std::pair { c.second, c.secondCounts } })
        {
            const auto reading = fillWithSine (loudness, lufs);
            ASSERT_EQ (reading > LoudnessMeter::absoluteGate, counts) << reading;

            if (counts)
                counted.push_back (reading);

            for (int i = 0; i < GridMeterGUI::loudnessTicks / 2; ++i)
                panel.timerCallback (GridMeterGUI::readOutTimer);
        }

        if (counted.empty())
        {
            EXPECT_EQ (panel.getLoudnessText(), "-inf");
            continue;
        }

        const auto mean = std::accumulate (counted.begin(), counted.end(), 0.0f) / static_cast<float> (counted.size());
        ASSERT_TRUE (panel.getLoudnessAverage().has_value());
        EXPECT_NEAR (*panel.getLoudnessAverage(), mean, 1.0e-3f);
    }
}

// As a sine leaves the meter's window, the K-weighting's decaying tail reads far
// below the gate for a while before the window reads the meter's floor: the
// read-out goes from the sine's loudness to "-inf" without any number between.
TEST_F (GridMeterGUITest, LoudnessReadOutGoesFromTheSignalToNoReadingAsTheSignalStops)
{
    GridMeterGUI panel { rig.processor, forwardToProcessor() };
    auto& loudness = *rig.processor.loudnessMeter;
    const auto sineReading = fillWithSine (loudness, -20.0f);
    // One block per bin of 50 ms, and a tick of the read-out after each.
    juce::AudioBuffer<double> silence (2, 2205);
    silence.clear();
    auto tailReadings = 0;
    juce::StringArray shown;

    for (int bin = 0; bin < 8 * 20; ++bin)
    {
        loudness.process (silence, 2, 2);

        if (const auto reading = loudness.getReading(); reading > LoudnessMeter::floorReading && reading <= LoudnessMeter::absoluteGate)
            ++tailReadings;

        panel.timerCallback (GridMeterGUI::readOutTimer);
        shown.addIfNotAlreadyThere (panel.getLoudnessText());
    }

    ASSERT_GT (tailReadings, 0) << "the tail reads below the gate";
    EXPECT_EQ (panel.getLoudnessText(), "-inf");

    for (const auto& text : shown)
        EXPECT_TRUE (text == "-inf" || (text.getFloatValue() > LoudnessMeter::absoluteGate && text.getFloatValue() <= sineReading + 0.05f)) << text;
}

TEST_F (GridMeterGUITest, StripMetersShowTheMeanOfBothChannels)
{
    GridMeterGUI panel { rig.processor, forwardToProcessor() };
    panel.setSize (450, 570);

    // Both channels rise at once: RMS -3.01 dB left and -9.03 dB right.
    auto block = sine (512, 1000.0, 44100.0, 1.0, 0.5);
    rig.processBlock (block);

    panel.getInputMeter().timerCallback (Gui::GridMeter::fallTimer);

    EXPECT_NEAR (panel.getInputMeter().getDisplayedLevel(), -6.02f, 0.05f);
}

TEST_F (GridMeterGUITest, WithAMonoBusTheStripMetersShowTheLeftRecordsAlone)
{
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (rig.processor.setBusesLayout (mono));
    rig.prepare();
    GridMeterGUI panel { rig.processor, forwardToProcessor() };
    panel.setSize (450, 570);

    juce::AudioBuffer<double> block { 1, 512 };
    block.copyFrom (0, 0, sine (512, 1000.0, 44100.0, 1.0, 1.0), 0, 0, 512);
    rig.processBlock (block);

    panel.getInputMeter().timerCallback (Gui::GridMeter::fallTimer);

    // Averaged with a right channel at the floor it would read about -31.5 dB.
    EXPECT_NEAR (panel.getInputMeter().getDisplayedLevel(), -3.01f, 0.05f);
}

// A getter that answers the floor everywhere except where a test sets a level.
struct ScriptedLevels
{
    float inputRmsLeft { -60.0f };
    float outputPeakRight { -60.0f };
    int queries { 0 };

    LevelGetter getter()
    {
        return [this] (bool, Globals::MeasuringPoints point, Globals::LevelType type, int channel)
        {
            ++queries;

            if (point == Globals::input && type == Globals::rms && channel == 0)
                return inputRmsLeft;

            if (point == Globals::output && type == Globals::peak && channel == 1)
                return outputPeakRight;

            return -60.0f;
        };
    }
};

TEST_F (GridMeterGUITest, RepaintsOnlyTheReadOutsWhoseTextChanged)
{
    ScriptedLevels levels;
    GridMeterGUI panel { rig.processor, levels.getter() };
    panel.setSize (450, 570);
    auto& repaints = countRepaints (panel);

    panel.timerCallback (GridMeterGUI::readOutTimer);
    EXPECT_EQ (levels.queries, 8);
    EXPECT_EQ (repaints.requests, 8) << "every level read-out moves from -100.0 to the floor";

    repaints.clear();
    panel.timerCallback (GridMeterGUI::readOutTimer);
    EXPECT_EQ (repaints.requests, 0) << "nothing changed";

    // The louder of both output peaks: only its cell at (422, 9) of the read-out grid.
    levels.outputPeakRight = -20.0f;
    panel.timerCallback (GridMeterGUI::readOutTimer);
    panel.timerCallback (GridMeterGUI::readOutTimer);
    EXPECT_EQ (repaints.requests, 1) << "one read-out changed once";
    EXPECT_TRUE (repaints.areas.containsRectangle ({ 369, 9, 61, 20 }));
    EXPECT_LT (repaints.areas.getBounds().getWidth(), 70);

    repaints.clear();
    levels.inputRmsLeft = -20.0f;
    panel.timerCallback (GridMeterGUI::readOutTimer);
    panel.timerCallback (GridMeterGUI::readOutTimer);
    panel.timerCallback (GridMeterGUI::readOutTimer);
    EXPECT_EQ (repaints.requests, 2) << "a held input level: its cell and the louder-channel cell, once";
}

// Counts the pixels of the read-out colour inside a rectangle.
int countReadOutPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    auto count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (const auto pixel = image.getPixelAt (x, y); pixel.getRed() > 200 && pixel.getGreen() > 200 && pixel.getBlue() < 80)
                ++count;

    return count;
}

float meanBrightness (const juce::Image& image, juce::Rectangle<int> area)
{
    auto sum = 0.0f;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += image.getPixelAt (x, y).getPerceivedBrightness();

    return sum / static_cast<float> (area.getWidth() * area.getHeight());
}

TEST_F (GridMeterGUITest, DrawsTheReadOutsAndATransformerThatGlowsWithTheOutput)
{
    ScriptedLevels levels;
    levels.inputRmsLeft = -12.3f;
    GridMeterGUI panel { rig.processor, levels.getter() };
    panel.setSize (450, 570);
    panel.timerCallback (GridMeterGUI::readOutTimer);

    const auto quiet = paint (panel);
    savePicture (quiet, "level-panel-quiet");

    // RMS input left at (20, 465) of the 514 x 552 read-out grid.
    EXPECT_GT (countReadOutPixels (quiet, { 17, 480, 61, 16 }), 20);
    // Nothing is written between the read-out columns below the picture.
    EXPECT_EQ (countReadOutPixels (quiet, { 120, 480, 200, 40 }), 0);

    // A loud output lights the transformer after the next glow step.
    auto block = sine (512, 1000.0, 44100.0, 1.0, 1.0);
    rig.set (mainOutId, 12.0f);
    rig.processSilence();
    rig.processBlock (block);
    panel.timerCallback (GridMeterGUI::readOutTimer);
    const auto loud = paint (panel);
    savePicture (loud, "level-panel-loud");

    const juce::Rectangle<int> transformer { 96, 50, 258, 412 };
    EXPECT_GT (meanBrightness (loud, transformer), meanBrightness (quiet, transformer) + 0.02f);
}
} // namespace
