// The processing chain seen from the host: what comes out for a known input
// under the switches that make the output predictable.

#include "unit/processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;
constexpr int renderLength = 16 * blockSize;
// Past the mixer's 50 ms glide and the dry copy's first latency glide.
constexpr int settledFrom = 6 * blockSize;
// Both 8x stages, 64.25 samples each, made whole.
constexpr int hdLatencyAt44k = 129;

struct DryCase
{
    const char* name;
    std::vector<ProcessorRig::Setting> settings;
    double gain; // of the delayed input at the output
};

// Every sample of channel 0 and 1 from `from` on equals gain times the input
// sample `delay` samples earlier.
void expectDelayedCopy (const juce::AudioBuffer<double>& input, const juce::AudioBuffer<double>& output, int delay, double gain, int from = settledFrom)
{
    for (int channel = 0; channel < 2; ++channel)
        for (int i = from; i < output.getNumSamples(); ++i)
            ASSERT_NEAR (output.getSample (channel, i), gain * input.getSample (channel, i - delay), 1e-12)
                << "channel " << channel << ", sample " << i << ", delay " << delay;
}

juce::AudioBuffer<double> impulse (int numSamples, int at)
{
    auto buffer = silence (numSamples);
    buffer.setSample (0, at, 1.0);
    buffer.setSample (1, at, 1.0);
    return buffer;
}

template <typename Sample>
int firstNonZero (const juce::AudioBuffer<Sample>& buffer)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        if (buffer.getSample (0, i) != 0)
            return i;
    return -1;
}
} // namespace

TEST (Chain, BypassPassesAudioUntouchedAndMeasuresNothing)
{
    ProcessorRig rig;
    rig.set ({ { bypassId, 1.0f }, { osId, 1.0f }, { osTypeId, 2.0f }, { clipperSwitchId, 1.0f }, { sweetSwitchId, 1.0f }, { gainInId, 12.0f }, { phaseId, 1.0f } });
    rig.prepare (sampleRate, blockSize);

    const auto input = noise (renderLength, 1);
    const auto output = rig.render (input);

    expectDelayedCopy (input, output, 0, 1.0, 0);
    EXPECT_EQ (rig.processor.getLatencySamples(), 0);
    EXPECT_EQ (rig.processor.getMeterLevel (false, Globals::input, Globals::peak, 0), -60.0f);
    EXPECT_EQ (rig.processor.getMeterLevel (false, Globals::output, Globals::rms, 1), -60.0f);
}

TEST (Chain, FullyDryMixIsTheInputDelayedByTheReportedLatency)
{
    const auto mainOutAtMinus24 = static_cast<double> (std::pow (10.0f, -24.0f * 0.05f));

    const DryCase cases[] = {
        { "oversampling off", { { osId, 0.0f } }, 1.0 },
        { "VINT.", { { osId, 1.0f }, { osTypeId, 0.0f } }, 1.0 },
        { "INT.", { { osId, 1.0f }, { osTypeId, 1.0f } }, 1.0 },
        { "HD", { { osId, 1.0f }, { osTypeId, 2.0f } }, 1.0 },
        { "Polarity Flip", { { phaseId, 1.0f } }, -1.0 },
        { "Delta", { { deltaId, 1.0f } }, 0.0 },
        { "Delta with HD", { { deltaId, 1.0f }, { osId, 1.0f }, { osTypeId, 2.0f } }, 0.0 },
        // The output gain reaches the dry part only before the mix.
        { "Route SW 0 with Main Out -24 dB", { { routeSwitchId, 0.0f }, { mainOutId, -24.0f } }, mainOutAtMinus24 },
        { "Route SW 1 with Main Out -24 dB", { { routeSwitchId, 1.0f }, { mainOutId, -24.0f } }, 1.0 },
        // The wet path's own stages do not leak into a fully dry mix.
        { "every wet stage on", { { sweetSwitchId, 1.0f }, { sweetId, 80.0f }, { oomphSwitchId, 1.0f }, { poomphSwitchId, 1.0f }, { gainInId, 18.0f }, { saturationId, 1.5f } }, 1.0 },
    };

    const auto input = noise (renderLength, 2);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorRig rig;
        rig.set (mixId, 1.0f);

        for (const auto& [id, value] : c.settings)
            rig.set (id, value);

        rig.prepare (sampleRate, blockSize);
        expectDelayedCopy (input, rig.render (input), rig.processor.getLatencySamples(), c.gain);
    }
}

