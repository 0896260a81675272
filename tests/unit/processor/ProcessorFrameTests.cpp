/*
 * Exercises the processor from outside the audio path: identity, parameter mirrors, stage flags,
 * preparation, bus layouts and empty blocks. Parameter values go into the tree through
 * setParameter, and the tests then read the processor's public atomics to see where each value
 * arrived. A table pairs parameter ids with mirrors, and its row order is also the order of the
 * snapshots that the mirror tests compare. The last test prepares one processor while a second
 * thread keeps changing a value shared by a whole class, so it must stop that thread and restore
 * the value before it ends.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

using namespace ProcessorTestSupport;

namespace
{
using Mirror = std::atomic<float> ParameterMirrors::*;

// Which mirror each parameter must land in; InfoDump and GR land nowhere.
struct MirrorRoute
{
    // A reference, so each row needs an id object that outlives the table; a temporary string here
    // would dangle.
    const juce::String& id;
    Mirror mirror;
};

// Row order matters: readAllMirrors returns its values in this order, so a row's index here is
// also its index in a snapshot. A new mirrored parameter needs a row, or the tests below will not
// look at its mirror.
const MirrorRoute mirrorRoutes[] = {
    { bypassId, &ParameterMirrors::bypass },
    { phaseId, &ParameterMirrors::polarityFlip },
    { osTypeId, &ParameterMirrors::osType },
    { osId, &ParameterMirrors::osSwitch },
    { deltaId, &ParameterMirrors::delta },
    { o2SwitchId, &ParameterMirrors::o2Switch },
    { oomphSwitchId, &ParameterMirrors::oomphSwitch },
    { poomphSwitchId, &ParameterMirrors::poomphSwitch },
    { satPositionId, &ParameterMirrors::satPosition },
    { routeSwitchId, &ParameterMirrors::routeSwitch },
    { sweetSwitchId, &ParameterMirrors::sweetSwitch },
    { modId, &ParameterMirrors::mod },
    { saturationId, &ParameterMirrors::sat },
    { oomphId, &ParameterMirrors::oomph },
    { poomphId, &ParameterMirrors::poomph },
    { gainInId, &ParameterMirrors::inDrive },
    { mixId, &ParameterMirrors::mix },
    { mainOutId, &ParameterMirrors::mainOut },
    { o2Id, &ParameterMirrors::o2 },
    { clipperId, &ParameterMirrors::clip },
    { sweetId, &ParameterMirrors::sweet },
    { sweetFineId, &ParameterMirrors::sweetFine },
    { clipperSwitchId, &ParameterMirrors::clipSwitch },
    { clipperOutGainId, &ParameterMirrors::clipOut },
    { dualMonoId, &ParameterMirrors::dualMono },
    { oomphSmoothingId, &ParameterMirrors::oomphAttn },
    { poomphSmoothingId, &ParameterMirrors::poomphAttn },
    { clipKneeId, &ParameterMirrors::clipKnee },
};

// Takes a snapshot of the mirrors as plain floats, because atomics can't be copied or compared as
// a group. Two snapshots compared as vectors show a stray write to a mirror that should have been
// left alone.
std::vector<float> readAllMirrors (const ParameterMirrors& mirrors)
{
    std::vector<float> values;

    for (const auto& route : mirrorRoutes)
        values.push_back ((mirrors.*route.mirror).load());

    // These two have no row, so they go after the table's values, where they can't shift the index
    // of any route.
    values.push_back (mirrors.infoDump.load());
    values.push_back (mirrors.gainReduction.load());
    return values;
}

// A legal value different from the mirror's, so that the change is visible.
float otherEnd (PluginProcessor& processor, const juce::String& id, float current)
{
    // A mirror at the top of the range moves to the bottom, and any other value moves to the top.
    // A switch from 0 to 1 therefore flips either way, and a mirror that starts outside the range
    // is still given a legal target.
    const auto& range = parameter (processor, id).getNormalisableRange();
    return current == range.end ? range.start : range.end;
}

// Accepts any layout, so a test can take the input bus away, as a host may
// leave a processor without one.
struct AnyLayoutProcessor : public PluginProcessor
{
    bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }
};
} // namespace

// The wrapper type has to be set before construction, so each round builds its own processor
// through makeProcessor.
TEST (ProcessorFrame, IdentityAndProgramsInBothBuilds)
{
    for (const auto type : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_AAX })
    {
        const auto processor = makeProcessor (type);
        const juce::String description = juce::AudioProcessor::getWrapperTypeDescription (type);
        SCOPED_TRACE (description);

        EXPECT_EQ (processor->getName(), "K72 Dravon");
        EXPECT_EQ (processor->wrapperTypeName, description);
        EXPECT_EQ (processor->operatingSystemName, juce::SystemStats::getOperatingSystemName());
        EXPECT_EQ (processor->getNumPrograms(), 1);
        EXPECT_EQ (processor->getCurrentProgram(), 0);
        EXPECT_TRUE (processor->getProgramName (0).isEmpty());
        // Bypass exists as an ordinary parameter of the tree (bypassId), but the processor does
        // not hand it to the host as its bypass control.
        EXPECT_EQ (processor->getBypassParameter(), nullptr);
        EXPECT_TRUE (processor->isUsingDoublePrecision());

        // With a single program, index 3 is out of range. Both calls must leave the index at 0 and
        // the name empty.
        processor->setCurrentProgram (3);
        processor->changeProgramName (0, "renamed");
        EXPECT_EQ (processor->getCurrentProgram(), 0);
        EXPECT_TRUE (processor->getProgramName (0).isEmpty());
    }
}

// Moves one parameter at a time and compares the complete set of mirrors, so a value stored in the
// wrong mirror fails as surely as one that is not stored. Earlier changes stay in place, which is
// why the expected snapshot is taken again in each round.
TEST (ProcessorFrame, EveryParameterChangeLandsInItsOwnMirror)
{
    const auto processor = makeProcessor();

    for (const auto& route : mirrorRoutes)
    {
        SCOPED_TRACE (route.id);
        auto& mirror = processor->mirrors.*route.mirror;
        // The target depends on the mirror and not on the tree, since the two can differ before
        // the first prepare: poomph's mirror starts at 10 while the tree holds 45.
        const auto target = otherEnd (*processor, route.id, mirror.load());

        auto expected = readAllMirrors (processor->mirrors);
        // Cleared just before the change, so that a true flag afterwards must come from this
        // parameter.
        processor->parametersChangedFlag = false;
        setParameter (*processor, route.id, target);

        EXPECT_TRUE (processor->parametersChangedFlag.load());
        // The target went through the 0 to 1 scale and back, so it is compared with a float
        // tolerance. Mirror and tree must hold the very same number, so the next comparison is
        // exact.
        EXPECT_FLOAT_EQ (mirror.load(), target);
        EXPECT_EQ (mirror.load(), rawValue (*processor, route.id));

        // The address difference gives the row index, which works because the loop variable is a
        // reference into the table; a copy would have an unrelated address.
        expected[static_cast<size_t> (&route - mirrorRoutes)] = mirror.load();
        EXPECT_EQ (readAllMirrors (processor->mirrors), expected);
    }
}

TEST (ProcessorFrame, InfoDumpAndGainReductionChangeNoMirrorAndMarkNothingChanged)
{
    // A plain processor saves 29 parameters, and the table above already accounts for 28 of them,
    // so it can't have both of these ids. setParameter throws for an id that the tree lacks.
    const auto processor = makeProcessor (juce::AudioProcessor::wrapperType_AAX);

    for (const auto& [id, value] : { std::pair { infoDumpId, 1.0f }, std::pair { gainReductionId, 0.3f } })
    {
        SCOPED_TRACE (id);
        const auto before = readAllMirrors (processor->mirrors);
        processor->parametersChangedFlag = false;

        setParameter (*processor, id, value);

        EXPECT_FALSE (processor->parametersChangedFlag.load());
        EXPECT_EQ (readAllMirrors (processor->mirrors), before);
    }

    // Still the values from construction, although the parameters themselves were set to 1 and
    // 0.3.
    EXPECT_EQ (processor->mirrors.infoDump.load(), 0.0f);
    EXPECT_EQ (processor->mirrors.gainReduction.load(), 5.0f);
}

TEST (ProcessorFrame, MirrorStoreComparesIdsExactly)
{
    // The callback is called directly, because setParameter looks the id up in the tree and throws
    // when it isn't found. A comparison that ignored case would store 1 in the bypass mirror.
    const auto processor = makeProcessor();
    processor->parameterChanged ("ZR_K72_BYPASS_BTN", 1.0f);
    processor->parameterChanged ("zr_k72_delta_btn", 1.0f);

    EXPECT_TRUE (processor->parametersChangedFlag.load());
    EXPECT_EQ (processor->mirrors.bypass.load(), 0.0f);
    EXPECT_EQ (processor->mirrors.delta.load(), 0.0f);
}

TEST (ProcessorFrame, StageFlagsFollowTheirIdsIgnoringCase)
{
    const auto processor = makeProcessor();
    // The order is that of the stageEnabled array: the inner loop uses the same index for both, so
    // reordering either one breaks the test.
    const juce::String* flagIds[] = { &oomphSmoothingId, &poomphSmoothingId, &sweetId, &o2Id, &clipKneeId, &saturationId };

    for (size_t flag = 0; flag < std::size (flagIds); ++flag)
    {
        const auto& id = *flagIds[flag];
        SCOPED_TRACE (id);
        // Switched off through the upper-case id and read back through the normal one. For flag 2
        // (sweetId), entry 2 must read false and the other five true.
        processor->setStageEnabled (id.toUpperCase(), false);

        for (size_t other = 0; other < std::size (flagIds); ++other)
        {
            EXPECT_EQ (processor->isStageEnabled (*flagIds[other]), other != flag) << *flagIds[other];
            EXPECT_EQ (processor->stageEnabled[other].load(), other != flag);
        }

        EXPECT_FALSE (processor->isStageEnabled (id.toUpperCase()));

        // Switched on again, so that the next round also starts with every flag true.
        processor->setStageEnabled (id, true);
        EXPECT_TRUE (processor->isStageEnabled (id));
    }
}

TEST (ProcessorFrame, UnknownStageIdsReadTrueAndChangeNothing)
{
    const auto processor = makeProcessor();
    // One known flag is off from the start. If a near miss such as the id without its ending, or
    // with a space after it, matched sweetId, it would read false instead of the true expected for
    // unknown ids.
    processor->setStageEnabled (sweetId, false);

    for (const juce::String& id : { mixId, juce::String(), juce::String ("zr_k72_sweet"), juce::String ("zr_k72_sweet_sldr ") })
    {
        SCOPED_TRACE (id);
        processor->setStageEnabled (id, false);
        EXPECT_TRUE (processor->isStageEnabled (id));
    }

    std::vector<bool> flags;

    for (const auto& flag : processor->stageEnabled)
        flags.push_back (flag.load());

    // Index 2 is sweetId, switched off before the loop; the writes through unknown ids reached
    // none of the six.
    EXPECT_EQ (flags, (std::vector<bool> { true, true, false, true, true, true }));
}

TEST (ProcessorFrame, PrepareTakesTheRateBlockSizeAndInputChannels)
{
    const auto processor = makeProcessor();
    // The mirror's value before any prepare, recorded so that the 45 expected further down is
    // known to come from prepareToPlay.
    EXPECT_EQ (processor->mirrors.poomph.load(), 10.0f);

    processor->prepareToPlay (96000.0, 128);

    EXPECT_EQ (processor->sampleRate, 96000.0);
    EXPECT_EQ (processor->blockSize, 128);
    EXPECT_EQ (processor->numChannels, 2);
    // The resync brings the out-of-range construction value in line with the tree.
    EXPECT_EQ (processor->mirrors.poomph.load(), 45.0f);

    const auto mono = juce::AudioChannelSet::mono();
    // The channel count is taken when the processor is prepared, so the new layout is followed by
    // another prepareToPlay before the count is read.
    ASSERT_TRUE (processor->setBusesLayout ({ { mono }, { mono } }));
    processor->prepareToPlay (44100.0, 512);
    EXPECT_EQ (processor->numChannels, 1);
}

TEST (ProcessorFrame, PrepareWithoutAnInputBusHasNoChannels)
{
    AnyLayoutProcessor processor;
    // PluginProcessor itself refuses a disabled input, as the layout table below shows, hence the
    // permissive subclass. The stereo output stays, so a count of 0 shows that the output bus
    // isn't used in its place.
    ASSERT_TRUE (processor.setBusesLayout ({ { juce::AudioChannelSet::disabled() }, { juce::AudioChannelSet::stereo() } }));

    processor.prepareToPlay (48000.0, 64);
    EXPECT_EQ (processor.numChannels, 0);
}

TEST (ProcessorFrame, OnlyMatchingMonoOrStereoLayoutsAreSupported)
{
    using Set = juce::AudioChannelSet;

    struct LayoutCase
    {
        Set input;
        Set output;
        bool supported;
    };

    // Input and output must match, and the matching set must be mono or stereo: equal quadraphonic
    // or 5.1 sets are refused, and so are two disabled buses.
    const LayoutCase cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::disabled(), false },
        { Set::disabled(), Set::disabled(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::createLCR(), Set::stereo(), false },
    };

    const auto processor = makeProcessor();

    for (const auto& layoutCase : cases)
    {
        SCOPED_TRACE (layoutCase.input.getDescription() + " in, " + layoutCase.output.getDescription() + " out");
        // One input bus and one output bus. JUCE also compares the number of buses with the
        // processor's own before it asks isBusesLayoutSupported.
        const juce::AudioProcessor::BusesLayout layout { { layoutCase.input }, { layoutCase.output } };
        EXPECT_EQ (processor->checkBusesLayoutSupported (layout), layoutCase.supported);
    }
}

TEST (ProcessorFrame, BlocksWithoutSamplesOrChannelsAreSurvived)
{
    const auto processor = makeProcessor();
    processor->prepareToPlay (44100.0, 512);
    setParameter (*processor, phaseId, 1.0f);
    juce::MidiBuffer midi;

    // The three empty shapes: channels without samples, neither, and samples without channels.
    // Each goes through the float and the double overload, and the block must keep its shape.
    for (const auto& [channels, samples] : { std::pair { 2, 0 }, std::pair { 0, 0 }, std::pair { 0, 16 } })
    {
        juce::AudioBuffer<float> floatBlock (channels, samples);
        juce::AudioBuffer<double> doubleBlock (channels, samples);
        processor->processBlock (floatBlock, midi);
        processor->processBlock (doubleBlock, midi);
        EXPECT_EQ (floatBlock.getNumChannels(), channels);
        EXPECT_EQ (doubleBlock.getNumSamples(), samples);
    }
}

// Another instance's constructor writes the class-wide 5 Hz corner while this
// one prepares: every stage of this one still gets its 3 Hz tracker.
TEST (ProcessorFrame, PrepareGivesEveryStageItsCornerWhateverOtherInstancesDo)
{
    stk::DSPContext context;
    K_531 reference { context };
    // Prepared before the other thread starts, at the same rate and corner as the stages, so its
    // pole is the exact value to expect from them.
    reference.prepare ({ 44100.0, 512, 2 }, 3.0f);

    auto processor = makeProcessor();
    std::atomic<bool> done { false };
    std::thread constructors ([&done]
                              {
        stk::DSPContext otherContext;
        K_531 other { otherContext };

        while (! done)
            other.setCutoff (5.0f); });

    // The clash depends on timing, so a single prepare could miss it; thirty make an overlap with
    // the other thread's writes more likely.
    for (int trial = 0; trial < 30; ++trial)
    {
        processor->prepareToPlay (44100.0, 512);

        for (auto* stage : { processor->firstSatA.get(), processor->firstSatB.get(), processor->o2Sat[0].get(), processor->o2Sat[1].get(),
                             processor->o2Sat[2].get(), processor->o2Sat[3].get(), processor->satA.get(), processor->satB.get() })
            EXPECT_EQ (stage->getTrackerPole(), reference.getTrackerPole()) << "trial " << trial;
    }

    // The thread reads this flag by reference and must be joined before the flag goes out of
    // scope. Destroying a thread that is still joinable ends the program.
    done = true;
    constructors.join();
    // The value belongs to the class and would carry over into later tests in the same run. It is
    // restored after the join, when the other thread can no longer overwrite it.
    K_531::cutoffFrequency = 3.0f;
}
