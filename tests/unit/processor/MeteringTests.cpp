// Level records as the meters see them: rises at once, holds, falls timed by
// timer 8, and the gain reduction the AAX build publishes.

#include "unit/processor/ProcessorRig.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;
constexpr int leftHoldTimer = 6;
constexpr int rightHoldTimer = 7;
// Where the peak and RMS records end their fall, and what an unknown channel or measuring point
// reads.
constexpr float floorDb = -60.0f;
// The lower end used by the fast records and by the averaged level made from them. They start at
// -60 dB like the others and reach -100 dB only by falling.
constexpr float silenceDb = -100.0f;
// Whole periods in one block, so a block's RMS is exactly the sine's.
constexpr double toneHz = sampleRate * 16 / blockSize;

// Every test gets a fresh rig. Time passes only through the timer callbacks a test makes itself,
// so each fall can be counted in ticks.
class Metering : public ::testing::Test
{
protected:
    void SetUp() override { rig.prepare (sampleRate, blockSize); }

    void play (const juce::AudioBuffer<double>& block) { rig.render (block); }

    // Periods of timer 8, each followed by a block in which the audio thread
    // takes up the timer's steps.
    void tick (int ticks, const juce::AudioBuffer<double>& block)
    {
        for (int i = 0; i < ticks; ++i)
        {
            processor.timerCallback (PluginProcessor::meterTimer);
            // The block comes after the timer call, so the last tick's steps are already in the
            // records when a test reads them.
            play (block);
        }
    }

    void tickInSilence (int ticks = 1) { tick (ticks, silence (blockSize)); }

    float level (Globals::MeasuringPoints point, Globals::LevelType type, int channel)
    {
        // With false the reading belongs to the given channel; true would give the mean of both
        // channels.
        return processor.getMeterLevel (false, point, type, channel);
    }

    ProcessorRig rig;
    // Bound to the rig declared above it, so the two must stay in this order.
    PluginProcessor& processor = rig.processor;
    // Both channels peak at about -6.02 dB and have an RMS of about -9.03 dB, which is why the
    // tests can demand a starting level above -10 dB.
    const juce::AudioBuffer<double> burst = sine (blockSize, toneHz, sampleRate, 0.5, 0.5);
};
} // namespace

TEST_F (Metering, RecordsFallOverTheirRampLengths)
{
    struct Case
    {
        const char* name;
        // A pointer to member lets one table drive the same checks on three different records.
        LevelRecord PluginProcessor::*record;
        int ticksToFloor; // ramp steps / 4410 steps per tick
        float floor;
    };

    // 88200, 176400 and 17640 steps at 44.1 kHz.
    const Case cases[] = {
        { "RMS", &PluginProcessor::inputRmsLeft, 20, floorDb },
        { "peak", &PluginProcessor::inputPeakLeft, 40, floorDb },
        { "fast", &PluginProcessor::inputFastLeft, 4, silenceDb },
    };

    play (burst);
    // Peak and RMS records stay put until their channel's hold ends. All three records are left
    // ones, so the left timer is enough.
    processor.timerCallback (leftHoldTimer);
    // Lets the audio thread take up the end of the hold before the first reading, without any
    // timer step.
    rig.processSilence();

    std::vector<std::vector<double>> fall (std::size (cases));
    // Counts to 40 inclusive: fall[i][t] is record i after t ticks, and the peak record reaches
    // its floor only at index 40.
    for (int tick = 0; tick <= 40; ++tick)
    {
        for (size_t i = 0; i < std::size (cases); ++i)
            fall[i].push_back ((processor.*cases[i].record).getPublishedValue());
        tickInSilence();
    }

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        const auto& values = fall[i];
        const auto start = values.front();
        SCOPED_TRACE (c.name);
        // A record already near its floor would pass the checks below without having fallen.
        ASSERT_GT (start, -10.0);

        // A straight line from the burst's level to the floor.
        const auto half = c.ticksToFloor / 2;
        // For the peak record this is -6.02 + (-60 + 6.02) * 20 / 40, about -33.01 dB. The
        // difference is a double, so the division by the ticks does not truncate.
        EXPECT_NEAR (values[static_cast<size_t> (half)], start + (c.floor - start) * half / c.ticksToFloor, 1e-6);
        // Together with the next check this pins the length of the ramp to the tick: still above
        // the floor one tick early, exactly on it when due.
        EXPECT_GT (values[static_cast<size_t> (c.ticksToFloor - 1)], c.floor);
        EXPECT_EQ (values[static_cast<size_t> (c.ticksToFloor)], c.floor);
        // The shorter ramps must stay at their floor for the remaining ticks, 36 of them for the
        // fast record.
        EXPECT_EQ (values.back(), c.floor);
    }
}

