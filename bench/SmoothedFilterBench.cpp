#include "dsp/SmoothedFilter.h"

#include <benchmark/benchmark.h>

namespace
{
void smoothedFilterProcess (benchmark::State& state)
{
    const auto sampleRate = static_cast<double> (state.range (0));
    SmoothedFilter filter (SmoothedFilter::peakType);
    filter.prepare ({ sampleRate, 512, 2 });
    filter.setFrequency (80.0f, 82.0f);
    filter.setGain (1.4f, -1.0f);

    juce::AudioBuffer<double> buffer (2, 512);
    juce::Random random (1);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, random.nextDouble() * 2.0 - 1.0);

    for (auto _ : state)
    {
        filter.process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * buffer.getNumSamples());
}
} // namespace

BENCHMARK (smoothedFilterProcess)->Arg (44100)->Arg (96000);
