#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

// One band of the channel strip's high shelf: a high-passed copy of the
// signal, ramped to the band's level over each block and added back.
class K720ShelfBand
{
public:
    K720ShelfBand();

    // Clears the filter state and re-applies the requested cutoff at the new rate.
    void prepare (const juce::dsp::ProcessSpec& spec);

    // Real-time safe. Cutoffs are kept within what the filter can realise at
    // the current rate; the request is kept for the next prepare.
    void setCutoff (double hz) noexcept;
    void setTargetGain (float gain) noexcept { targetGain = gain; }

    // Adds the band to the prepared channels of the signal; the level ramps
    // from the current to the target gain, which then becomes current, also
    // for a block of no samples.
    void addTo (juce::AudioBuffer<double>& signal, bool inverted) noexcept;
    void clearState() noexcept { filter.reset(); }

    double getCutoff() const noexcept { return filter.getCutoffFrequency(); }
    float getTargetGain() const noexcept { return targetGain; }
    float getCurrentGain() const noexcept { return currentGain; }

private:
    juce::dsp::StateVariableTPTFilter<double> filter;
    juce::AudioBuffer<double> bandBuffer;
    double sampleRate = 44100.0;
    size_t numChannels = 2;
    double requestedCutoff;
    float targetGain = 1.0f;
    float currentGain = 1.0f;
};