TEST_F (Metering, BurstHoldsUntilItsChannelsHoldTimerThenFalls)
{
    play (burst);
    const auto heldLeft = level (Globals::input, Globals::peak, 0);
    const auto heldRight = level (Globals::input, Globals::peak, 1);
    const auto heldRms = level (Globals::input, Globals::rms, 0);
    ASSERT_NEAR (heldLeft, juce::Decibels::gainToDecibels (0.5f), 0.05);

    // A second of timer time without the hold timer: nothing falls.
    tickInSilence (20);
    // Compared exactly, since a held record must not move at all.
    EXPECT_EQ (level (Globals::input, Globals::peak, 0), heldLeft);
    EXPECT_EQ (level (Globals::input, Globals::rms, 0), heldRms);

    // Only the left channel's hold ends.
    processor.timerCallback (leftHoldTimer);
    rig.processSilence();
    // One tick short of the peak record's 40, so the single tick after it must bring the floor.
    tickInSilence (39);
    EXPECT_GT (level (Globals::input, Globals::peak, 0), floorDb);
    tickInSilence();
    EXPECT_EQ (level (Globals::input, Globals::peak, 0), floorDb);
    // The right channel has seen 60 ticks by now, but never its own hold timer.
    EXPECT_EQ (level (Globals::input, Globals::peak, 1), heldRight);

    // A new maximum holds again at once.
    play (burst);
    EXPECT_EQ (level (Globals::input, Globals::peak, 0), heldLeft);
    // The hold that ended earlier does not carry over: the new maximum needs another call of the
    // hold timer before it may fall.
    tickInSilence (5);
    EXPECT_EQ (level (Globals::input, Globals::peak, 0), heldLeft);
}

TEST_F (Metering, RecordsFallWhileTheHostBypasses)
{
    play (burst);
    processor.timerCallback (leftHoldTimer);
    rig.processSilence();

    auto block = silence (blockSize);
    // 40 ticks cover the peak record's whole ramp, with one bypassed block after each to take up
    // the steps.
    for (int i = 0; i < 40; ++i)
    {
        processor.timerCallback (PluginProcessor::meterTimer);
        processor.processBlockBypassed (block, rig.midi);
    }

    EXPECT_EQ (level (Globals::input, Globals::peak, 0), floorDb);
}

// A host that stops calling (transport stopped, a suspended plug-in): timer 8
// lets the records fall on its own, in the time they take while blocks run.
TEST_F (Metering, RecordsFallWhenTheHostStopsProcessing)
{
    play (burst);
    const auto held = level (Globals::input, Globals::peak, 0);
    ASSERT_GT (held, -10.0f);

    // Both holds are still running, so a second of ticks without blocks must change nothing.
    for (int i = 0; i < 20; ++i)
        processor.timerCallback (PluginProcessor::meterTimer);

    EXPECT_EQ (level (Globals::input, Globals::peak, 0), held);

    processor.timerCallback (leftHoldTimer);
    processor.timerCallback (rightHoldTimer);

    for (int i = 0; i < 20; ++i)
        processor.timerCallback (PluginProcessor::meterTimer);

    // The RMS records take 1 s, the peak records 2 s.
    EXPECT_EQ (level (Globals::input, Globals::rms, 0), floorDb);
    EXPECT_EQ (level (Globals::output, Globals::rms, 1), floorDb);
    EXPECT_GT (level (Globals::input, Globals::peak, 0), floorDb);
    // The averaged level comes from the fast records, which need only 4 ticks to reach their lower
    // end.
    EXPECT_EQ (processor.getAveragedLevel (false, Globals::input), silenceDb);

    // Completes the 40 ticks of the peak records, which were only halfway down after the first 20.
    for (int i = 0; i < 20; ++i)
        processor.timerCallback (PluginProcessor::meterTimer);

    for (const auto point : { Globals::input, Globals::output })
        for (const auto channel : { 0, 1 })
            EXPECT_EQ (level (point, Globals::peak, channel), floorDb) << point << " " << channel;
}

// With the transport stopped, each channel's held records follow their own
// hold timer.
struct StoppedHoldCase
{
    int endedHoldTimer;
    int fallingChannel;
    const char* why;
};

// Metering is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class MeteringStoppedHolds : public Metering,
                             public ::testing::WithParamInterface<StoppedHoldCase>
{
};

TEST_P (MeteringStoppedHolds, OneChannelsRecordsFallWhileTheOthersStillHold)
{
    const auto& c = GetParam();
    // Swaps channel 0 for 1 and 1 for 0.
    const auto holdingChannel = 1 - c.fallingChannel;
    play (burst);
    const auto held = level (Globals::output, Globals::peak, holdingChannel);
    ASSERT_GT (held, -10.0f);

    processor.timerCallback (c.endedHoldTimer);

    // The peak records' two seconds of timer time.
    for (int i = 0; i < 40; ++i)
        processor.timerCallback (PluginProcessor::meterTimer);

    for (const auto point : { Globals::input, Globals::output })
        for (const auto type : { Globals::peak, Globals::rms })
        {
            EXPECT_EQ (level (point, type, c.fallingChannel), floorDb) << c.why;
            // A loose bound that serves peak and RMS at both points; the output peak is compared
            // exactly below.
            EXPECT_GT (level (point, type, holdingChannel), -20.0f) << c.why;
        }

    EXPECT_EQ (level (Globals::output, Globals::peak, holdingChannel), held) << c.why;
}

