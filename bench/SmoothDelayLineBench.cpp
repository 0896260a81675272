/*
 * Times SmoothDelayLine::process on a stereo buffer cleared once before the loop, at two sample
 * rates.
 */
#include "dsp/SmoothDelayLine.h"

#include <benchmark/benchmark.h>

namespace
{
void smoothDelayLineProcess (benchmark::State& state)
{
    const auto sampleRate = static_cast<double> (state.range (0));
    SmoothDelayLine line (500);
    line.prepare ({ sampleRate, 512, 2 });
    line.setDelay (120.0, -1); // ramps over the first second of blocks

    juce::AudioBuffer<double> buffer (2, 512);
    buffer.clear();

    // One second is about 86 blocks at 44100 and 188 at 96000; iterations beyond that measure the
    // settled delay.
    for (auto _ : state)
    {
        line.process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * buffer.getNumSamples());
}
} // namespace

BENCHMARK (smoothDelayLineProcess)->Arg (44100)->Arg (96000);
