// Costs of the editor window: opening it (construction to the first full
// paint) with the image cache cold and warm, one full repaint at the double
// size, and one tick of every editor timer with the repaints it asks for, idle
// and with music, at both sizes.

#include "editor/PluginEditor.h"
#include "unit/editor/EditorTestSupport.h"
#include "unit/editor/EditorTicks.h"
#include "unit/processor/TemporaryDocumentsFolder.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
// One processor for every benchmark, with its presets in a throw-away folder.
struct EditorBenchRig
{
    EditorBenchRig() { processor->prepareToPlay (44100.0, 512); }

    // In this order: the processor goes before its folder, the folder before JUCE.
    const juce::ScopedJuceInitialiser_GUI gui;
    const TemporaryDocumentsFolder documents;
    const std::unique_ptr<PluginProcessor> processor = std::make_unique<PluginProcessor>();
};

EditorBenchRig& rig()
{
    static EditorBenchRig instance;
    return instance;
}

void paintWhole (juce::Component& component, juce::Image& image)
{
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
}

void OpenEditor (benchmark::State& state, bool coldImageCache)
{
    auto& processor = *rig().processor;
    juce::Image image (juce::Image::ARGB, 514, 552, true);

    for (auto _ : state)
    {
        if (coldImageCache)
        {
            state.PauseTiming();
            juce::ImageCache::releaseUnusedImages();
            state.ResumeTiming();
        }

        PluginEditor editor (processor);
        paintWhole (editor, image);
        benchmark::DoNotOptimize (image.getPixelData());
    }
}

void OpenEditorColdImageCache (benchmark::State& state) { OpenEditor (state, true); }
void OpenEditorWarmImageCache (benchmark::State& state) { OpenEditor (state, false); }

void RepaintEditorAtDoubleSize (benchmark::State& state)
{
    PluginEditor editor (*rig().processor);
    editor.setSize (1028, 1104);
    juce::Image image (juce::Image::ARGB, 1028, 1104, true);
    paintWhole (editor, image); // the first draw attaches every look-and-feel

    for (auto _ : state)
    {
        paintWhole (editor, image);
        benchmark::DoNotOptimize (image.getPixelData());
    }
}

// What one tick of every editor timer costs the message thread: the ticks
// and the repaints of the areas they ask for. Idle, the meters have fallen and
// nothing moves; with music a sine plays between the ticks, as much audio as
// the page's timer period holds.
void EditorTick (benchmark::State& state, bool withMusic)
{
    auto& processor = *rig().processor;
    const auto width = static_cast<int> (state.range (0));
    const auto height = width * 552 / 514;
    PluginEditor editor (processor);
    editor.setSize (width, height);
    auto& repaints = EditorTestSupport::countRepaints (editor);
    juce::Image image (juce::Image::ARGB, width, height, true);
    paintWhole (editor, image);

    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    auto phase = 0.0;
    const auto play = [&]
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (channel, i, withMusic ? 0.5f * static_cast<float> (std::sin (phase + 0.0142 * i)) : 0.0f);

        phase += 0.0142 * block.getNumSamples();
        processor.processBlock (block, midi);
    };

    // Idle: long enough of silence for the loudness window to empty and every
    // meter to fall.
    for (int i = 0; i < (withMusic ? 100 : 700); ++i)
    {
        play();
        tickEditor (editor, processor);
    }

    for (auto _ : state)
    {
        state.PauseTiming();
        play();
        play();
        state.ResumeTiming();

        tickEditor (editor, processor);
        juce::Graphics g (image);
        g.reduceClipRegion (repaints.areas);
        editor.paintEntireComponent (g, false);
        repaints.clear();
        benchmark::DoNotOptimize (image.getPixelData());
    }
}

void IdleEditorTick (benchmark::State& state) { EditorTick (state, false); }
void EditorTickWithMusic (benchmark::State& state) { EditorTick (state, true); }
} // namespace

BENCHMARK (OpenEditorColdImageCache)->Unit (benchmark::kMillisecond);
BENCHMARK (OpenEditorWarmImageCache)->Unit (benchmark::kMillisecond);
BENCHMARK (RepaintEditorAtDoubleSize)->Unit (benchmark::kMillisecond);
BENCHMARK (IdleEditorTick)->Arg (514)->Arg (1028)->Unit (benchmark::kMicrosecond);
BENCHMARK (EditorTickWithMusic)->Arg (514)->Arg (1028)->Unit (benchmark::kMicrosecond);
