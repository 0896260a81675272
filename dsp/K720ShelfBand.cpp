#include "dsp/K720ShelfBand.h"

#include "dsp/BufferCopy.h"

#include <algorithm>

namespace
{
// The TPT design turns unstable once the cutoff passes Nyquist (tables reach
// 19 kHz, beyond Nyquist at 32 kHz and below); keep it where the peak filters
// of the strip keep theirs.
constexpr double highestCutoffRatio = 0.476;
constexpr double lowestCutoff = 5.0;
} // namespace

K720ShelfBand::K720ShelfBand() :
    requestedCutoff (filter.getCutoffFrequency())
{
    filter.setType (juce::dsp::StateVariableTPTFilterType::highpass);
}

void K720ShelfBand::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    numChannels = spec.numChannels;
    filter.prepare (spec);
    setCutoff (requestedCutoff);
    bandBuffer.setSize ((int) spec.numChannels, (int) spec.maximumBlockSize);
}

void K720ShelfBand::setCutoff (double hz) noexcept
{
    requestedCutoff = hz;
    filter.setCutoffFrequency (std::clamp (hz, lowestCutoff, std::max (lowestCutoff, sampleRate * highestCutoffRatio)));
}

void K720ShelfBand::addTo (juce::AudioBuffer<double>& signal, bool inverted) noexcept
{
    const auto numSamples = signal.getNumSamples();
    const auto channels = std::min ((size_t) signal.getNumChannels(), numChannels);

    copyBuffer (signal, bandBuffer);

    auto block = juce::dsp::AudioBlock<double> (bandBuffer).getSubsetChannelBlock (0, channels);
    filter.process (juce::dsp::ProcessContextReplacing<double> (block));

    if (numSamples > 0)
        bandBuffer.applyGainRamp (0, numSamples, currentGain, targetGain);

    currentGain = targetGain;

    if (inverted)
        bandBuffer.applyGain (-1.0);

    for (int channel = 0; channel < (int) channels; ++channel)
        signal.addFrom (channel, 0, bandBuffer, channel, 0, numSamples);
}
