/*
 * Resizes the destination to the source's shape and then fills it, so none of its old content
 * survives a call. Copies between equal sample types go through JUCE's copyFrom, conversions
 * through a plain per-sample loop.
 */
#include "dsp/BufferCopy.h"

namespace
{
template <typename Source, typename Destination>
void takeSize (const juce::AudioBuffer<Source>& source, juce::AudioBuffer<Destination>& destination)
{
    // The flags drop old content, skip clearing extra space and avoid reallocation: a destination
    // allocated for 512 samples takes 300 in the same memory. The caller must then fill it.
    destination.setSize (source.getNumChannels(), source.getNumSamples(), false, false, true);
}

template <typename Source, typename Destination>
void convert (const juce::AudioBuffer<Source>& source, juce::AudioBuffer<Destination>& destination)
{
    takeSize (source, destination);

    for (int channel = 0; channel < source.getNumChannels(); ++channel)
    {
        const auto* in = source.getReadPointer (channel);
        auto* out = destination.getWritePointer (channel); // marks the destination not clear

        for (int i = 0; i < source.getNumSamples(); ++i)
            out[i] = static_cast<Destination> (in[i]);
    }
}
} // namespace

void copyBuffer (const juce::AudioBuffer<double>& source, juce::AudioBuffer<double>& destination)
{
    takeSize (source, destination);

    // JUCE's copyFrom honours the clear flags: a clear source zeroes a written
    // destination and leaves a clear one untouched.
    for (int channel = 0; channel < source.getNumChannels(); ++channel)
        destination.copyFrom (channel, 0, source, channel, 0, source.getNumSamples());
}

void copyFloatToDouble (const juce::AudioBuffer<float>& source, juce::AudioBuffer<double>& destination)
{
    convert (source, destination);
}

void copyDoubleToFloat (const juce::AudioBuffer<double>& source, juce::AudioBuffer<float>& destination)
{
    // Rounds to float precision without clipping, so 1.5 stays 1.5.
    convert (source, destination);
}
