/*
 * Checks a filter band that is added onto a signal in place under a ramping gain, or subtracted
 * when inverted. The tests run it on repeatable noise and compare the result with the input, with
 * a second band or with a reference made of JUCE operations. Filter state and current gain carry
 * over from block to block, so a band and its reference need the same settings, block lengths and
 * call order to stay comparable.
 */
#include "dsp/K720ShelfBand.h"
#include "unit/support/AudioChecks.h"

#include <gtest/gtest.h>

namespace
{
// Seeded afresh on each call, so equal sizes give equal samples, all from -0.5 up to but not
// including 0.5.
juce::AudioBuffer<double> noise (int numChannels, int numSamples)
{
    juce::Random random (7);
    juce::AudioBuffer<double> buffer (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, random.nextDouble() - 0.5);

    return buffer;
}

K720ShelfBand preparedBand (double rate, int channels)
{
    K720ShelfBand band;
    band.prepare ({ rate, 512, (juce::uint32) channels });
    band.setCutoff (3000.0);
    return band;
}
} // namespace

TEST (K720ShelfBand, InvertedBandSubtractsWhatThePlainOneAdds)
{
    const auto input = noise (2, 256);
    auto plain = input;
    auto inverted = input;
    auto plainBand = preparedBand (48000.0, 2);
    auto invertedBand = preparedBand (48000.0, 2);

    plainBand.setTargetGain (0.5f);
    invertedBand.setTargetGain (0.5f);
    plainBand.addTo (plain, false);
    invertedBand.addTo (inverted, true);

    // If the band contributes b, one output is x + b and the other x - b. Their sum is 2x whatever
    // the filter and the ramp do, and the tolerance only covers rounding.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_NEAR (plain.getSample (channel, i) + inverted.getSample (channel, i), 2.0 * input.getSample (channel, i), 1.0e-12);

    // The sum above would also hold if neither band added a thing, so one sample has to differ
    // from the input.
    EXPECT_NE (plain.getSample (0, 100), input.getSample (0, 100));
}

TEST (K720ShelfBand, GainRampsOverTheBlockAndEvenAnEmptyBlockLandsOnTheTarget)
{
    auto band = preparedBand (48000.0, 2);
    band.setTargetGain (0.0f);

    // From 1 towards 0: the first sample still carries the full band.
    auto ramped = noise (2, 64);
    auto reference = ramped;
    auto referenceBand = preparedBand (48000.0, 2);
    band.addTo (ramped, false);
    referenceBand.addTo (reference, false);
    EXPECT_EQ (ramped.getSample (0, 0), reference.getSample (0, 0));
    // With 64 samples from 1 to 0 the gain falls by 1/64 per sample, so the last sample gets only
    // 1/64 of the band.
    EXPECT_NE (ramped.getSample (0, 63), reference.getSample (0, 63));
    EXPECT_EQ (band.getCurrentGain(), 0.0f);

    band.setTargetGain (0.25f);
    juce::AudioBuffer<double> empty (2, 0);
    // There is no sample to ramp over, so the gain has to jump. Otherwise the next block would
    // still start its ramp from 0.
    band.addTo (empty, false);
    EXPECT_EQ (band.getCurrentGain(), 0.25f);
}

TEST (K720ShelfBand, CutoffStaysBelowNyquistAndTheRequestReturnsAtHigherRates)
{
    auto band = preparedBand (32000.0, 2);
    // The limit at this rate is 0.476 * 32000 = 15232 Hz, below the 19000 Hz asked for.
    band.setCutoff (19000.0);
    EXPECT_DOUBLE_EQ (band.getCutoff(), 0.476 * 32000.0);

    // At 48 kHz the limit is 22848 Hz and the request fits again. This works only if the band
    // keeps the requested cutoff apart from the limited one.
    band.prepare ({ 48000.0, 512, 2 });
    EXPECT_DOUBLE_EQ (band.getCutoff(), 19000.0);

    band.prepare ({ 22050.0, 512, 2 });
    EXPECT_DOUBLE_EQ (band.getCutoff(), 0.476 * 22050.0);
}

TEST (K720ShelfBand, ChannelsBeyondThePreparedOnesPass)
{
    auto band = preparedBand (44100.0, 1);
    const auto input = noise (2, 128);
    auto output = input;
    band.addTo (output, false);

    for (int i = 0; i < input.getNumSamples(); ++i)
        ASSERT_EQ (output.getSample (1, i), input.getSample (1, i));

    EXPECT_NE (output.getSample (0, 100), input.getSample (0, 100));
}

