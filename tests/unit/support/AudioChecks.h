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
