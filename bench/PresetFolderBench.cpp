// Creating one processor over a preset folder of 100, 1,000 and 5,000
// presets with typical names and contents, as a host does for every instance
// it makes: the start-up lists, orders and checks every preset file. The
// folder is made once, so the file cache is warm and every timed creation
// after the first finds the folder unchanged. "files_written" counts the
// presets that the timed creations wrote; over an unchanged folder it should
// stay 0. Run pinned to one core (tools/bench.sh).

#include "processor/Identifiers.h"
#include "processor/Platform.h"
#include "processor/PluginProcessor.h"
#include "unit/processor/TemporaryDocumentsFolder.h"

#include <benchmark/benchmark.h>

namespace
{
const char* const nameWords[] = { "Warm", "Bus", "Drums", "Vocal", "Glue", "Master", "Tape", "Crush", "Air", "Soft", "Punch", "Wide" };

// A name like "0042 Tape Glue Bus": a number keeps the names apart, the
// words give them the length and spread of real ones.
juce::String typicalName (int i)
{
    juce::String name = juce::String (i).paddedLeft ('0', 4);

    for (int word = 0; word < 1 + i % 3; ++word)
        name << " " << nameWords[(i * 7 + word * 5) % static_cast<int> (std::size (nameWords))];

    return name;
}

class PresetFolder
{
public:
    explicit PresetFolder (int presetCount)
    {
        // A preset as the preset bar saves it: every parameter and the
        // settings an edited state carries.
        juce::MemoryBlock preset;
        {
            PluginProcessor processor;
            processor.setExtraProperty (1, presetIndexKey, extraChildType);
            processor.setExtraProperty ("1.1.2", versionKey, extraChildType);
            processor.setExtraProperty (0, redDotStateKey, extraChildType);
            processor.getStateInformation (preset);
        }

        for (int i = 0; i < presetCount; ++i)
            presets.getChildFile (typicalName (i) + presetExtension).replaceWithData (preset.getData(), preset.getSize());

        // The first instance stores every name and position once; then every
        // file is dated in the past, so that a later write shows.
        {
            PluginProcessor settle;
        }

        for (const auto& file : presetFiles())
            file.setLastModificationTime (pastDate);
    }

    int filesWrittenSinceSetUp() const
    {
        int written = 0;

        for (const auto& file : presetFiles())
            written += file.getLastModificationTime() != pastDate ? 1 : 0;

        return written;
    }

private:
    juce::Array<juce::File> presetFiles() const { return presets.findChildFiles (juce::File::findFiles, false, "*"); }

    const juce::Time pastDate { 2020, 0, 1, 12, 0 };
    const TemporaryDocumentsFolder documents;
    const juce::File presets { Platform::getProductFolder ("Presets") };
};

void BM_CreateProcessorOverPresets (benchmark::State& state)
{
    const PresetFolder folder (static_cast<int> (state.range (0)));

    for (auto _ : state)
    {
        PluginProcessor processor;
        benchmark::DoNotOptimize (processor.presetFiles.size());
    }

    state.counters["files_written"] = folder.filesWrittenSinceSetUp();
}
} // namespace

BENCHMARK (BM_CreateProcessorOverPresets)
    ->ArgName ("presets")
    ->Arg (100)
    ->Arg (1000)
    ->Arg (5000)
    ->Unit (benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
