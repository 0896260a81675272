#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

// A gain that glides across each block from the gain reached at the end of the
// previous block to the latest target. Targets may be set from any thread.
class GainRamp
{
public:
    void setTarget (double gain);
    // The next block applies this gain flat, without a ramp.
    void setGain (double gain);
    void apply (juce::AudioBuffer<double>& buffer);

    double scale { 1.0 };
    std::atomic<double> target { 0.0 };
    std::atomic<double> current { 0.0 };
};
