#pragma once

#include "dsp/Decimator.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

// Oversampler by zero-order hold (each sample repeated) with a windowed-sinc
// decimator per channel on the way down. Upsampling and downsampling are
// separate calls; the caller processes the oversampled buffer in between.
class OverSampling
{
public:
    OverSampling() = default;

    // Factors below 1 are ignored.
    void setOverSamplingRate (float value) noexcept;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset (int numChannels) noexcept;

    // oversampledOut takes channels × (factor × prepared block) samples; past
    // factor × the input's length they are zero.
    void process (const juce::AudioBuffer<double>& input, juce::AudioBuffer<double>& oversampledOut);

    // Decimates oversampledIn (one or two channels) into output's sample count.
    void decimator (juce::AudioBuffer<double>& output, juce::AudioBuffer<double>& oversampledIn) noexcept;

    // The delay of the way up and down, in base-rate samples; not a whole number.
    double getLatencyInSamples() const noexcept;

private:
    float inverseRatio = 2.0f;
    float ratio = 0.5f;
    float oversamplePassBand = 0.43f;
    int kernelSize = 80;
    juce::OwnedArray<juce::ZeroOrderHoldInterpolator> channelIntepolator;
    juce::AudioBuffer<float> oversampledBuffer;
    juce::AudioBuffer<float> inputBuffer;
    Decimator decimatorLeft;
    Decimator decimatorRight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OverSampling)
};
