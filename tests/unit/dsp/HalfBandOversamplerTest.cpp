/*
 * Holds HalfBandOversampler to the factor, latency and samples of juce::dsp::Oversampling, and
 * checks that a prepared round trip allocates nothing. A block goes up, is shaped in place at the
 * higher rate, and comes down into the base-rate block it started from. The same two objects run
 * through a whole series of blocks, so a difference in the filter state carried between them shows
 * up as well.
 */
#include "dsp/HalfBandOversampler.h"
#include "unit/support/AllocationCounter.h"
#include "unit/support/AudioChecks.h"

#include <gtest/gtest.h>

namespace
{
constexpr size_t maximumBlock = 512;

using JuceOversampling = juce::dsp::Oversampling<double>;

// What a saturation stage does between the two calls, so the way down sees
// something other than what the way up made.
void shape (juce::dsp::AudioBlock<double> block)
{
    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            // The block is a view passed by value, so this writes into the oversampler's own
            // memory, which processSamplesDown then reads.
            auto& x = block.getChannelPointer (channel)[i];
            x = std::tanh (3.0 * x);
        }
}

} // namespace

// JUCE's class is the reference: both run the same blocks of noise (every
// length from 1 to the prepared size, and now and then fewer channels than
// prepared) with the same shaping in between, and every oversampled and every
// returned sample must agree to the bit.
TEST (HalfBandOversampler, GivesJuceOversamplingsOutputToTheBit)
{
    // The factor index is an exponent of two: 0 runs at the base rate and 4 at 16 times it.
    for (const size_t channels : { size_t (1), size_t (2) })
        for (size_t factorIndex = 0; factorIndex <= 4; ++factorIndex)
            for (bool integerLatency : { false, true })
            {
                JuceOversampling reference (channels, factorIndex, JuceOversampling::filterHalfBandFIREquiripple, true, integerLatency);
                HalfBandOversampler fast (channels, factorIndex, integerLatency);
                reference.initProcessing (maximumBlock);
                fast.initProcessing (maximumBlock);

                ASSERT_EQ (fast.getOversamplingFactor(), reference.getOversamplingFactor());
                ASSERT_EQ (fast.getLatencyInSamples(), reference.getLatencyInSamples());

                juce::Random random (int (10 * factorIndex + channels));
                juce::AudioBuffer<double> input ((int) channels, (int) maximumBlock), expected, actual;

                for (int block = 0; block < 60; ++block)
                {
                    // The first block has the full prepared length. The end of JUCE's random range
                    // is exclusive, hence the + 1 that lets 512 itself come up.
                    const auto length = block == 0 ? maximumBlock : (size_t) random.nextInt ({ 1, (int) maximumBlock + 1 });
                    // Blocks 3, 10, 17 and so on drop the second channel, so its filter state has
                    // to wait unchanged for the next stereo block in both classes.
                    const auto blockChannels = channels == 2 && block % 7 == 3 ? size_t (1) : channels;

                    for (int c = 0; c < input.getNumChannels(); ++c)
                        for (int i = 0; i < input.getNumSamples(); ++i)
                            input.setSample (c, i, random.nextDouble() * 2.0 - 1.0);

                    expected.makeCopyOf (input);
                    actual.makeCopyOf (input);
                    auto expectedBlock = juce::dsp::AudioBlock<double> (expected).getSubBlock (0, length).getSubsetChannelBlock (0, blockChannels);
                    auto actualBlock = juce::dsp::AudioBlock<double> (actual).getSubBlock (0, length).getSubsetChannelBlock (0, blockChannels);

                    const auto expectedUp = reference.processSamplesUp (expectedBlock);
                    const auto actualUp = fast.processSamplesUp (actualBlock);
                    ASSERT_TRUE (sameBits (expectedUp, actualUp)) << "up, factor index " << factorIndex << ", " << channels << " channels, block " << block;

                    // Equal bits going in give equal bits out of the same function, so a mismatch
                    // found after the way down comes from the way down.
                    shape (expectedUp);
                    shape (actualUp);
                    reference.processSamplesDown (expectedBlock);
                    fast.processSamplesDown (actualBlock);
                    ASSERT_TRUE (sameBits (expectedBlock, actualBlock)) << "down, factor index " << factorIndex << ", " << channels << " channels, block " << block;
                }

                // After a reset both start again from silence.
                reference.reset();
                fast.reset();
                auto expectedBlock = juce::dsp::AudioBlock<double> (expected);
                auto actualBlock = juce::dsp::AudioBlock<double> (actual);
                // Both must get the same input after the reset, here whatever the last block left
                // in expected. The sizes already match, so the copy keeps the memory that
                // actualBlock points to.
                actual.makeCopyOf (expected);
                EXPECT_TRUE (sameBits (reference.processSamplesUp (expectedBlock), fast.processSamplesUp (actualBlock)));
            }
}

TEST (HalfBandOversampler, ProcessesWithoutAllocating)
{
    HalfBandOversampler oversampler (2, 3, false);
    oversampler.initProcessing (maximumBlock);
    juce::AudioBuffer<double> buffer (2, (int) maximumBlock);
    buffer.clear();
    juce::dsp::AudioBlock<double> block (buffer);

    // Counting starts after initProcessing, which is where memory may be taken.
    ScopedAllocationCounter counter;
    shape (oversampler.processSamplesUp (block));
    oversampler.processSamplesDown (block);
    EXPECT_EQ (counter.getCount(), 0);
}
