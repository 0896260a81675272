// What real hosts hand over: blocks longer than announced, and samples that no
// signal should hold.

#include "unit/processor/ProcessorRig.h"
#include "unit/support/AudioChecks.h"
#include "tools/common/BlockRendering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int longestBlock = 8192;

struct Mode
{
    const char* name;
    float osSwitch, osType, clipSwitch;
};

const Mode modes[] = {
    { "off", 0.0f, 0.0f, 0.0f },
    { "VINT.", 1.0f, 0.0f, 0.0f },
    { "INT.", 1.0f, 1.0f, 0.0f },
    { "HD", 1.0f, 2.0f, 0.0f },
    { "off, clipper", 0.0f, 0.0f, 1.0f },
    { "VINT., clipper", 1.0f, 0.0f, 1.0f },
    { "INT., clipper", 1.0f, 1.0f, 1.0f },
    { "HD, clipper", 1.0f, 2.0f, 1.0f },
};

std::unique_ptr<ProcessorRig> makeRig (const Mode& mode, int preparedSize)
{
    auto rig = std::make_unique<ProcessorRig>();
    rig->set ({ { osId, mode.osSwitch }, { osTypeId, mode.osType }, { clipperSwitchId, mode.clipSwitch }, { gainInId, 6.0f } });
    rig->prepare (sampleRate, preparedSize);
    rig->freezeDrift();
    return rig;
}

// Processes audio in place in consecutive blocks of the given sizes, repeated
// until the audio is used up.
template <typename Sample>
void processInSizes (ProcessorRig& rig, juce::AudioBuffer<Sample>& audio, const std::vector<int>& sizes, bool bypassed)
{
    processInBlocks (audio, sizes, [&] (juce::AudioBuffer<Sample>& block)
    {
        if (bypassed)
            rig.processor.processBlockBypassed (block, rig.midi);
        else
            rig.processBlock (block);
    });
}

template <typename Sample>
juce::AudioBuffer<Sample> converted (const juce::AudioBuffer<double>& source)
{
    juce::AudioBuffer<Sample> result;
    result.makeCopyOf (source);
    return result;
}

// The first blocks' gain ramps and filter glides move once per block, so they
// depend on the host's block sizes; longer blocks are compared once settled.
constexpr int settledFrom = 2 * longestBlock;

template <typename Sample>
double largestDifference (const juce::AudioBuffer<Sample>& expected, const juce::AudioBuffer<Sample>& actual, int from)
{
    double largest = 0.0;

    for (int channel = 0; channel < 2; ++channel)
        for (int i = from; i < expected.getNumSamples(); ++i)
            largest = juce::jmax (largest, std::abs (static_cast<double> (actual.getSample (channel, i)) - static_cast<double> (expected.getSample (channel, i))));

    return largest;
}

const std::vector<int> hostSizes { 4096, 1, 513, 8192, 64, 2000, 512, 7, 1024, 3000 };

// The host's sizes rounded down to whole prepared blocks (at least one).
std::vector<int> wholeBlocks (int preparedSize)
{
    std::vector<int> result;

    for (const auto size : hostSizes)
        result.push_back (juce::jmax (preparedSize, size / preparedSize * preparedSize));

    return result;
}

// Long host blocks give exactly what a host gives that delivers the prepared
// size each time. Whole prepared blocks only: the clipper follows its level
// once per block, and the vintage oversampler runs its stages over the whole
// prepared length, so block boundaries shape their output.
template <typename Sample>
void expectLongBlocksMatchPreparedOnes (bool bypassed)
{
    const auto input = noise (4 * longestBlock, 11);

    for (const auto& mode : modes)
    {
        for (const auto preparedSize : { 64, 512, 1 })
        {
            SCOPED_TRACE (juce::String (mode.name) + ", prepared for " + juce::String (preparedSize));
            auto expected = converted<Sample> (input);
            processInSizes (*makeRig (mode, preparedSize), expected, { preparedSize }, bypassed);
            auto actual = converted<Sample> (input);
            processInSizes (*makeRig (mode, preparedSize), actual, wholeBlocks (preparedSize), bypassed);
            EXPECT_EQ (largestDifference (expected, actual, 0), 0.0);
        }
    }
}
} // namespace

