#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

// A stereo peak filter with separate left and right settings. Each setting
// moves along a short linear ramp that advances a fixed number of steps per
// processed block; the coefficients pick up the ramps' positions only when a
// setter or prepare recomputes them, so the audio thread never designs filters
// per block.
class SmoothedFilter
{
public:
    static constexpr int peakType = 2;

    explicit SmoothedFilter (int filterType);

    void prepare (const juce::dsp::ProcessSpec& spec, int newOversamplingPower = 0);
    void reset();
    // Zeroes both filters' memory, keeping settings and coefficients.
    void clearState() noexcept;

    // A right value <= 0 follows the left one; a left frequency <= 0 becomes 5 Hz.
    void setFrequency (float left, float right);
    void setQ (float left, float right);
    void setGain (float left, float right);

    void process (juce::AudioBuffer<double>& buffer);

    float getFrequency (int channel) const;
    float getQ (int channel) const;
    bool isBypassed() const;
    void setBypassed (bool shouldBeBypassed);

    std::atomic<bool> bypassed { false };

private:
    using Duplicator = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<double>, juce::dsp::IIR::Coefficients<double>>;
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    enum RampIndex
    {
        frequencyLeft,
        frequencyRight,
        qLeft,
        qRight,
        gainLeft,
        gainRight,
        numRamps
    };

    void setTargets (RampIndex leftRamp, float left, float right);
    void updateCoefficients();
    static void processChannel (Duplicator& filter, juce::dsp::AudioBlock<double>& block, size_t channel);

    double sampleRate { 44100.0 };
    int blockSize { 512 };
    int numChannels { 1 };
    std::array<float, 2> frequencies { 100.0f, 100.0f };
    std::array<float, 2> qualities { 1.0f, 1.0f };
    std::array<float, 2> gains { 1.0f, 1.0f };
    int filterType;
    Duplicator leftFilter;
    Duplicator rightFilter;
    std::array<Ramp, numRamps> parameterRamps;
    double rampAdvanceSeconds { static_cast<double> (0.0001f) };
    double rampSeconds { static_cast<double> (0.001f) };
    int oversamplingPower { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmoothedFilter)
};
