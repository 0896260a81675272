/*
 * Times Decimator::decimate on a fixed sine: each iteration offers 1024 input samples, asks for
 * 512 output samples and counts those 512 as its items.
 */
#include "dsp/Decimator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int outputBlock = 512;
constexpr int ratio = 2;

// Cost per output sample of the 82-tap kernel at the 2x factor.
void DecimatorDecimate (benchmark::State& state)
{
    Decimator decimator;
    decimator.initialize (48000.0, 0.43f * 48000.0, ratio, 80);

    std::vector<double> input (outputBlock * ratio);

    for (size_t i = 0; i < input.size(); ++i)
        input[i] = std::sin (0.02 * (double) i);

    std::vector<double> output (outputBlock);

    for (auto _ : state)
    {
        decimator.decimate (input.data(), output.data(), outputBlock);
        // Handing out the pointer and then clobbering memory makes the compiler treat the samples
        // as read, so it cannot drop the writes to output.
        benchmark::DoNotOptimize (output.data());
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * outputBlock);
}
} // namespace

BENCHMARK (DecimatorDecimate);
