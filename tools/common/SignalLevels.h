#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Peak and RMS of a whole buffer, all channels together, in dBFS (full scale is
// a sample value of 1). RMS is the plain mean square: a full-scale sine reads -3.01.
struct SignalLevels
{
    double peakDb { 0.0 };
    double rmsDb { 0.0 };

    template <typename Sample>
    static SignalLevels measure (const juce::AudioBuffer<Sample>& buffer);

    // "<label> peak -6.02 dBFS rms -9.03 dBFS"; silence reads -inf.
    juce::String describe (const juce::String& label) const;
};
