/*
 * Times K720Module::process on stereo noise for two set-ups at two sample rates. The second
 * benchmark argument picks one row from three parallel tables: a name, the parameters set before
 * prepare and those set after it. Each iteration then copies the same noise into the working block
 * and processes it there.
 */
#include "dsp/K720Module.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace
{
constexpr int blockSize = 512;

using Calls = std::vector<std::pair<int, float>>;

// The processor's Mid instance at Sweet 100 (high band, saturation, harmonics,
// mid/side recombination) and its Stereo instance (two-band shelf, separate drift).
const Calls configurations[] = {
    { { 33, 1.0f }, { 34, 0.0f }, { 35, 0.0f }, { 36, 4.0f }, { 37, 0.0f }, { 39, 0.0f }, { 62, 1.0f }, { 61, 0.0f }, { 50, 1.0f }, { 45, 1.0f }, { 40, 0.0f } },
    { { 33, 0.0f }, { 62, 0.0f }, { 61, 1.0f }, { 50, 0.0f }, { 45, 0.0f }, { 40, 1.0f }, { 41, 1.0f }, { 42, 1.0f }, { 43, 0.0f }, { 44, -2.5f }, { 73, 0.0f } },
};

// Row for row with configurations, but applied after prepare. An index may occur in both: in row
// 0, parameter 39 is 0 before prepare and 1 after it.
const Calls sweetSettings[] = {
    { { 38, 100.0f }, { 48, 25.0f }, { 46, 19.9f }, { 39, 1.0f } },
    { { 42, 100.0f } },
};

// A new instance needs a row here, in configurations and in sweetSettings, since one index reads
// all three without a bounds check.
const char* const names[] = { "k720ModuleMid", "k720ModuleStereo" };

void K720ModuleProcess (benchmark::State& state)
{
    const auto sampleRate = (double) state.range (0);
    const auto instance = (size_t) state.range (1);

    // Construction uses 44100 whatever the benchmark's rate; the prepare call below passes the
    // rate under test.
    K720Module module { names[instance], { 44100.0, blockSize, 2 } };

    for (const auto& [index, value] : configurations[instance])
        module.setParameter (index, value);

    module.prepare ({ sampleRate, blockSize, 2 });

    for (const auto& [index, value] : sweetSettings[instance])
        module.setParameter (index, value);

    juce::Random random (1);
    juce::AudioBuffer<double> source (2, blockSize);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            source.setSample (channel, i, random.nextDouble() - 0.5);

    juce::AudioBuffer<double> block (2, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        // Restores the input, so no pass works on processed samples; the copy is timed too.
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, source, channel, 0, blockSize);

        module.process (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}
} // namespace

BENCHMARK (K720ModuleProcess)->ArgNames ({ "rate", "instance" })->ArgsProduct ({ { 44100, 96000 }, { 0, 1 } });
