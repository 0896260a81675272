#include "editor/GridMeterGUI.h"

#include "editor/Filmstrip.h"

#include <BinaryData.h>

#include <cmath>

namespace
{
// The read-outs are placed on the editor's base window, the meters and the
// picture on the panel's own design size.
constexpr int readOutWidth = 514;
constexpr int readOutHeight = 552;
constexpr int cellWidth = 70;
constexpr int cellHeight = 20;

constexpr int inputMeterX = 15;
constexpr int outputMeterX = 389;
constexpr int meterY = 85;
constexpr int meterWidth = 46;
constexpr int meterHeight = 370;

constexpr float floorDb = -60.0f;

// The mid picture fades in up to this glow level, the max picture above it.
constexpr float midGlowLimit = 0.9f;
constexpr float maxGlowSpan = 1.0f - midGlowLimit;

// Products of integers, quotients in single precision, truncated.
int scaled (int value, int size, float designSize)
{
    return static_cast<int> (static_cast<float> (value * size) / designSize);
}
} // namespace

GridMeterGUI::GridMeterGUI (PluginProcessor& pluginProcessor, LevelGetter levelGetter) :
    juce::AudioProcessorEditor (pluginProcessor),
    processorRef (pluginProcessor),
    inputMeter (levelSource (Globals::input), peakSource (Globals::input)),
    outputMeter (levelSource (Globals::output), peakSource (Globals::output)),
    getLevel (std::move (levelGetter)),
    dimPicture (LAFs::loadPicture ({ BinaryData::TRNSF1_dim_png, BinaryData::TRNSF1_dim_pngSize })),
    midPicture (LAFs::loadPicture ({ BinaryData::TRNSF2_mid_png, BinaryData::TRNSF2_mid_pngSize })),
    maxPicture (LAFs::loadPicture ({ BinaryData::TRNSF3_max_png, BinaryData::TRNSF3_max_pngSize }))
{
    addAndMakeVisible (inputMeter);
    addAndMakeVisible (outputMeter);

    glow.reset (static_cast<int> (std::floor (processorRef.getSampleRate())));

    startTimer (readOutTimer, readOutTimerMilliseconds);
    startTimer (glowTimer, glowTimerMilliseconds);
}

// The strip follows the fast records, the peak LED the held peaks; both show
// the mean of the two channels of a stereo bus.
MeterValueSource GridMeterGUI::levelSource (Globals::MeasuringPoints point)
{
    return [this, point]
    { return processorRef.getAveragedLevel (false, point); };
}

MeterValueSource GridMeterGUI::peakSource (Globals::MeasuringPoints point)
{
    return [this, point]
    { return processorRef.getMeterLevel (true, point, Globals::peak, 0); };
}

std::pair<float, float> GridMeterGUI::glowOpacities (float glowLevel)
{
    if (glowLevel < midGlowLimit)
        return { juce::jmin (1.0f, glowLevel / midGlowLimit), 0.0f };

    return { 1.0f, juce::jmin (1.0f, (glowLevel - midGlowLimit) / maxGlowSpan) };
}

void GridMeterGUI::placeMeter (int x, Gui::GridMeter& meter)
{
    meter.setBounds (scaled (x, getWidth(), designWidth),
                     scaled (meterY, getHeight(), designHeight),
                     scaled (meterWidth, getWidth(), designWidth),
                     scaled (meterHeight, getHeight(), designHeight));
}

void GridMeterGUI::resized()
{
    placeMeter (inputMeterX, inputMeter);
    placeMeter (outputMeterX, outputMeter);
}

