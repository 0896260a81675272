#include "dsp/K720ShelfBand.h"

#include <gtest/gtest.h>

namespace
{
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

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_NEAR (plain.getSample (channel, i) + inverted.getSample (channel, i), 2.0 * input.getSample (channel, i), 1.0e-12);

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
    EXPECT_NE (ramped.getSample (0, 63), reference.getSample (0, 63));
    EXPECT_EQ (band.getCurrentGain(), 0.0f);

    band.setTargetGain (0.25f);
    juce::AudioBuffer<double> empty (2, 0);
    band.addTo (empty, false);
    EXPECT_EQ (band.getCurrentGain(), 0.25f);
}

TEST (K720ShelfBand, CutoffStaysBelowNyquistAndTheRequestReturnsAtHigherRates)
{
    auto band = preparedBand (32000.0, 2);
    band.setCutoff (19000.0);
    EXPECT_DOUBLE_EQ (band.getCutoff(), 0.476 * 32000.0);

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
