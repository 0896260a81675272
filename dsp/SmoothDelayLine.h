#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

// A two-channel whole-sample delay for latency compensation. A new delay is
// reached along a linear ramp over rampTime (an audible glide instead of a
// click); the ramp is integer arithmetic in 1/10000 sample.
class SmoothDelayLine
{
public:
    explicit SmoothDelayLine (int maxDelay);

    void setRampTime (float seconds);
    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();

    // Channel 0 or 1 sets that channel; any other value sets both.
    void setDelay (double delaySamples, int channel);
    void pushSample (int channel, double sample);
    // A delay of 0 or more is set first; -1 keeps the current one.
    double popSample (int channel, double delaySamples);
    void process (juce::AudioBuffer<double>& buffer);

    // Takes effect at the next prepare.
    float rampTime { 1.0f };

private:
    struct Ramp
    {
        int current { 0 };
        int target { 0 };
        int countdown { 0 };
        int step { 0 };
        int steps { 0 };

        int advance();
    };

    void setChannelDelay (int channel, int target);

    double sampleRate { 44100.0 };
    juce::AudioBuffer<double> bufferData;
    std::vector<int> writePos;
    std::vector<int> readPos;
    std::array<int, 2> delayInt {};
    int totalSize;
    std::array<Ramp, 2> delayRamp {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmoothDelayLine)
};
