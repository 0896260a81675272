// The plug-in's half-band oversampler against JUCE's, up and down through a
// 512-sample stereo block, at each factor the processor uses.

#include "dsp/HalfBandOversampler.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int blockSize = 512;

// Shared by both benchmarks, so the two oversamplers get the same noise and the same calls. Any
// type with initProcessing, processSamplesUp and processSamplesDown fits; initProcessing has to
// come first, with the largest block size that will follow.
template <typename Oversampler>
void runUpAndDown (benchmark::State& state, Oversampler& oversampler)
{
    oversampler.initProcessing (blockSize);
    juce::AudioBuffer<double> buffer (2, blockSize);
    juce::Random random (3);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (channel, i, random.nextDouble() - 0.5);

    // The block only refers to the buffer's memory, so the buffer must outlive it. The way down
    // writes back into that memory, and the next iteration goes up from that result.
    juce::dsp::AudioBlock<double> block (buffer);

    for (auto _ : state)
    {
        oversampler.processSamplesUp (block);
        oversampler.processSamplesDown (block);
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}

void BM_JuceOversampling (benchmark::State& state)
{
    // The factor index is a power of two: 1, 2 and 3 give 2x, 4x and 8x.
    juce::dsp::Oversampling<double> oversampler (2, (size_t) state.range (0), juce::dsp::Oversampling<double>::filterHalfBandFIREquiripple, true, false);
    runUpAndDown (state, oversampler);
}

void BM_HalfBandOversampler (benchmark::State& state)
{
    HalfBandOversampler oversampler (2, (size_t) state.range (0), false);
    runUpAndDown (state, oversampler);
}
} // namespace

// DenseRange includes both ends, so this registers 1, 2 and 3.
BENCHMARK (BM_JuceOversampling)->ArgName ("factorIndex")->DenseRange (1, 3)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_HalfBandOversampler)->ArgName ("factorIndex")->DenseRange (1, 3)->Unit (benchmark::kMicrosecond);
