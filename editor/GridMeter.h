#pragma once

#include "editor/MeterValueSource.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Gui
{
// One strip meter of the level panel: an LED column drawn from a filmstrip of
// 80 frames that rises at once and falls linearly, with a peak LED from a
// second strip of 40 frames on top. Its timer reads the sources and moves the
// fall; painting only draws the frames the latest tick chose, so a meter whose
// frames stay asks for no repaint.
class GridMeter : public juce::Component,
                  public juce::MultiTimer
{
public:
    GridMeter (MeterValueSource levelSource, MeterValueSource peakSource);

    void paint (juce::Graphics& g) override;
    void timerCallback (int timerId) override;

    // The frames shown for a level in dB that lies within the meter's range.
    static int levelFrameFor (float levelDb);
    static int peakFrameFor (float peakDb);

    float getDisplayedLevel() const noexcept { return displayedLevel.getCurrentValue(); }
    int getShownLevelFrame() const noexcept { return shownLevelFrame; }
    int getShownPeakFrame() const noexcept { return shownPeakFrame; }

    static constexpr int fallTimer = 0;
    static constexpr int fallTimerMilliseconds = 40;
    // Steps of the fall ramp per tick: the whole fall from the top takes
    // about three seconds.
    static constexpr int fallStepsPerTick = 3;

private:
    // Reads both sources, moves the fall and chooses the frames; true when a
    // frame changed.
    bool follow();

    MeterValueSource levelSource;
    MeterValueSource peakSource;
    juce::Array<juce::Image> levelFrames;
    juce::Array<juce::Image> peakFrames;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> displayedLevel { -60.0f };
    int shownLevelFrame { 0 };
    int shownPeakFrame { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridMeter)
};
} // namespace Gui
