#include "dsp/LoudnessMeter.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr int blockSize = 512;

// One stereo block per iteration: copy, two biquads, bin sums and, every
// bin of about 50 ms, a pass over the six-second ring.
void LoudnessMeterProcess (benchmark::State& state)
{
    const auto sampleRate = (double) state.range (0);
    LoudnessMeter meter;
    meter.prepare ({ sampleRate, blockSize, 2 });

    juce::AudioBuffer<double> block (2, blockSize);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            block.setSample (channel, i, std::sin (juce::MathConstants<double>::twoPi * 997.0 * i / sampleRate));

    for (auto _ : state)
    {
        meter.process (block, 2, 2);
        benchmark::DoNotOptimize (meter.getReading());
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}
} // namespace

BENCHMARK (LoudnessMeterProcess)->ArgName ("rate")->Arg (44100)->Arg (96000);
