#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iomanip>

// True when no sample of the buffer is a NaN or an infinity.
template <typename Sample>
bool allFinite (const juce::AudioBuffer<Sample>& audio)
{
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (audio.getSample (channel, i)))
                return false;

    return true;
}

// The RMS over all channels from sample `from` to the end.
template <typename Sample>
double rmsFrom (const juce::AudioBuffer<Sample>& audio, int from)
{
    double sum = 0.0;

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = from; i < audio.getNumSamples(); ++i)
            sum += juce::square (static_cast<double> (audio.getSample (channel, i)));

    return std::sqrt (sum / (audio.getNumChannels() * (audio.getNumSamples() - from)));
}

// Passes when both hold the same samples to the bit (so -0 differs from 0, and
// a NaN matches only the same NaN); a failure names the first sample that differs.
inline testing::AssertionResult sameBits (juce::dsp::AudioBlock<const double> a, juce::dsp::AudioBlock<const double> b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return testing::AssertionFailure() << a.getNumChannels() << " x " << a.getNumSamples() << " samples against " << b.getNumChannels() << " x " << b.getNumSamples();

    for (size_t channel = 0; channel < a.getNumChannels(); ++channel)
        for (size_t i = 0; i < a.getNumSamples(); ++i)
            if (std::memcmp (a.getChannelPointer (channel) + i, b.getChannelPointer (channel) + i, sizeof (double)) != 0)
                return testing::AssertionFailure() << "channel " << channel << ", sample " << i << ": " << std::setprecision (17) << a.getSample ((int) channel, (int) i) << " against " << b.getSample ((int) channel, (int) i);

    return testing::AssertionSuccess();
}
