#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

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
