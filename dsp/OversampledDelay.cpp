/*
 * Raises a path's delay to a whole number of base-rate samples by holding back the oversampled
 * signal. The static helpers work out the padding, setDelay takes it, and process swaps samples
 * through one ring per prepared channel.
 */
#include "dsp/OversampledDelay.h"

#include <cmath>

int OversampledDelay::wholeDelay (double delay) noexcept
{
    constexpr double tolerance = 1.0e-9;
    return static_cast<int> (std::ceil (delay - tolerance));
}

int OversampledDelay::paddingToWholeDelay (double delay, int factor) noexcept
{
    // With delay 9.625 and factor 8, (10 - 9.625) * 8 gives 3.
    const auto padding = std::lround ((wholeDelay (delay) - delay) * factor);
    return juce::jlimit (0, maximumDelay, static_cast<int> (padding));
}

void OversampledDelay::prepare (int numChannels)
{
    memory.assign (static_cast<size_t> (juce::jmax (0, numChannels)), {});
    position = 0;
}

void OversampledDelay::setDelay (int samples) noexcept
{
    const auto limited = juce::jlimit (0, maximumDelay, samples);

    // An unchanged length keeps the audio in the rings; a new one could leave position past its
    // end.
    if (limited == delay)
        return;

    delay = limited;
    clear();
}

void OversampledDelay::clear() noexcept
{
    position = 0;

    for (auto& channel : memory)
        channel.fill (0.0);
}

void OversampledDelay::process (juce::dsp::AudioBlock<double> block) noexcept
{
    if (delay == 0)
        return;

    const auto channels = juce::jmin (block.getNumChannels(), memory.size());
    const auto numSamples = static_cast<int> (block.getNumSamples());

    for (size_t channel = 0; channel < channels; ++channel)
    {
        auto& ring = memory[channel];
        auto* samples = block.getChannelPointer (channel);
        auto index = position;

        for (int i = 0; i < numSamples; ++i)
        {
            // The slot holds the sample from delay steps ago, so one swap both reads and writes.
            std::swap (samples[i], ring[static_cast<size_t> (index)]);
            index = index + 1 == delay ? 0 : index + 1;
        }
    }

    position = (position + numSamples) % delay;
}
