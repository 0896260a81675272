#pragma once

#include "dsp/DriftSource.h"
#include "dsp/SmoothedFilter.h"

#include <atomic>

// A low-band peak built from the step tables: a main peak whose gain and Q
// follow gainStep and qPair, a companion that deepens cuts, and a fixed
// sub-bass lift. While drift is on, process re-applies the settings every
// 30 ms or so with a tiny random detune. Owners write the fields directly and
// then call applyParameters (0, -1).
class DriftFilter
{
public:
    DriftFilter();

    void prepare (const juce::dsp::ProcessSpec& spec);

    // Set before processing starts; the system source until then.
    void setDriftSource (DriftSource& source) noexcept { driftSource = &source; }

    // A right drift of -1 makes both channels follow the left one.
    void applyParameters (float driftLeft, float driftRight);
    void updateDrift();
    void process (juce::AudioBuffer<double>& buffer);
    void clearState() noexcept;

    SmoothedFilter mainFilter { SmoothedFilter::peakType };
    SmoothedFilter companionFilter { SmoothedFilter::peakType };
    SmoothedFilter fixedFilter { SmoothedFilter::peakType };

    int boosting { 1 };
    juce::uint32 lastDriftTime { 0 };
    std::atomic<float> frequency { 10.0f };
    std::atomic<float> frequencyOffset { 0.0f };
    std::atomic<float> gainStep { -2.0f };
    std::atomic<float> qPair { 1.0f };
    std::atomic<float> qOffset { 0.17f };
    std::atomic<float> gainOffsetDb { 0.0f };
    std::atomic<bool> independentDrift { false };
    std::atomic<bool> driftEnabled { true };

private:
    DriftSource* driftSource { &DriftSource::system() };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DriftFilter)
};
