// Costs of the editor window: opening it (construction to the first full
// paint) with the image cache cold and warm, one full repaint at the double
// size, and the repaint of the level panel that the page's 30 ms timer asks for.

#include "editor/PluginEditor.h"
#include "tests/unit/processor/TemporaryDocumentsFolder.h"

#include <benchmark/benchmark.h>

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

// What one tick of the page timer costs the message thread: the tick itself
// and the repaint of the level panel's area it asks for, at the double size.
void PageTimerTickWithLevelPanelRepaint (benchmark::State& state)
{
    PluginEditor editor (*rig().processor);
    editor.setSize (1028, 1104);
    auto& page = editor.getMainPage();
    juce::Image image (juce::Image::ARGB, 1028, 1104, true);
    paintWhole (editor, image);
    const auto area = page.getLevelPanelRepaintArea();

    for (auto _ : state)
    {
        page.timerCallback (PluginGUI::pageTimer);
        juce::Graphics g (image);
        g.reduceClipRegion (area);
        editor.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelData());
    }
}
} // namespace

BENCHMARK (OpenEditorColdImageCache)->Unit (benchmark::kMillisecond);
BENCHMARK (OpenEditorWarmImageCache)->Unit (benchmark::kMillisecond);
BENCHMARK (RepaintEditorAtDoubleSize)->Unit (benchmark::kMillisecond);
BENCHMARK (PageTimerTickWithLevelPanelRepaint)->Unit (benchmark::kMicrosecond);