// A host keeps compensating the reported latency while it bypasses, so the
// bypassed audio comes out exactly that late: the clipper's part included.
TEST (Chain, HostBypassDelaysByTheWholeReportedLatency)
{
    struct Case
    {
        const char* name;
        float osSwitch, osType, clipperSwitch;
        int delay;
    };

    constexpr int clipperLatencyAt44k = 60;
    const Case cases[] = {
        { "VINT.", 1.0f, 0.0f, 0.0f, 40 },
        { "VINT. with the clipper", 1.0f, 0.0f, 1.0f, 40 + clipperLatencyAt44k },
        { "HD", 1.0f, 2.0f, 0.0f, hdLatencyAt44k },
        { "HD with the clipper", 1.0f, 2.0f, 1.0f, hdLatencyAt44k + clipperLatencyAt44k },
        { "oversampling off", 0.0f, 0.0f, 0.0f, 0 },
        { "oversampling off with the clipper", 0.0f, 0.0f, 1.0f, clipperLatencyAt44k },
    };
    constexpr int impulseAt = 100;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorRig rig;
        rig.set ({ { osId, c.osSwitch }, { osTypeId, c.osType }, { clipperSwitchId, c.clipperSwitch } });

        // The first preparation glides the bypass delay in over a second; a
        // second one sets it at once.
        rig.prepare (sampleRate, blockSize);
        rig.prepare (sampleRate, blockSize);
        ASSERT_EQ (rig.processor.getLatencySamples(), c.delay);

        auto doubleBlock = impulse (blockSize, impulseAt);
        rig.processor.processBlockBypassed (doubleBlock, rig.midi);
        EXPECT_EQ (firstNonZero (doubleBlock), impulseAt + c.delay) << "64-bit";

        rig.prepare (sampleRate, blockSize);
        juce::AudioBuffer<float> floatBlock (2, blockSize);
        floatBlock.clear();
        floatBlock.setSample (0, impulseAt, 1.0f);
        rig.processor.processBlockBypassed (floatBlock, rig.midi);
        EXPECT_EQ (firstNonZero (floatBlock), impulseAt + c.delay) << "32-bit";
    }
}

// With the processor's own Bypass on, it reports no latency and passes audio
// untouched, so the host's bypass must not delay it either.
TEST (Chain, HostBypassOverTheProcessorsBypassIsNotDelayed)
{
    constexpr int impulseAt = 100;
    ProcessorRig rig;
    rig.set ({ { osId, 1.0f }, { osTypeId, 2.0f }, { clipperSwitchId, 1.0f } });
    rig.prepare (sampleRate, blockSize);
    rig.prepare (sampleRate, blockSize);
    rig.set (bypassId, 1.0f);

    auto block = impulse (blockSize, impulseAt);
    rig.processor.processBlockBypassed (block, rig.midi);
    EXPECT_EQ (firstNonZero (block), impulseAt);
}

TEST (Chain, HostBypassFollowsAnOversamplingChangeMadeWhileBypassed)
{
    constexpr int impulseAt = 100;
    ProcessorRig rig;
    rig.set ({ { osId, 1.0f }, { osTypeId, 0.0f } });
    rig.prepare (sampleRate, blockSize);
    rig.prepare (sampleRate, blockSize);

    // The host keeps bypassing while the mode changes from VINT. to HD.
    auto block = silence (blockSize);
    rig.processor.processBlockBypassed (block, rig.midi);
    rig.set (osTypeId, 2.0f);

    block = impulse (blockSize, impulseAt);
    rig.processor.processBlockBypassed (block, rig.midi);
    EXPECT_EQ (firstNonZero (block), impulseAt + hdLatencyAt44k);
}

TEST (Chain, FirstBlockFadesIn)
{
    ProcessorRig rig;
    rig.set ({ { mixId, 1.0f }, { osId, 0.0f } });

    // A second preparation settles the mixer at once, leaving the output gain's
    // ramp from 0 as the only change across the first block.
    rig.prepare (sampleRate, blockSize);
    rig.prepare (sampleRate, blockSize);

    juce::AudioBuffer<double> input (2, 2 * blockSize);
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (input.getWritePointer (channel), 0.5, input.getNumSamples());

    const auto output = rig.render (input);

    EXPECT_EQ (output.getSample (0, 0), 0.0);
    for (int i = 0; i < blockSize; ++i)
        ASSERT_NEAR (output.getSample (0, i), 0.5 * i / blockSize, 1e-9) << "sample " << i;
    for (int i = blockSize; i < 2 * blockSize; ++i)
        ASSERT_EQ (output.getSample (1, i), 0.5) << "sample " << i;
}

TEST (Chain, FloatAndDoubleEntriesAgree)
{
    ProcessorRig floatRig, doubleRig;

    for (auto* rig : { &floatRig, &doubleRig })
    {
        rig->set ({ { osId, 1.0f }, { osTypeId, 2.0f }, { saturationId, 1.2f }, { satPositionId, 1.0f }, { o2SwitchId, 1.0f }, { o2Id, 60.0f }, { oomphSwitchId, 1.0f }, { poomphSwitchId, 1.0f }, { oomphSmoothingId, 50.0f }, { clipperSwitchId, 1.0f }, { clipperId, -6.0f }, { routeSwitchId, 1.0f }, { mixId, 0.3f }, { gainInId, 9.0f }, { deltaId, 1.0f } });
        rig->prepare (sampleRate, blockSize);
        rig->freezeDrift();
    }

    // Short and empty blocks as well as full ones.
    const int blockSizes[] = { 512, 100, 0, 512, 37, 512, 512, 512 };
    juce::Random random (4);

    for (const auto size : blockSizes)
    {
        juce::AudioBuffer<float> floatBlock (2, size);
        juce::AudioBuffer<double> doubleBlock (2, size);

        for (int channel = 0; channel < 2; ++channel)
        {
            for (int i = 0; i < size; ++i)
            {
                const auto x = random.nextFloat() - 0.5f;
                floatBlock.setSample (channel, i, x);
                doubleBlock.setSample (channel, i, static_cast<double> (x));
            }
        }

        floatRig.processBlock (floatBlock);
        doubleRig.processBlock (doubleBlock);

        // The processor rounds to float with denormals flushed, as every process call runs.
        const juce::ScopedNoDenormals noDenormals;

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < size; ++i)
                ASSERT_FLOAT_EQ (floatBlock.getSample (channel, i), static_cast<float> (doubleBlock.getSample (channel, i)))
                    << "block of " << size << ", channel " << channel << ", sample " << i;
    }
}