TEST (HostBlocks, LongBlocksMatchBlocksOfThePreparedSize)
{
    expectLongBlocksMatchPreparedOnes<double> (false);
    expectLongBlocksMatchPreparedOnes<float> (false);
}

TEST (HostBlocks, LongBypassedBlocksMatchBlocksOfThePreparedSize)
{
    expectLongBlocksMatchPreparedOnes<double> (true);
    expectLongBlocksMatchPreparedOnes<float> (true);
}

// Any sizes at all, against a host that announced the longest block.
TEST (HostBlocks, AnyBlockSizesMatchAHostThatAnnouncedTheLongest)
{
    const auto input = noise (4 * longestBlock, 12);

    for (const auto& mode : modes)
    {
        if (mode.clipSwitch != 0.0f || (mode.osSwitch != 0.0f && mode.osType == 0.0f))
            continue;

        auto expected = input;
        processInSizes (*makeRig (mode, longestBlock), expected, { longestBlock }, false);

        for (const auto preparedSize : { 64, 512, 1 })
        {
            SCOPED_TRACE (juce::String (mode.name) + ", prepared for " + juce::String (preparedSize));
            auto actual = input;
            processInSizes (*makeRig (mode, preparedSize), actual, hostSizes, false);
            EXPECT_LT (largestDifference (expected, actual, settledFrom), 1.0e-5);
        }
    }
}

namespace
{
constexpr int burstLength = 300;
constexpr int blockSize = 512;

juce::AudioBuffer<double> withBurst (const juce::AudioBuffer<double>& audio, int at, double value)
{
    auto result = audio;

    for (int channel = 0; channel < result.getNumChannels(); ++channel)
        for (int i = at; i < at + burstLength; ++i)
            result.setSample (channel, i, value);

    return result;
}

std::unique_ptr<ProcessorRig> makeDrivenRig (const Mode& mode)
{
    auto rig = makeRig (mode, blockSize);
    rig->set (gainInId, 24.0f);
    rig->processSilence();
    return rig;
}
} // namespace

// A burst of what no signal should hold, then ordinary audio: the output stays
// finite, and once the filters have forgotten the burst it is what a processor
// gives that never saw it (non-finite samples count as silence).
TEST (HostBlocks, NonFiniteAndHugeBurstsLeaveNoTrace)
{
    const auto sampleRate44 = 44100;
    const auto input = noise (2 * sampleRate44, 13, 0.25);
    const auto burstAt = sampleRate44 / 4;
    const auto comparedFrom = 3 * sampleRate44 / 2;
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();

    struct Burst
    {
        const char* name;
        double value, heardAs;
    };

    const Burst bursts[] = { { "NaN", nan, 0.0 }, { "+inf", inf, 0.0 }, { "-inf", -inf, 0.0 }, { "3e38", 3.0e38, 3.0e38 }, { "-3e38", -3.0e38, -3.0e38 } };

    for (const auto& mode : modes)
    {
        for (const auto& burst : bursts)
        {
            SCOPED_TRACE (juce::String (mode.name) + ", burst of " + burst.name);
            const auto output = makeDrivenRig (mode)->render (withBurst (input, burstAt, burst.value));
            ASSERT_TRUE (allFinite (output));

            if (burst.heardAs != 0.0)
                continue;

            const auto expected = makeDrivenRig (mode)->render (withBurst (input, burstAt, 0.0));
            EXPECT_LT (largestDifference (expected, output, comparedFrom), 1.0e-9);
        }
    }
}

// A filter whose memory turned non-finite all the same: the block goes out
// silent and the chain starts afresh instead of staying non-finite.
TEST (HostBlocks, AStageWithNonFiniteMemoryIsResetAtOnce)
{
    const auto input = noise (2 * 44100, 14, 0.25);

    for (const auto& mode : modes)
    {
        SCOPED_TRACE (mode.name);
        auto poisoned = makeDrivenRig (mode);
        auto fresh = makeDrivenRig (mode);

        juce::AudioBuffer<double> nanBlock (2, blockSize);
        nanBlock.clear();
        nanBlock.setSample (0, 0, std::numeric_limits<double>::quiet_NaN());
        poisoned->processor.inputFilter->process (nanBlock);

        const auto output = poisoned->render (input);
        ASSERT_TRUE (allFinite (output));
        EXPECT_LT (largestDifference (fresh->render (input), output, 3 * 44100 / 2), 1.0e-9);
    }
}
