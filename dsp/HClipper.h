#pragma once

#include "dsp/DriftFilter.h"
#include "dsp/HalfBandOversampler.h"
#include "dsp/OversampledDelay.h"
#include "dsp/SmoothDelayLine.h"

#include <juce_dsp/juce_dsp.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <memory>

// The output clipper: two tone filters that lean in as the clipper works
// harder, a soft-knee ceiling at 4x the rate, a ceiling at the base rate that
// keeps a faint trace of what it cut, a gain-reduction reading held for a
// second, and an output gain. Settings are written by the owner; the reading
// is advanced by the owner once per block.
class HClipper : public juce::MultiTimer
{
public:
    static constexpr int holdTimerId = 5;

    HClipper();
    ~HClipper() override;

    void createOversamplers();
    void resetOversamplers();
    // Zeroes the tone filters' and oversamplers' memory, keeping every setting.
    void clearState() noexcept;
    void prepare (const juce::dsp::ProcessSpec& newSpec);
    // Set before processing starts: the tone filters' drift reads it.
    void setDriftSource (DriftSource& source) noexcept;
    void process (juce::AudioBuffer<double>& buffer);
    void updateLatency();
    // The whole samples the clipper delays by: the delta copy's delay.
    int getLatencyInSamples() const noexcept;
    void timerCallback (int timerId) override;

    void applySoftKnee (juce::dsp::AudioBlock<double> block);
    void applyCeiling (juce::AudioBuffer<double>& buffer);

    std::atomic<bool> holdReleased { false };
    std::atomic<double> ceilingDb { 0.0 };
    std::array<double, 2> softOverDb {};
    std::array<double, 2> hardOverDb {};
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    std::array<std::unique_ptr<HalfBandOversampler>, 4> oversamplers;
    std::atomic<int> oversamplerIndex { 2 };
    // The message thread reports the processor's latency while a host may be
    // preparing on a thread of its own, replacing the oversamplers; so the
    // figure is kept apart from them. The 4x half-band design fixes it,
    // whatever the rate.
    std::atomic<int> latencySamples { 0 };
    std::unique_ptr<SmoothDelayLine> latencyLine;
    // Changed only on the audio thread; the editor and the timers read the
    // value published after each change.
    juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear> gainReduction { 0.0 };
    void publishGainReduction() noexcept;
    double getPublishedGainReduction() const noexcept { return publishedGainReduction.load (std::memory_order_relaxed); }
    DriftFilter toneLow;
    DriftFilter toneHigh;
    std::atomic<double> outputGainDb { 0.0 };
    std::atomic<double> kneeDb { 10.0 };
    std::atomic<bool> kneeEnabled { true };

private:
    std::atomic<double> publishedGainReduction { 0.0 };
    OversampledDelay alignment;

    void updateGainReduction();
    void followClipping();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HClipper)
};
