#pragma once

#include "dsp/DSPContext.h"
#include "dsp/OnePoleLP.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

// Per-sample saturation stage: a soft clip or a sine fold with a smoothed
// drive that also sets how much of the dry sample is blended back. Keeps
// ramp and DC-tracker state for channels 0 and 1; other channels pass.
class K_531
{
public:
    explicit K_531 (stk::DSPContext& context);
    virtual ~K_531() = default;

    // Real-time safe: plain stores only.
    void setDrive (float amount) noexcept;
    void setCurve (int kind) noexcept;

    void setCutoff (float hz) noexcept;
    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;
    // The same with the given corner instead of the class-wide one, which
    // another instance may be changing at this very moment.
    void prepare (const juce::dsp::ProcessSpec& spec, float cutoffHz) noexcept;

    double getTrackerPole() const noexcept { return lowpass[0].getPole(); }

    void process (double* sample, int channel) noexcept { (this->*processSample) (sample, channel); }

    // A run of one channel's samples in place, with the same result as
    // processing them one by one: the curve is chosen once, and only the DC
    // tracker has to go in sample order.
    void process (double* samples, int numSamples, int channel) noexcept;

    // One corner for every stage in the process: the last setCutoff (or an
    // owner's direct write) decides what every later prepare uses. Atomic
    // because separate plug-in instances may prepare on separate threads.
    inline static std::atomic<float> cutoffFrequency { 3.0f };

    using SampleFunction = void (K_531::*) (double* sample, int channel);
    using CurveFunction = double (K_531::*) (double x, int channel);

    float drive = 0.5f;

    // Does nothing until the first setDrive installs tick.
    SampleFunction processSample = &K_531::bypass;

private:
    static constexpr int numChannels = 2;
    static constexpr double rampSeconds = 0.05;

    void bypass (double*, int) noexcept { }
    void tick (double* sample, int channel) noexcept;

    double softClipCurve (double x, int channel) noexcept;
    double sineFoldCurve (double x, int channel) noexcept;

    void fillAmounts (float* amounts, int numSamples, int channel) noexcept;
    void softClipRun (double* samples, const float* amounts, int numSamples) const noexcept;
    void sineFoldRun (double* samples, const float* amounts, int numSamples, int channel) noexcept;

    CurveFunction curve = &K_531::softClipCurve;
    int curveKind = 0;
    std::array<OnePoleLP, numChannels> lowpass;
    int rate = 44100;
    std::array<juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear>, numChannels> driveRamp;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (K_531)
};
