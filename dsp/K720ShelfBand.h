#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <vector>

// One band of the channel strip's high shelf: a high-passed copy of the
// signal, ramped to the band's level over each block and added back. The
// high-pass is JUCE's StateVariableTPTFilter at its default resonance, with
// JUCE's arithmetic to the bit, both channels at once.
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
    // Zeroes the filter's memory, keeping its settings.
    void clearState() noexcept;

    // first.addTo, then second.addTo, in one pass over the signal. Both
    // bands must have been prepared alike.
    static void addBothTo (K720ShelfBand& first, K720ShelfBand& second, juce::AudioBuffer<double>& signal, bool inverted) noexcept;

    double getCutoff() const noexcept { return cutoff; }
    float getTargetGain() const noexcept { return targetGain; }
    float getCurrentGain() const noexcept { return currentGain; }

private:
    struct Pass;

    static void addInOnePass (K720ShelfBand* const* bands, size_t numBands, juce::AudioBuffer<double>& signal, bool inverted) noexcept;
    void updateCoefficients() noexcept;

    double sampleRate = 44100.0;
    size_t numChannels = 2;
    double requestedCutoff;
    double cutoff;
    double resonance;
    // JUCE's g, R2 and h, g + R2 as its high-pass step reads it, and its two
    // states per channel.
    double g = 0.0, r2 = 0.0, h = 0.0;
    double gPlusR2 = 0.0;
    std::vector<double> s1, s2;
    float targetGain = 1.0f;
    float currentGain = 1.0f;
};
