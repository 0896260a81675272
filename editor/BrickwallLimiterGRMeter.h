#pragma once

#include "editor/MeterValueSource.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Meters
{
// The clipper's gain reduction as a number with one decimal over a small
// picture that carries the GR and dB legends. It polls its source every 40 ms
// and repaints when the number or the picture it shows changes.
class BrickwallLimiterGRMeter : public juce::Component,
                                public juce::MultiTimer
{
public:
    // The second source is kept for symmetry with the strip meters and never called.
    BrickwallLimiterGRMeter (MeterValueSource valueSource, MeterValueSource secondSource);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback (int timerId) override;

    // The number as the meter draws it.
    juce::String getShownText() const;

    static constexpr int pollTimer = 0;
    static constexpr int pollTimerMilliseconds = 40;

private:
    int shownFrame() const;

    MeterValueSource valueSource;
    MeterValueSource secondSource;
    int frameCount { 1 };
    juce::Array<juce::Image> frames;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> displayedValue { 0.0f };
    float previousValue { -99.0f };
    juce::Font font { juce::Font::getDefaultSansSerifFontName(), 17.0f, juce::Font::plain };
    juce::Rectangle<float> textArea;
    juce::Rectangle<float> pictureArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrickwallLimiterGRMeter)
};
} // namespace Meters
