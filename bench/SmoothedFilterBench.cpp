/*
 * Times SmoothedFilter on stereo noise in two ways: one filter through process at two sample
 * rates, and several filters through a single processChain call at 44100. Filters are prepared and
 * set before the loop, and the noise is made once, so the loop holds only the filtering.
 */
#include "dsp/SmoothedFilter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
// White noise between -1 and 1; the fixed seed gives both benchmarks the same samples.
juce::AudioBuffer<double> stereoNoise()
{
    juce::AudioBuffer<double> buffer (2, 512);
    juce::Random random (1);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, random.nextDouble() * 2.0 - 1.0);

    return buffer;
}

void smoothedFilterProcess (benchmark::State& state)
{
    const auto sampleRate = static_cast<double> (state.range (0));
    SmoothedFilter filter (SmoothedFilter::peakType);
    filter.prepare ({ sampleRate, 512, 2 });
    filter.setFrequency (80.0f, 82.0f);
    filter.setGain (1.4f, -1.0f);

    auto buffer = stereoNoise();

    // The buffer is not refilled, so each pass runs on what the last one left in it.
    for (auto _ : state)
    {
        filter.process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * buffer.getNumSamples());
}

// A chain as the strips run it, all filters in one pass.
void smoothedFilterChain (benchmark::State& state)
{
    // filters owns the objects and chain only points to them. The unique_ptrs keep each object at
    // its address while the vector grows, so pointers taken inside the loop stay valid.
    std::vector<std::unique_ptr<SmoothedFilter>> filters;
    std::vector<SmoothedFilter*> chain;

    for (int k = 0; k < state.range (0); ++k)
    {
        filters.push_back (std::make_unique<SmoothedFilter> (SmoothedFilter::peakType));
        filters.back()->prepare ({ 44100.0, 512, 2 });
        // Spreads the filters out: the third (k = 2) gets 240 and 246.
        filters.back()->setFrequency (80.0f * (float) (k + 1), 82.0f * (float) (k + 1));
        filters.back()->setGain (1.4f, 0.7f);
        chain.push_back (filters.back().get());
    }

    auto buffer = stereoNoise();

    for (auto _ : state)
    {
        SmoothedFilter::processChain (chain.data(), chain.size(), buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    // Items are sample frames whatever the chain's length, so divide the time per item by the
    // filter count to compare chains.
    state.SetItemsProcessed (state.iterations() * buffer.getNumSamples());
}
} // namespace

BENCHMARK (smoothedFilterProcess)->Arg (44100)->Arg (96000);
BENCHMARK (smoothedFilterChain)->ArgName ("filters")->Arg (2)->Arg (5)->Arg (7);
