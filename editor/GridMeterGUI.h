#pragma once

#include "editor/GridMeter.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>

// The main page's level panel: the input and output strip meters, the read-outs
// of the RMS and peak levels and of the loudness, and the transformer picture
// whose glow follows the output level.
class GridMeterGUI : public juce::AudioProcessorEditor,
                     private juce::MultiTimer,
                     public juce::Button::Listener
{
public:
    GridMeterGUI (PluginProcessor& pluginProcessor, LevelGetter levelGetter);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button*) override { }

    // The opacities of the mid and max glow pictures for a glow level of 0 to 1.
    static std::pair<float, float> glowOpacities (float glowLevel);

    float getLoudnessAverage() const noexcept { return loudnessAverage; }
    Gui::GridMeter& getInputMeter() noexcept { return inputMeter; }
    Gui::GridMeter& getOutputMeter() noexcept { return outputMeter; }

    static constexpr int readOutTimer = 0;
    static constexpr int readOutTimerMilliseconds = 30;
    static constexpr int glowTimer = 8;
    static constexpr int glowTimerMilliseconds = 500;
    static constexpr int loudnessRepaints = 20;

    void timerCallback (int timerId) override;

private:
    MeterValueSource levelSource (Globals::MeasuringPoints point);
    MeterValueSource peakSource (Globals::MeasuringPoints point);

    void placeMeter (juce::Rectangle<float> area, Gui::GridMeter& meter);
    void drawCellText (juce::Graphics& g, double value, juce::Point<int> corner);
    bool updateReadOut (float& readOut, Globals::MeasuringPoints point, Globals::LevelType type, int channel);

    float loudnessSum { 0.0f };
    int loudnessCount { 0 };
    float loudnessAverage { -100.0f };

    float rmsInputLeft { -100.0f };
    float rmsInputRight { -100.0f };
    float rmsOutputLeft { -100.0f };
    float rmsOutputRight { -100.0f };
    float peakInputLeft { -100.0f };
    float peakInputRight { -100.0f };
    float peakOutputLeft { -100.0f };
    float peakOutputRight { -100.0f };

    PluginProcessor& processorRef;
    Gui::GridMeter inputMeter;
    Gui::GridMeter outputMeter;
    juce::Font font { juce::Font::getDefaultSansSerifFontName(), 9.0f, juce::Font::plain };
    LevelGetter getLevel;
    juce::Image dimPicture;
    juce::Image midPicture;
    juce::Image maxPicture;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> glow { 0.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridMeterGUI)
};
