/*
 * Checks how DryWetStage blends the dry signal in its block with the processed signal in
 * wetBuffer. Both are constant, so a single output sample reveals the mix. mixOnce fills them and
 * runs one block. A mix set before prepare holds from the first sample, while one set after it is
 * approached in a glide.
 */
#include "dsp/DryWetStage.h"

#include "unit/support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
constexpr juce::dsp::ProcessSpec spec { 48000.0, 256, 2 };

// Dry 1.0 everywhere, processed 0.25: the output tells the two gains apart.
juce::AudioBuffer<double> mixOnce (DryWetStage& stage, int numSamples)
{
    juce::AudioBuffer<double> io (2, numSamples);
    // Neither keeps nor clears old content and reuses the memory if it is large enough, so the
    // loop below must fill every sample.
    stage.wetBuffer.setSize (2, numSamples, false, false, true);

    for (int channel = 0; channel < 2; ++channel)
    {
        juce::FloatVectorOperations::fill (io.getWritePointer (channel), 1.0, numSamples);
        juce::FloatVectorOperations::fill (stage.wetBuffer.getWritePointer (channel), 0.25, numSamples);
    }

    stage.process (io);
    return io;
}
} // namespace

TEST (DryWetStage, MixSelectsTheDryShareAndClamps)
{
    struct Case
    {
        float mix;
        double expected; // mix * 1.0 + (1 - mix) * 0.25
    };

    // The last two rows lie outside 0 to 1: unclamped, a mix of 1.5 would give 1.5 - 0.5 * 0.25 =
    // 1.375.
    for (const auto& c : { Case { 0.0f, 0.25 }, Case { 1.0f, 1.0 }, Case { 0.5f, 0.625 }, Case { 1.5f, 1.0 }, Case { -0.5f, 0.25 } })
    {
        DryWetStage stage;
        stage.setMix (c.mix);
        stage.prepare (spec); // lands the mixer's gains at once

        const auto out = mixOnce (stage, spec.maximumBlockSize);
        EXPECT_EQ (out.getNumSamples(), static_cast<int> (spec.maximumBlockSize));

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < out.getNumSamples(); ++i)
                ASSERT_NEAR (out.getSample (channel, i), c.expected, 1e-12) << "mix " << c.mix;
    }
}

TEST (DryWetStage, MixChangeGlidesOverFiftyMilliseconds)
{
    DryWetStage stage;
    stage.prepare (spec);
    stage.setMix (1.0f);

    const auto first = mixOnce (stage, 240);
    EXPECT_NEAR (first.getSample (0, 0), 0.25, 1e-3);
    EXPECT_GT (first.getSample (0, 239), 0.25);
    EXPECT_LT (first.getSample (0, 239), 1.0);

    // With the first block these make 2400 samples, 50 ms at 48 kHz, so the next block must start
    // fully dry.
    for (int block = 0; block < 9; ++block)
        mixOnce (stage, 240);

    EXPECT_NEAR (mixOnce (stage, 240).getSample (1, 0), 1.0, 1e-12);
}

TEST (DryWetStage, ProcessDoesNotAllocateForPreparedBlocks)
{
    DryWetStage stage;
    stage.prepare (spec);
    stage.setMix (0.3f);
    // Fills wetBuffer before counting starts; mixOnce allocates a buffer of its own and so can't
    // run under the counter.
    mixOnce (stage, 128);

    juce::AudioBuffer<double> io (2, 128);
    io.clear();
    {
        ScopedAllocationCounter counter;
        stage.setMix (0.7f);
        stage.process (io);
        EXPECT_EQ (counter.getCount(), 0);
    }
}

TEST (DryWetStage, WorksBeforePrepare)
{
    DryWetStage stage;
    stage.setMix (0.0f);
    const auto out = mixOnce (stage, 512);
    EXPECT_NEAR (out.getSample (0, 511), 0.25, 1e-12);
}
