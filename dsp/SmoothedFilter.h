#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <initializer_list>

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

    // Runs the filters one after another over the buffer, with the same result
    // as calling process on each in turn, in one pass: every sample goes
    // through the whole chain, both channels at once.
    static void processChain (std::initializer_list<SmoothedFilter*> filters, juce::AudioBuffer<double>& buffer);

    float getFrequency (int channel) const;
    float getQ (int channel) const;
    bool isBypassed() const;
    void setBypassed (bool shouldBeBypassed);

    std::atomic<bool> bypassed { false };

private:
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

    // JUCE's second-order IIR section, one per channel: its normalised
    // coefficients and the two values its transposed direct form keeps.
    struct Section
    {
        juce::dsp::IIR::Coefficients<double> coefficients;
        std::array<double, 2> state {};
    };

    void setTargets (RampIndex leftRamp, float left, float right);
    void updateCoefficients();
    void advanceRamps() noexcept;
    bool isActiveFor (const juce::AudioBuffer<double>& buffer) const noexcept;
    void storeState (size_t side, double s1, double s2) noexcept;
    static void runPass (SmoothedFilter* const* filters, size_t length, juce::AudioBuffer<double>& buffer) noexcept;

    double sampleRate { 44100.0 };
    int blockSize { 512 };
    int numChannels { 1 };
    std::array<float, 2> frequencies { 100.0f, 100.0f };
    std::array<float, 2> qualities { 1.0f, 1.0f };
    std::array<float, 2> gains { 1.0f, 1.0f };
    int filterType;
    std::array<Section, 2> sections;
    std::array<Ramp, numRamps> parameterRamps;
    double rampAdvanceSeconds { static_cast<double> (0.0001f) };
    double rampSeconds { static_cast<double> (0.001f) };
    int oversamplingPower { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmoothedFilter)
};
