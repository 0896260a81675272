#pragma once

#include "dsp/DSPContext.h"
#include "dsp/DriftSource.h"
#include "dsp/K720ShelfBand.h"
#include "dsp/K_531.h"
#include "dsp/RandomDrift.h"
#include "dsp/SmoothedFilter.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

// A self-contained stereo sweetening strip in double precision: input trim, a
// drifting input filter, low, mid and high peak bands, a two-band high shelf,
// saturation with a harmonics stage, a slow random drift of every filter
// setting, and an optional mid/side recombination that keeps only the
// processed mid or only the processed side.
//
// The instance name picks the high band's step rule: "k720ModuleMid",
// "k720ModuleSide" (either in any letter case) or the generic one.
class K720Module
{
public:
    K720Module (juce::String name, const juce::dsp::ProcessSpec& spec);

    void prepare (const juce::dsp::ProcessSpec& spec);

    // Set before processing starts; the system source until then.
    void setDriftSource (DriftSource& source) noexcept { driftSource = &source; }

    // In place. Allocates nothing for blocks within the prepared size.
    void process (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi);
    // Zeroes the filters' memory, keeping every setting.
    void clearFilterState() noexcept;

    // Stores a field by its index and re-derives what depends on it; an index
    // no field answers to is ignored. Real-time safe.
    void setParameter (int index, float value);

    // The high band's main setting before drift, as the fields ask for it.
    struct PeakSetting
    {
        float frequency;
        float q;
        float levelDb;
    };

    PeakSetting getHighBandSetting() const noexcept;

    static constexpr size_t numShelfBands = 2;
    const K720ShelfBand& getShelfBand (size_t band) const noexcept { return shelfBands[band]; }

private:
    void processSaturation (juce::AudioBuffer<double>& buffer) noexcept;
    void processHarmonics (juce::AudioBuffer<double>& buffer) noexcept;
    void recombineMidSide (juce::AudioBuffer<double>& buffer, bool keepProcessedMid) const noexcept;

    void setSaturationDrives (float percent) noexcept;
    void updateDrift() noexcept;
    void updateInputFilter (float driftLeft, float driftRight) noexcept;
    void updateLowBand (float driftLeft, float driftRight) noexcept;
    void updateMidBand (float driftLeft, float driftRight) noexcept;
    void updateHighBand (float driftLeft, float driftRight) noexcept;
    void updateHighShelf (float drift) noexcept;

    // Written by setParameter, read by the audio thread; switches are on when not 0.
    std::atomic<float> highBandOn { 1.0f };
    std::atomic<float> highBandQRange { 0.0f };
    std::atomic<float> highBandQOffset { 0.0f };
    std::atomic<float> highBandFrequencyStep { 4.0f };
    std::atomic<float> highBandFrequencyOffset { 0.0f };
    std::atomic<float> highBandPosition { 0.0f };
    std::atomic<float> highBandGainOffset { 0.0f };
    std::atomic<float> highShelfOn { 0.0f };
    std::atomic<float> highShelfTableSet { 1.0f };
    std::atomic<float> highShelfPosition { 0.0f };
    std::atomic<float> highShelfFrequencyOffset { 0.0f };
    std::atomic<float> highShelfGainOffset { 0.0f };
    std::atomic<float> highShelfInvert { 0.0f };
    std::atomic<float> saturationOn { 1.0f };
    std::atomic<float> saturationAmount { 0.0f };
    std::atomic<float> harmonicsAmount { 0.8f };
    std::atomic<float> harmonicsOn { 0.0f };
    std::atomic<float> dualMono { 1.0f };
    std::atomic<float> channelMode { 0.0f };

    juce::String name;
    juce::dsp::ProcessSpec spec;
    juce::AudioBuffer<double> dryBuffer;
    juce::AudioBuffer<double> harmonicsBuffer;
    juce::AudioBuffer<double> referenceBuffer;
    stk::DSPContext context;
    std::array<K720ShelfBand, numShelfBands> shelfBands;
    SmoothedFilter inputFilter { SmoothedFilter::peakType };
    SmoothedFilter lowBandMain { SmoothedFilter::peakType };
    SmoothedFilter lowBandFixed { SmoothedFilter::peakType };
    SmoothedFilter midBandMain { SmoothedFilter::peakType };
    SmoothedFilter midBandFixed { SmoothedFilter::peakType };
    SmoothedFilter highBandMain { SmoothedFilter::peakType };
    SmoothedFilter highBandFixed { SmoothedFilter::peakType };
    K_531 harmonicsReference1 { context };
    K_531 harmonicsDriven1 { context };
    K_531 harmonicsReference2 { context };
    K_531 harmonicsDriven2 { context };
    K_531 saturation2 { context };
    K_531 saturation1 { context };
    DriftSource* driftSource { &DriftSource::system() };
    juce::uint32 lastInputDriftTime = 0;
    juce::uint32 lastShelfDriftTime = 0;
    juce::uint32 lastLowDriftTime = 0;
    juce::uint32 lastMidDriftTime = 0;
    juce::uint32 lastHighDriftTime = 0;

    // Handed to the peak filters at the next prepare, so it follows the
    // previous prepare's rate.
    int filterSmoothingPower;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (K720Module)
};
