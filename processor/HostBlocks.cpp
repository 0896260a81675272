/*
 * Walks every channel sample by sample, either rewriting bad values in place or stopping at the
 * first non-finite one; neither function allocates.
 */
#include "processor/HostBlocks.h"

#include <cmath>

namespace HostBlocks
{
void makeSafe (juce::AudioBuffer<double>& buffer) noexcept
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);

        // Finiteness is tested before limiting because NaN compares false with both bounds and
        // would pass through jlimit unchanged.
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            samples[i] = std::isfinite (samples[i]) ? juce::jlimit (-largestInput, largestInput, samples[i]) : 0.0;
    }
}

bool isFinite (const juce::AudioBuffer<double>& buffer) noexcept
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const auto* samples = buffer.getReadPointer (channel);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (samples[i]))
                return false;
    }

    // A buffer without channels or samples also counts as finite.
    return true;
}
} // namespace HostBlocks