namespace
{
// The band as JUCE's own pieces build it: a StateVariableTPTFilter high-pass
// over a copy, AudioBuffer's gain ramp, an inversion by applyGain (-1) and
// addFrom. The band's one pass has to give exactly this.
class JuceShelfBand
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        filter.setType (juce::dsp::StateVariableTPTFilterType::highpass);
        filter.prepare (spec);
        channels = spec.numChannels;
        bandBuffer.setSize ((int) spec.numChannels, (int) spec.maximumBlockSize);
    }

    void setCutoff (double hz) { filter.setCutoffFrequency (hz); }
    void setTargetGain (float gain) { targetGain = gain; }

    void addTo (juce::AudioBuffer<double>& signal, bool inverted)
    {
        const auto numSamples = signal.getNumSamples();
        const auto used = std::min ((size_t) signal.getNumChannels(), channels);
        // Fits the buffer to this block, so that the whole-buffer operations below cover exactly
        // its samples, and keeps the allocated memory.
        bandBuffer.setSize (bandBuffer.getNumChannels(), numSamples, false, false, true);

        for (int channel = 0; channel < (int) used; ++channel)
            bandBuffer.copyFrom (channel, 0, signal, channel, 0, numSamples);

        auto block = juce::dsp::AudioBlock<double> (bandBuffer).getSubsetChannelBlock (0, used);
        filter.process (juce::dsp::ProcessContextReplacing<double> (block));

        if (numSamples > 0)
            bandBuffer.applyGainRamp (0, numSamples, currentGain, targetGain);

        // Stands outside the check for samples so that an empty block also lands on the target.
        currentGain = targetGain;

        if (inverted)
            bandBuffer.applyGain (-1.0);

        for (int channel = 0; channel < (int) used; ++channel)
            signal.addFrom (channel, 0, bandBuffer, channel, 0, numSamples);
    }

private:
    juce::dsp::StateVariableTPTFilter<double> filter;
    juce::AudioBuffer<double> bandBuffer;
    size_t channels = 0;
    float currentGain = 1.0f, targetGain = 1.0f;
};
} // namespace

// Both bands, one after the other as the strip runs them, in one channel or
// two, through ramps, a constant gain, a gain of exactly 0 and inversion.
TEST (K720ShelfBand, GivesWhatJucesFilterAndBufferOperationsGive)
{
    // Equal neighbours give a constant gain and unequal ones a ramp: block 0 goes from the initial
    // 1 to 0.5, block 1 holds 0.5, block 2 falls to 0 and block 3 stays there.
    const float gains[] = { 0.5f, 0.5f, 0.0f, 0.0f, 1.0f, 2.2f, 0.3f, 0.3f, 1.7f };

    for (const int channels : { 1, 2 })
    {
        const juce::dsp::ProcessSpec spec { 44100.0, 512, (juce::uint32) channels };
        K720ShelfBand first, second;
        JuceShelfBand firstReference, secondReference;

        for (auto* band : { &first, &second })
            band->prepare (spec);

        for (auto* band : { &firstReference, &secondReference })
            band->prepare (spec);

        first.setCutoff (3150.0);
        // Takes the cutoff the band reports, not the one requested, so that a limited value would
        // reach both sides.
        firstReference.setCutoff (first.getCutoff());
        second.setCutoff (12000.0);
        secondReference.setCutoff (second.getCutoff());

        juce::Random random (9);

        for (int block = 0; block < 40; ++block)
        {
            const auto gain = gains[(size_t) block % std::size (gains)];
            first.setTargetGain (gain);
            firstReference.setTargetGain (gain);
            second.setTargetGain (1.0f - gain * 0.25f);
            secondReference.setTargetGain (1.0f - gain * 0.25f);

            const auto inverted = block % 5 == 2;
            // Lengths run from 1 to the prepared maximum of 512, as the range excludes its end.
            // Block 7 is empty, and it is also an inverted one.
            auto signal = noise (channels, block == 7 ? 0 : random.nextInt ({ 1, 513 }));
            auto expected = signal;
            // The second band filters a signal that already contains the first band's
            // contribution, so the combined pass has to keep this order within each sample.
            firstReference.addTo (expected, inverted);
            secondReference.addTo (expected, inverted);

            // One band alone as well as both in one pass, on alternate blocks.
            if (block % 2 == 0)
            {
                K720ShelfBand::addBothTo (first, second, signal, inverted);
            }
            else
            {
                first.addTo (signal, inverted);
                second.addTo (signal, inverted);
            }

            ASSERT_TRUE (sameBits (signal, expected)) << channels << " channels, block " << block;
        }
    }
}
