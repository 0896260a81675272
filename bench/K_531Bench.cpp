/*
 * Times K_531::process, called once per sample, for curves 0 and 1. The sine is restored before
 * each pass, and the items count single samples, not stereo frames.
 */
#include "dsp/K_531.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int blockSize = 512;

// Per-sample cost of a stage on a full-scale sine, channels interleaved as the chain runs them.
void K_531PerSample (benchmark::State& state)
{
    stk::DSPContext context;
    K_531 stage { context };
    stage.setCurve ((int) state.range (0));
    stage.prepare ({ 48000.0, blockSize, 2 });
    stage.setDrive (0.8f);

    std::vector<double> signal (blockSize);

    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = std::sin (0.05 * (double) i);

    auto block = signal;

    for (auto _ : state)
    {
        // Both vectors have the same size, so this copies the samples without a new allocation.
        block = signal;

        // Even samples go to channel 0 and odd ones to channel 1, 256 calls each per pass.
        for (int i = 0; i < blockSize; ++i)
            stage.process (&block[(size_t) i], i % 2);

        benchmark::DoNotOptimize (block.data());
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}
} // namespace

BENCHMARK (K_531PerSample)->ArgName ("curve")->Arg (0)->Arg (1);
