#include "editor/GridMeter.h"

#include "editor/Filmstrip.h"

#include <BinaryData.h>

#include <cmath>

namespace
{
constexpr float floorDb = -60.0f;
constexpr float ceilingDb = 3.0f;
constexpr float rangeDb = ceilingDb - floorDb;
constexpr int levelFrameCount = 80;
constexpr int peakFrameCount = levelFrameCount / 2;

// The ramp is 5 ms of samples at 44.1 kHz long, counted in ticks rather than
// in time.
constexpr double fallRate = 44100.0;
constexpr double fallSeconds = 0.005;

// The aspect of one frame, kept when the frame is drawn across the meter's width.
constexpr float frameWidth = 46.0f;
constexpr float frameHeight = 370.0f;

int frameFor (float db, int frameCount)
{
    return static_cast<int> (std::lround ((db - floorDb) / rangeDb * static_cast<float> (frameCount - 1)));
}

void drawFrame (juce::Graphics& g, const juce::Array<juce::Image>& frames, int index, juce::Rectangle<float> area)
{
    g.drawImage (LAFs::frameOrNull (frames, index), area, juce::RectanglePlacement::stretchToFit);
}
} // namespace

namespace Gui
{
GridMeter::GridMeter (MeterValueSource levelSourceToUse, MeterValueSource peakSourceToUse) :
    levelSource (std::move (levelSourceToUse)),
    peakSource (std::move (peakSourceToUse))
{
    displayedLevel.reset (fallRate, fallSeconds);

    // The peak strip holds half as many frames of the level strip's size.
    levelFrames = LAFs::cutFilmstrip (LAFs::loadPicture ({ BinaryData::MTR_level_strip_png, BinaryData::MTR_level_strip_pngSize }), levelFrameCount);
    peakFrames = LAFs::cutFilmstrip (LAFs::loadPicture ({ BinaryData::MTR_peak_strip_png, BinaryData::MTR_peak_strip_pngSize }), peakFrameCount);

    follow();
    startTimer (fallTimer, fallTimerMilliseconds);
}

int GridMeter::levelFrameFor (float levelDb) { return frameFor (levelDb, levelFrameCount); }

int GridMeter::peakFrameFor (float peakDb) { return frameFor (peakDb, peakFrameCount); }

bool GridMeter::follow()
{
    const auto level = juce::jmin (juce::jmax (levelSource(), floorDb), ceilingDb);

    // Rises are shown at once; a fall runs down the ramp towards the floor and
    // stops at the level, so a level that wavers by less than a step holds still.
    if (displayedLevel.getCurrentValue() > level)
        displayedLevel.setTargetValue (floorDb);
    else
        displayedLevel.setCurrentAndTargetValue (level);

    displayedLevel.skip (fallStepsPerTick);

    if (displayedLevel.getCurrentValue() < level)
        displayedLevel.setCurrentAndTargetValue (level);

    const auto peak = juce::jmin (juce::jmax (peakSource(), floorDb), ceilingDb);
    const auto levelFrame = levelFrameFor (displayedLevel.getCurrentValue());
    const auto peakFrame = peakFrameFor (peak);
    const auto changed = levelFrame != shownLevelFrame || peakFrame != shownPeakFrame;
    shownLevelFrame = levelFrame;
    shownPeakFrame = peakFrame;
    return changed;
}

void GridMeter::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = width * frameHeight / frameWidth;
    const juce::Rectangle<float> area { 0.0f, static_cast<float> (getHeight()) / 2.0f - height / 2.0f, width, height };

    drawFrame (g, levelFrames, shownLevelFrame, area);
    drawFrame (g, peakFrames, shownPeakFrame, area);
}

void GridMeter::timerCallback (int timerId)
{
    if (timerId == fallTimer && follow())
        repaint();
}
} // namespace Gui