void GridMeterGUI::drawCellText (juce::Graphics& g, double value, int x, int y)
{
    constexpr auto baseWidth = static_cast<float> (readOutWidth);
    constexpr auto baseHeight = static_cast<float> (readOutHeight);

    g.setColour (juce::Colours::yellow.withBrightness (0.96f));

    const juce::Rectangle<int> cell { scaled (x, getWidth(), baseWidth),
                                      scaled (y, getHeight(), baseHeight),
                                      scaled (cellWidth, getWidth(), baseWidth),
                                      scaled (cellHeight, getHeight(), baseHeight) };

    font.setHeight (static_cast<float> (cell.getHeight()));
    g.setFont (font);
    g.drawFittedText (juce::String (value, 1), cell, juce::Justification::centred, 1, 0.0f);
}

void GridMeterGUI::paint (juce::Graphics& g)
{
    // The loudness read-out moves once per loudnessRepaints repaints.
    loudnessSum += processorRef.getLoudness();

    if (++loudnessCount == loudnessRepaints)
    {
        loudnessAverage = loudnessSum / static_cast<float> (loudnessRepaints);
        loudnessSum = 0.0f;
        loudnessCount = 0;
    }

    drawCellText (g, loudnessAverage, 225, 10);
    drawCellText (g, juce::jmax (peakInputLeft, peakInputRight), 20, 9);
    drawCellText (g, juce::jmax (peakOutputLeft, peakOutputRight), 422, 9);
    drawCellText (g, rmsInputLeft, 20, 465);
    drawCellText (g, rmsInputRight, 20, 485);
    drawCellText (g, juce::jmax (rmsInputLeft, rmsInputRight), 20, 525);
    drawCellText (g, rmsOutputLeft, 422, 465);
    drawCellText (g, rmsOutputRight, 422, 485);
    drawCellText (g, juce::jmax (rmsOutputLeft, rmsOutputRight), 422, 525);

    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const juce::Rectangle<float> pictureArea { width * 96.0f / designWidth, height * 50.0f / designHeight,
                                               width * 258.0f / designWidth, height * 412.0f / designHeight };

    g.drawImage (dimPicture, pictureArea, juce::RectanglePlacement::stretchToFit);

    const auto outputLevel = juce::jlimit (floorDb, 0.0f, processorRef.getAveragedLevel (false, Globals::output));
    glow.setTargetValue ((outputLevel - floorDb) / -floorDb);

    const auto [midOpacity, maxOpacity] = glowOpacities (glow.getCurrentValue());

    g.setOpacity (midOpacity);
    g.drawImage (midPicture, pictureArea, juce::RectanglePlacement::stretchToFit);

    if (maxOpacity > 0.0f)
    {
        g.setOpacity (maxOpacity);
        g.drawImage (maxPicture, pictureArea, juce::RectanglePlacement::stretchToFit);
    }
}

bool GridMeterGUI::updateReadOut (float& readOut, Globals::MeasuringPoints point, Globals::LevelType type, int channel)
{
    const auto level = getLevel (false, point, type, channel);
    const auto changed = level != readOut;
    readOut = level;
    return changed;
}

void GridMeterGUI::timerCallback (int timerId)
{
    // Every glow ramp is at most this long, so each tick completes it.
    glow.skip (static_cast<int> (processorRef.sampleRate));

    if (timerId != readOutTimer)
        return;

    // A level above the floor keeps the panel moving even while it holds.
    auto dirty = updateReadOut (rmsInputLeft, Globals::input, Globals::rms, 0) || rmsInputLeft > floorDb;
    dirty |= updateReadOut (rmsInputRight, Globals::input, Globals::rms, 1);
    dirty |= updateReadOut (rmsOutputLeft, Globals::output, Globals::rms, 0);
    dirty |= updateReadOut (rmsOutputRight, Globals::output, Globals::rms, 1);
    dirty |= updateReadOut (peakInputLeft, Globals::input, Globals::peak, 0);
    dirty |= updateReadOut (peakInputRight, Globals::input, Globals::peak, 1);
    dirty |= updateReadOut (peakOutputLeft, Globals::output, Globals::peak, 0);
    dirty |= updateReadOut (peakOutputRight, Globals::output, Globals::peak, 1);

    if (dirty)
        repaint();
}