INSTANTIATE_TEST_SUITE_P (Channels, MeteringStoppedHolds,
                          ::testing::Values (StoppedHoldCase { leftHoldTimer, 0, "the left hold ends, the right still holds" },
                                             StoppedHoldCase { rightHoldTimer, 1, "the right hold ends, the left still holds" }));

// While the host keeps calling, the timer leaves the records to the audio thread.
TEST_F (Metering, TimerLeavesTheRecordsAloneWhileBlocksRun)
{
    play (burst);
    const auto held = level (Globals::input, Globals::peak, 0);
    // With the hold ended the record is free to fall, so only the running blocks can keep the
    // timer from moving it.
    processor.timerCallback (leftHoldTimer);

    for (int i = 0; i < 10; ++i)
    {
        processor.timerCallback (PluginProcessor::meterTimer);
        // Read between the timer and the next block, where a step made by the timer itself would
        // show.
        EXPECT_EQ (level (Globals::input, Globals::peak, 0), held);
        // The same burst again keeps the maximum at the held level. A silent block would let the
        // record drop by a fortieth of its range, about 1.35 dB.
        play (burst);
    }
}

TEST_F (Metering, LeftOnlySineLeavesTheRightRecordsAtTheirFloors)
{
    // The fast records fall to a lower level over 4 ticks.
    const auto leftOnly = sine (blockSize, toneHz, sampleRate, 1.0, 0.0);
    play (leftOnly);
    // After one block without ticks the fast record still stands at its starting level.
    EXPECT_EQ (processor.inputFastRight.getPublishedValue(), floorDb);
    tick (4, leftOnly);

    // A full-scale sine has an RMS of 1 / sqrt(2), which is -3.0103 dB.
    EXPECT_NEAR (level (Globals::input, Globals::rms, 0), -3.0103f, 1e-3f);
    EXPECT_NEAR (level (Globals::input, Globals::peak, 0), 0.0f, 0.05f);
    EXPECT_NEAR (processor.inputFastLeft.getPublishedValue(), -3.0103, 1e-3);

    EXPECT_EQ (level (Globals::input, Globals::rms, 1), floorDb);
    EXPECT_EQ (level (Globals::input, Globals::peak, 1), floorDb);
    EXPECT_EQ (processor.inputFastRight.getPublishedValue(), silenceDb);
}

TEST_F (Metering, UnknownChannelsAndPointsReadTheFloor)
{
    // Gives the real records a level far above the floor, so a lookup that strayed onto one of
    // them would show.
    play (burst);

    EXPECT_EQ (level (Globals::input, Globals::peak, 2), floorDb);
    EXPECT_EQ (level (static_cast<Globals::MeasuringPoints> (2), Globals::peak, 0), floorDb);
    EXPECT_EQ (processor.getAveragedLevel (false, static_cast<Globals::MeasuringPoints> (2)), silenceDb);
}

TEST_F (Metering, AveragedLevelsAreTheMeanOfBothChannels)
{
    for (int block = 0; block < 4; ++block)
        play (sine (blockSize, toneHz, sampleRate, 1.0, 0.125));

    const auto left = processor.outputRmsLeft.getPublishedValue();
    const auto right = processor.outputRmsRight.getPublishedValue();
    ASSERT_GT (left - right, 6.0) << "the channels must differ for the mean to show";
    // The mean is taken of the decibel values, not of the powers: 0 dB and -18 dB would give -9
    // dB.
    EXPECT_FLOAT_EQ (processor.getMeterLevel (true, Globals::output, Globals::rms, 0), static_cast<float> ((left + right) / 2.0));

    const auto fastLeft = processor.outputFastLeft.getPublishedValue();
    const auto fastRight = processor.outputFastRight.getPublishedValue();
    EXPECT_FLOAT_EQ (processor.getAveragedLevel (true, Globals::output), static_cast<float> ((fastLeft + fastRight) / 2.0));
}

TEST (MeteringUnderAax, PublishesTheGainReductionOnASkewedScale)
{
    // The wrapper type is fixed when the rig is built, so this test makes its own instead of using
    // the fixture's.
    ProcessorRig rig (juce::AudioProcessor::wrapperType_AAX);
    rig.prepare (sampleRate, blockSize);
    auto& published = ProcessorTestSupport::parameter (rig.processor, gainReductionId);
    auto& clipper = *rig.processor.clipper;

    struct Case
    {
        double reductionDb;
        float normalised;
    };

    // 8.75 dB is a quarter of the 35 dB scale: 0.25^0.43.
    for (const auto& c : { Case { 0.0, 0.0f }, Case { 8.75, 0.551f }, Case { 35.0, 1.0f }, Case { 50.0, 1.0f } })
    {
        // Sets current and target value together, so no ramp is left and the exact reduction is
        // published.
        clipper.gainReduction.setCurrentAndTargetValue (c.reductionDb);
        clipper.publishGainReduction();
        // The clipper only publishes its value; the meter timer then carries it to the host
        // parameter, so the order of these calls matters.
        rig.processor.timerCallback (PluginProcessor::meterTimer);
        EXPECT_NEAR (published.getValue(), c.normalised, 1e-3f) << c.reductionDb << " dB";
    }
}
