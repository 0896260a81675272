/*
 * Times HClipper::process on 512-sample stereo blocks at two sample rates. The source signal is
 * built once, and each iteration copies it into the working buffer first, so every pass starts
 * from the same samples and not from the last result.
 */
#include "dsp/HClipper.h"

#include <benchmark/benchmark.h>

namespace
{
void hClipperProcess (benchmark::State& state)
{
    const auto sampleRate = static_cast<double> (state.range (0));
    HClipper clipper;
    clipper.prepare ({ sampleRate, 512, 2 });
    clipper.ceilingDb = -6.0;
    clipper.kneeDb = 4.0;

    // A loud signal keeps both clipping stages and the hold busy.
    juce::AudioBuffer<double> source (2, 512);
    // The fixed seed gives every run the same noise.
    juce::Random random (3);

    // Peaks come near 1.5 + 0.1 = 1.6, while -6 dB is about 0.5.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < source.getNumSamples(); ++i)
            source.setSample (channel, i, 1.5 * std::sin (0.05 * i) + 0.2 * (random.nextDouble() - 0.5));

    juce::AudioBuffer<double> buffer (2, 512);

    for (auto _ : state)
    {
        // This copy is inside the timed loop, so its cost is part of the result.
        for (int channel = 0; channel < 2; ++channel)
            buffer.copyFrom (channel, 0, source, channel, 0, source.getNumSamples());

        clipper.gainReduction.skip (buffer.getNumSamples());
        clipper.process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * buffer.getNumSamples());
}
} // namespace

BENCHMARK (hClipperProcess)->Arg (44100)->Arg (96000);
