#pragma once

#include "dsp/SecondOrderIIRFilter.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <vector>

// BS.1770 loudness (K-weighting and channel weights) of the last six seconds,
// refreshed every time a bin of about 50 ms completes. Missing bins count as
// silence until six seconds have passed.
class LoudnessMeter
{
public:
    LoudnessMeter();

    // Allocates the window for the spec's rate and channels and clears it.
    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();

    // Audio thread. The bus channel counts are accepted for the caller's
    // convenience; the meter follows the block's own channels.
    void process (const juce::AudioBuffer<double>& block, int numInputChannels, int numOutputChannels);

    // Any thread.
    float getReading() const noexcept { return loudnessReading.load (std::memory_order_relaxed); }

    static constexpr float floorReading = -300.0f;
    // ITU-R BS.1770's absolute gate: a window that reads at or below it holds
    // no programme, such as a stopped signal's fading filter tail.
    static constexpr float absoluteGate = -70.0f;

private:
    void addToCurrentBin (int start, int count, size_t channels) noexcept;
    void completeBin (size_t channels) noexcept;

    juce::AudioBuffer<double> workBuffer;
    SecondOrderIIRFilter shelfStage;
    SecondOrderIIRFilter highPassStage;
    int ringBins = 0;
    int samplesPerBin = 1;
    int ringSamples = 1;
    std::vector<std::vector<double>> binRing;
    int binIndex = 0;
    int samplesInBin = 0;
    std::vector<double> windowMeanSquare;
    std::vector<double> channelWeights;
    std::atomic<float> loudnessReading { floorReading };
};
