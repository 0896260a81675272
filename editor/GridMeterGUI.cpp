#include "editor/GridMeterGUI.h"

#include "editor/Filmstrip.h"
#include "editor/PanelLayout.h"
#include "editor/WindowSize.h"

#include <BinaryData.h>

#include <cmath>

namespace
{
// The read-outs are placed on the editor's base window, the meters and the
// picture on the panel's own design size.
const auto panelWidth = PanelLayout::levelPanel.getWidth();
const auto panelHeight = PanelLayout::levelPanel.getHeight();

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

void GridMeterGUI::placeMeter (juce::Rectangle<float> area, Gui::GridMeter& meter)
{
    const auto part = area.toNearestInt();
    meter.setBounds (scaled (part.getX(), getWidth(), panelWidth),
                     scaled (part.getY(), getHeight(), panelHeight),
                     scaled (part.getWidth(), getWidth(), panelWidth),
                     scaled (part.getHeight(), getHeight(), panelHeight));
}

void GridMeterGUI::resized()
{
    placeMeter (PanelLayout::inputMeterInPanel, inputMeter);
    placeMeter (PanelLayout::outputMeterInPanel, outputMeter);
}

void GridMeterGUI::drawCellText (juce::Graphics& g, double value, juce::Point<int> corner)
{
    constexpr auto baseWidth = static_cast<float> (WindowSize::baseWidth);
    constexpr auto baseHeight = static_cast<float> (WindowSize::baseHeight);

    g.setColour (juce::Colours::yellow.withBrightness (0.96f));

    const juce::Rectangle<int> cell { scaled (corner.x, getWidth(), baseWidth),
                                      scaled (corner.y, getHeight(), baseHeight),
                                      scaled (PanelLayout::readoutWidth, getWidth(), baseWidth),
                                      scaled (PanelLayout::readoutHeight, getHeight(), baseHeight) };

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

    drawCellText (g, loudnessAverage, PanelLayout::loudnessReadout);
    drawCellText (g, juce::jmax (peakInputLeft, peakInputRight), PanelLayout::peakInReadout);
    drawCellText (g, juce::jmax (peakOutputLeft, peakOutputRight), PanelLayout::peakOutReadout);
    drawCellText (g, rmsInputLeft, PanelLayout::rmsInLeftReadout);
    drawCellText (g, rmsInputRight, PanelLayout::rmsInRightReadout);
    drawCellText (g, juce::jmax (rmsInputLeft, rmsInputRight), PanelLayout::rmsInReadout);
    drawCellText (g, rmsOutputLeft, PanelLayout::rmsOutLeftReadout);
    drawCellText (g, rmsOutputRight, PanelLayout::rmsOutRightReadout);
    drawCellText (g, juce::jmax (rmsOutputLeft, rmsOutputRight), PanelLayout::rmsOutReadout);

    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto& picture = PanelLayout::transformerInPanel;
    const juce::Rectangle<float> pictureArea { width * picture.getX() / panelWidth, height * picture.getY() / panelHeight,
                                               width * picture.getWidth() / panelWidth, height * picture.getHeight() / panelHeight };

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
