// Counts heap allocations made by the processing thread: once prepared, a
// block of the prepared size must not touch the heap in any mode, processed
// or bypassed by the host.

#include "processor/PluginProcessor.h"
#include "unit/support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
// One row of the test table. The numbers are plain parameter values, which set() converts to the
// normalised range.
struct Mode
{
    const char* name;
    float osSwitch, osType, clipSwitch, sweetSwitch, o2Switch, routeSwitch, delta;
};

const Mode modes[] = {
    { "oversampling off", 0, 0, 0, 0, 0, 0, 0 },
    { "VINT.", 1, 0, 0, 0, 0, 0, 0 },
    { "INT. with clipper", 1, 1, 1, 0, 0, 0, 0 },
    { "HD with every stage", 1, 2, 1, 1, 1, 1, 1 },
};

// setValueNotifyingHost expects 0 to 1, hence the conversion. The id must belong to an existing
// parameter, since the pointer is used unchecked.
void set (PluginProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

template <typename Sample>
void fillWithNoise (juce::AudioBuffer<Sample>& buffer, juce::Random& random)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, static_cast<Sample> (random.nextDouble() - 0.5));
}

enum class HostPath
{
    processing,
    bypassing
};

// Runs one mode through one host entry point and returns the allocations counted after warm-up.
// The processor is local, so no state carries over between runs, and the mode is set before
// prepareToPlay so that preparation already sees it.
template <typename Sample>
int allocationsWhileProcessing (const Mode& mode, HostPath path)
{
    constexpr int blockSize = 512;
    PluginProcessor processor;
    set (processor, osId, mode.osSwitch);
    set (processor, osTypeId, mode.osType);
    set (processor, clipperSwitchId, mode.clipSwitch);
    set (processor, sweetSwitchId, mode.sweetSwitch);
    set (processor, o2SwitchId, mode.o2Switch);
    set (processor, routeSwitchId, mode.routeSwitch);
    set (processor, deltaId, mode.delta);
    set (processor, sweetId, 60.0f);
    set (processor, o2Id, 50.0f);
    processor.prepareToPlay (44100.0, blockSize);

    juce::AudioBuffer<Sample> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // A fixed seed gives every run the same noise.
    juce::Random random (3);
    const auto processNoise = [&]
    {
        fillWithNoise (buffer, random);

        if (path == HostPath::bypassing)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);
    };

    // These blocks run before the counter exists, so whatever they allocate is not counted here;
    // the test further down covers the first block.
    for (int warmUp = 0; warmUp < 4; ++warmUp)
        processNoise();

    // A parameter change between blocks is applied by the audio thread too,
    // a new latency included.
    set (processor, mainOutId, -3.0f);
    set (processor, oomphId, 30.0f);
    // Flips the clipper against the mode, 0 to 1 or 1 to 0, so both switching on and switching off
    // are exercised.
    set (processor, clipperSwitchId, 1.0f - mode.clipSwitch);

    // Created after the parameter changes, because allocations made by set() on this side are not
    // the subject. The first counted block is the one that meets the new values.
    ScopedAllocationCounter counter;
    for (int block = 0; block < 20; ++block)
        processNoise();

    return counter.getCount();
}
} // namespace

TEST (AudioThreadAllocation, SteadyStateBlocksAllocateNothing)
{
    // Four modes, two host paths and two sample types make 16 separate runs.
    for (const auto& mode : modes)
    {
        for (const auto path : { HostPath::processing, HostPath::bypassing })
        {
            SCOPED_TRACE (path == HostPath::bypassing ? "bypassed by the host" : "processed");
            EXPECT_EQ (allocationsWhileProcessing<double> (mode, path), 0) << mode.name << ", 64-bit";
            EXPECT_EQ (allocationsWhileProcessing<float> (mode, path), 0) << mode.name << ", 32-bit";
        }
    }
}

// Leaves out the warm-up on purpose: the very first block after preparation is counted, then the
// first one after two more stages are switched on.
TEST (AudioThreadAllocation, FirstBlocksAndStagesSwitchedOnLaterAllocateNothing)
{
    constexpr int blockSize = 512;
    PluginProcessor processor;
    set (processor, clipperSwitchId, 1.0f);
    processor.prepareToPlay (44100.0, blockSize);

    juce::AudioBuffer<double> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (5);
    const auto allocationsForNoise = [&]
    {
        fillWithNoise (buffer, random);
        // Starts after the noise is written, so the count spans processBlock alone.
        ScopedAllocationCounter counter;
        processor.processBlock (buffer, midi);
        return counter.getCount();
    };

    EXPECT_EQ (allocationsForNoise(), 0) << "first block";

    // Stages that were off until now get their first blocks here.
    set (processor, o2SwitchId, 1.0f);
    set (processor, deltaId, 1.0f);
    EXPECT_EQ (allocationsForNoise(), 0) << "first block with O2 and Delta";
}
