/*
 * Checks the gain line that GainRamp draws across a block, using buffers of ones so that the
 * samples read back are the gains. setTarget names where the next apply heads, setGain takes
 * effect without a ramp, and current holds the gain reached. The line is divided by the block
 * length, so the target itself first sounds on the next block's first sample.
 */
#include "dsp/GainRamp.h"

#include "unit/support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
juce::AudioBuffer<double> ones (int numSamples)
{
    juce::AudioBuffer<double> buffer (2, numSamples);

    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 1.0, numSamples);

    return buffer;
}
} // namespace

TEST (GainRamp, FreshRampFadesInOverTheFirstBlock)
{
    GainRamp gain;
    gain.setTarget (0.8);

    auto buffer = ones (4);
    gain.apply (buffer);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ (buffer.getSample (channel, i), 0.8 * i / 4.0);

    EXPECT_EQ (gain.current.load(), 0.8);
}

TEST (GainRamp, LastTargetWinsAndRampStartsWhereTheLastBlockEnded)
{
    GainRamp gain;
    gain.setGain (0.5);
    gain.setTarget (2.0);
    gain.setTarget (1.0);

    auto buffer = ones (5);
    gain.apply (buffer);

    // From 0.5 to 1.0 over five samples is 0.1 a step; the earlier target of 2.0 leaves no mark.
    const double expected[] = { 0.5, 0.6, 0.7, 0.8, 0.9 };
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ (buffer.getSample (1, i), expected[i]);

    // No new target: the next block stays at the gain reached.
    buffer = ones (5);
    gain.apply (buffer);
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ (buffer.getSample (0, i), 1.0);
}

TEST (GainRamp, SetGainAppliesFlatAndScaleMultipliesBothEnds)
{
    GainRamp gain;
    gain.scale = 2.0;
    gain.setGain (0.25);

    auto buffer = ones (64);
    ScopedAllocationCounter counter;
    gain.apply (buffer);
    EXPECT_EQ (counter.getCount(), 0);

    for (int i = 0; i < 64; ++i)
        ASSERT_DOUBLE_EQ (buffer.getSample (0, i), 0.5);

    // A block without samples still completes the move, and current reads 1.0 rather than 2.0, so
    // scale stays out of it.
    juce::AudioBuffer<double> empty (2, 0);
    gain.setTarget (1.0);
    gain.apply (empty);
    EXPECT_EQ (gain.current.load(), 1.0);
}
