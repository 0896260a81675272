#include "editor/ButtonLAF.h"
#include "editor/ComboBoxLAF.h"
#include "editor/SliderLAF.h"

#include <benchmark/benchmark.h>

#include <set>

// Drawing costs of the look-and-feels at the main page's design scale (1028 x
// 1104, twice the base window), each control at its size on that page, and the
// cost of decoding every embedded picture without the image cache.
namespace
{
void initialiseGui()
{
    static const juce::ScopedJuceInitialiser_GUI gui;
}

void paintRepeatedly (benchmark::State& state, juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false); // the first draw attaches the look-and-feel

    for (auto _ : state)
    {
        component.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelData());
    }
}

// Lays the control out at its design size as the main page does, then paints it.
template <typename Control, typename LookAndFeel>
void drawRepeatedly (benchmark::State& state, Control& control, LookAndFeel& laf, int width, int height)
{
    control.setBounds (0, 0, width, height);
    control.setLookAndFeel (&laf);
    laf.setTextLayout ((float) width, (float) height, 0, 0, 0, 0);
    paintRepeatedly (state, control);
    control.setLookAndFeel (nullptr);
}

// A knob of the given style and design size at 60 % of its range.
void DrawKnob (benchmark::State& state)
{
    initialiseGui();
    const auto style = (int) state.range (0);
    const auto width = (int) state.range (1);
    const auto height = (int) state.range (2);
    const auto valueInImage = style == 9 || style == 11 || style == 14;

    LAFs::SliderLAF laf (style, style == 10);
    laf.textEntryMode = valueInImage ? 1 : 0;
    laf.reversedFilmstrip = style == 9;
    juce::Slider knob { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow };
    knob.setRange (0.0, 2.0);
    knob.setValue (1.2);
    drawRepeatedly (state, knob, laf, width, height);
}

void DrawButton (benchmark::State& state)
{
    initialiseGui();
    const auto style = (int) state.range (0);
    const auto width = (int) state.range (1);
    const auto height = (int) state.range (2);

    LAFs::ButtonLAF laf (style, false, false);
    juce::ToggleButton button;
    button.setToggleState (true, juce::dontSendNotification);
    drawRepeatedly (state, button, laf, width, height);
}

// The preset box: 150 x 19 on the base window.
void DrawPresetBox (benchmark::State& state)
{
    initialiseGui();
    ComboBoxLAF laf;
    juce::ComboBox box;
    box.addItem ("Default", 1);
    box.setSelectedId (1, juce::dontSendNotification);
    box.setBounds (0, 0, 300, 38);
    box.setLookAndFeel (&laf);

    paintRepeatedly (state, box);
    box.setLookAndFeel (nullptr);
}

void DrawPresetListRow (benchmark::State& state)
{
    initialiseGui();
    ComboBoxLAF laf;
    juce::Image image (juce::Image::ARGB, 300, 38, true);
    juce::Graphics g (image);

    for (auto _ : state)
    {
        laf.drawPopupMenuItem (g, { 300, 38 }, false, true, true, true, false, "Default", {}, nullptr, nullptr);
        benchmark::DoNotOptimize (image.getPixelData());
    }
}

// Every picture either look-and-feel draws, decoded from its bytes as a cold
// start does.
void ColdDecodeAllPictures (benchmark::State& state)
{
    std::set<const void*> seen;
    std::vector<LAFs::EmbeddedPicture> pictures;

    for (int style = 0; style < 30; ++style)
        for (const auto picture : { LAFs::ButtonLAF::stylePicture (style), LAFs::SliderLAF::stylePicture (style) })
            if (picture.data != nullptr && seen.insert (picture.data).second)
                pictures.push_back (picture);

    std::int64_t bytes = 0;
    for (const auto& picture : pictures)
        bytes += picture.size;

    for (auto _ : state)
        for (const auto& picture : pictures)
            benchmark::DoNotOptimize (juce::ImageFileFormat::loadFrom (picture.data, (size_t) picture.size));

    state.counters["pictures"] = (double) pictures.size();
    state.SetBytesProcessed (state.iterations() * bytes);
}
} // namespace

BENCHMARK (DrawKnob)
    ->ArgNames ({ "style", "w", "h" })
    ->Args ({ 3, 285, 281 }) // saturation, the largest strip
    ->Args ({ 1, 108, 145 }) // main out
    ->Args ({ 4, 133, 175 }) // oomph
    ->Args ({ 12, 88, 240 }) // small smoothing knob
    ->Args ({ 9, 116, 38 }) // clipper threshold, value in the picture
    ->Args ({ 10, 77, 38 }) // oversampling-type selector
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (DrawButton)
    ->ArgNames ({ "style", "w", "h" })
    ->Args ({ 2, 78, 78 })
    ->Args ({ 11, 73, 132 })
    ->Args ({ 23, 70, 38 })
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (DrawPresetBox)->Unit (benchmark::kMicrosecond);
BENCHMARK (DrawPresetListRow)->Unit (benchmark::kMicrosecond);
BENCHMARK (ColdDecodeAllPictures)->Unit (benchmark::kMillisecond);
