#pragma once

#include "editor/GridMeter.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <optional>
#include <utility>

// The main page's level panel: the input and output strip meters, the read-outs
// of the RMS and peak levels and of the loudness, and the transformer picture
// whose glow follows the output level. Its timer takes the readings and asks
// for a repaint of only the read-outs whose text changed and of the picture
// when its glow changed; painting draws what the latest tick took.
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

    // The mean of the last loudnessTicks readings above the absolute gate;
    // empty while none was.
    std::optional<float> getLoudnessAverage() const noexcept { return loudnessAverage; }
    // The loudness as the read-out writes it: "-inf" while nothing is measured.
    juce::String getLoudnessText() const;
    Gui::GridMeter& getInputMeter() noexcept { return inputMeter; }
    Gui::GridMeter& getOutputMeter() noexcept { return outputMeter; }

    static constexpr int readOutTimer = 0;
    static constexpr int readOutTimerMilliseconds = 30;
    static constexpr int loudnessTicks = 20;

    void timerCallback (int timerId) override;

private:
    MeterValueSource levelSource (Globals::MeasuringPoints point);
    MeterValueSource peakSource (Globals::MeasuringPoints point);

    // The read-outs in drawing order, each with its corner on the read-out grid.
    static constexpr int numReadOuts = 9;
    using ReadOutTexts = std::array<juce::String, numReadOuts>;
    ReadOutTexts readOutTexts() const;
    juce::Rectangle<int> readOutCell (juce::Point<int> corner) const;
    juce::Rectangle<float> pictureArea() const;

    void placeMeter (juce::Rectangle<float> area, Gui::GridMeter& meter);
    void drawCellText (juce::Graphics& g, const juce::String& text, juce::Point<int> corner);
    void takeLoudnessReading();
    void followGlow();

    // A reading at or below the absolute gate (the meter's floor while it has
    // measured nothing, a stopped signal's tail) is no reading and enters no
    // mean.
    float loudnessSum { 0.0f };
    int measuredReadings { 0 };
    int loudnessCount { 0 };
    std::optional<float> loudnessAverage;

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
    // The glow pictures' opacities as painting draws them.
    std::pair<float, float> shownGlow { 0.0f, 0.0f };
    ReadOutTexts shownTexts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridMeterGUI)
};
