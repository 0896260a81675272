/*
 * Checks the arithmetic that rounds a fractional oversampling delay up to whole samples, and the
 * delay line that holds audio back by a whole number of them.
 */
#include "dsp/OversampledDelay.h"
#include "dsp/OverSampling.h"

#include <gtest/gtest.h>

TEST (OversampledDelay, PaddingMakesTheOversamplersDelaysWhole)
{
    struct Case
    {
        double delay;
        int factor, whole, padding;
    };

    // Padding counts oversampled samples: 128.5 at 8x rounds up to 129, and the missing 0.5 is 4
    // samples at the higher rate.
    const Case cases[] = {
        { 98.0, 2, 98, 0 }, // two 2x stages
        { 119.0, 4, 119, 0 }, // two 4x stages
        { 128.5, 8, 129, 4 }, // two 8x stages
        { 59.5, 4, 60, 2 }, // the clipper's 4x stage
        { 39.5, 2, 40, 1 }, // two vintage stages
        { 0.0, 1, 0, 0 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (OversampledDelay::wholeDelay (c.delay), c.whole) << c.delay;
        EXPECT_EQ (OversampledDelay::paddingToWholeDelay (c.delay, c.factor), c.padding) << c.delay;
    }

    OverSampling vintage;
    vintage.setOverSamplingRate (2.0f);
    // Two such stages give the 39.5 in the table above.
    EXPECT_EQ (vintage.getLatencyInSamples(), 19.75);
}

TEST (OversampledDelay, DelaysEveryChannelAcrossBlocks)
{
    OversampledDelay delay;
    delay.prepare (2);
    delay.setDelay (3);

    juce::AudioBuffer<double> ramp (2, 10);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 10; ++i)
            ramp.setSample (channel, i, (channel + 1) * (i + 1));

    juce::dsp::AudioBlock<double> block (ramp);
    // The one-sample block is shorter than the delay of 3, so samples must carry over between
    // calls.
    delay.process (block.getSubBlock (0, 4));
    delay.process (block.getSubBlock (4, 1));
    delay.process (block.getSubBlock (5, 5));

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ (ramp.getSample (channel, i), i < 3 ? 0.0 : (channel + 1) * (i - 2)) << channel << " " << i;
}
