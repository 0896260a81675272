#pragma once

#include <juce_dsp/juce_dsp.h>

#include <memory>
#include <vector>

// Oversampling by 2, 4, 8 or 16 through cascaded half-band FIR stages: the
// filters, the order of every sum and so the output, to the bit, of
// juce::dsp::Oversampling<double> with filterHalfBandFIREquiripple at maximum
// quality. Each stage keeps a linear history instead of shifting its whole
// state every sample, and computes several outputs at once.
class HalfBandOversampler
{
public:
    // A factor index of 0 to 4 oversamples by 1 (a plain copy) to 16.
    HalfBandOversampler (size_t numChannels, size_t factorIndex, bool useIntegerLatency);
    ~HalfBandOversampler();

    // Allocates; call before processing.
    void initProcessing (size_t maximumNumberOfSamplesBeforeOversampling);
    void reset() noexcept;

    // The oversampled block (every prepared channel) for the caller to process
    // in place before processSamplesDown. Empty before initProcessing.
    juce::dsp::AudioBlock<double> processSamplesUp (const juce::dsp::AudioBlock<const double>& inputBlock) noexcept;
    void processSamplesDown (juce::dsp::AudioBlock<double>& outputBlock) noexcept;

    double getLatencyInSamples() const noexcept;
    size_t getOversamplingFactor() const noexcept { return factor; }

private:
    class Stage;

    double getUncompensatedLatency() const noexcept;
    void updateDelayLine();

    size_t numChannels;
    size_t factor { 1 };
    std::vector<std::unique_ptr<Stage>> stages;
    bool isReady { false };
    bool shouldUseIntegerLatency;
    juce::dsp::DelayLine<double, juce::dsp::DelayLineInterpolationTypes::Thiran> delay { 8 };
    double fractionalDelay { 0.0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalfBandOversampler)
};
