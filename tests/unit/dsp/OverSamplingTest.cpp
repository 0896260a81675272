/*
 * Runs blocks through a 2x oversampler, up with process and back down with decimator, and checks
 * the samples, the channel handling and the lack of allocation. The fixture keeps the oversampler
 * and the double-length buffer that links the two calls, so prepare has to come first. The
 * decimator carries history from one block to the next, which is why tests of settled output run a
 * block beforehand.
 */
#include "dsp/OverSampling.h"
#include "unit/dsp/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;

juce::AudioBuffer<double> makeBuffer (const std::vector<std::vector<double>>& channels)
{
    // Needs at least one channel, and none longer than the first, since the first alone sets the
    // buffer's length.
    juce::AudioBuffer<double> buffer { (int) channels.size(), (int) channels.front().size() };

    for (size_t c = 0; c < channels.size(); ++c)
        std::copy (channels[c].begin(), channels[c].end(), buffer.getWritePointer ((int) c));

    return buffer;
}

std::vector<double> channelOf (const juce::AudioBuffer<double>& buffer, int channel)
{
    const auto* data = buffer.getReadPointer (channel);
    return { data, data + buffer.getNumSamples() };
}

class OverSamplingTest : public ::testing::Test
{
protected:
    void prepare (int channels, int blockSize)
    {
        overSampling.setOverSamplingRate (2.0f);
        overSampling.prepare ({ sampleRate, (juce::uint32) blockSize, (juce::uint32) channels });
        oversampled.setSize (channels, 2 * blockSize);
    }

    // Runs a constant block through the round trip and returns the decimated block.
    juce::AudioBuffer<double> roundTrip (int channels, int blockSize, double value)
    {
        juce::AudioBuffer<double> block { channels, blockSize };

        for (int c = 0; c < channels; ++c)
            juce::FloatVectorOperations::fill (block.getWritePointer (c), value, blockSize);

        overSampling.process (block, oversampled);
        overSampling.decimator (block, oversampled);
        return block;
    }

    OverSampling overSampling;
    juce::AudioBuffer<double> oversampled;
};
} // namespace

TEST_F (OverSamplingTest, UpsamplesByRepeatingEachSample)
{
    prepare (2, 3);
    overSampling.process (makeBuffer ({ { 0.1, -0.2, 0.3 }, { 1.0, 0.5, -1.0 } }), oversampled);

    ASSERT_EQ (oversampled.getNumChannels(), 2);
    // The expected values are float literals because the samples pass through single precision:
    // 0.1 comes back as 0.1f. The second channel's values are exact in either type.
    EXPECT_EQ (channelOf (oversampled, 0), (std::vector<double> { 0.1f, 0.1f, -0.2f, -0.2f, 0.3f, 0.3f }));
    EXPECT_EQ (channelOf (oversampled, 1), (std::vector<double> { 1.0, 1.0, 0.5, 0.5, -1.0, -1.0 }));

    // One input sample fills two of the six output samples; the other four must be zeroed, or the
    // previous block would still be there.
    overSampling.process (makeBuffer ({ { 0.75 }, { 0.25 } }), oversampled);
    EXPECT_EQ (channelOf (oversampled, 0), (std::vector<double> { 0.75, 0.75, 0.0, 0.0, 0.0, 0.0 })) << "a short block leaves a zero tail";
    EXPECT_EQ (channelOf (oversampled, 1), (std::vector<double> { 0.25, 0.25, 0.0, 0.0, 0.0, 0.0 }));
}

TEST_F (OverSamplingTest, RoundTripOfAConstantSettlesToIt)
{
    prepare (2, 64);
    // This pass replaces the silence in the decimator's history, so the next one sees nothing but
    // 0.5.
    roundTrip (2, 64, 0.5);
    const auto settled = roundTrip (2, 64, 0.5);

    for (int c = 0; c < 2; ++c)
        for (const auto y : channelOf (settled, c))
            ASSERT_NEAR (y, 0.5, 1.0e-6) << "channel " << c;
}

TEST_F (OverSamplingTest, MonoBlockAfterStereoPrepareUsesOnlyTheLeftDecimator)
{
    prepare (2, 64);
    roundTrip (1, 64, 1.0);
    roundTrip (1, 64, 1.0);

    // The left ring is full of ones; the right one has seen nothing yet.
    const auto stereo = roundTrip (2, 64, 1.0);
    EXPECT_NEAR (stereo.getSample (0, 0), 1.0, 1.0e-6);
    EXPECT_NEAR (stereo.getSample (1, 0), 0.0, 1.0e-3);
}

TEST_F (OverSamplingTest, RightDecimatorIsNotUsedAfterMonoPrepare)
{
    prepare (1, 8);
    juce::AudioBuffer<double> output { 2, 8 };
    output.clear();
    // A marker: decimating the silent input into this channel would overwrite it with zero, so its
    // survival shows that the right side was left alone.
    output.setSample (1, 0, 0.25);
    juce::AudioBuffer<double> stereoIn { 2, 16 };
    stereoIn.clear();

    overSampling.decimator (output, stereoIn);

    EXPECT_EQ (output.getSample (1, 0), 0.25);
}

TEST_F (OverSamplingTest, ZeroSampleBlockIsHarmless)
{
    prepare (2, 32);
    juce::AudioBuffer<double> empty { 2, 0 };

    overSampling.process (empty, oversampled);
    overSampling.decimator (empty, oversampled);

    // The buffer keeps its 2 * 32 samples, and they must read as zero even though no input
    // arrived.
    EXPECT_EQ (oversampled.getNumSamples(), 64);
    EXPECT_EQ (oversampled.getMagnitude (0, 64), 0.0);
}

TEST_F (OverSamplingTest, ProcessingAllocatesNothingAfterPrepare)
{
    prepare (2, 256);
    juce::AudioBuffer<double> full { 2, 256 }, shorter { 2, 100 };
    full.clear();
    shorter.clear();

    ScopedAllocationCounter allocations;

    // Going back to the full size after a shorter block would show storage that shrinks and has to
    // grow again.
    for (auto* block : { &full, &shorter, &full })
    {
        overSampling.process (*block, oversampled);
        overSampling.decimator (*block, oversampled);
    }

    EXPECT_EQ (allocations.getCount(), 0);
}
