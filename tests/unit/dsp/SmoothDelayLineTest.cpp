/*
 * Pushes known signals through a two-channel delay line and works out from the output which delay
 * was in force at each sample. A delay requested with setDelay is cut to a whole number and
 * limited by the ring, then approached along a ramp whose number of steps comes from rampTime and
 * the sample rate. Ramp position and ring contents last from one process call to the next, so
 * several tests feed a signal in consecutive blocks.
 */
#include "dsp/SmoothDelayLine.h"

#include "unit/support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
constexpr juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
// 1e-6 * 44100 is about 0.04, less than one step, so tests that use it see the target delay
// without a ramp.
constexpr float noRamp = 1e-6f;
// floor (0.01001 * 44100) = 441 steps.
constexpr float ramp441 = 0.01001f;

std::unique_ptr<SmoothDelayLine> preparedLine (int capacity, float rampTime)
{
    auto line = std::make_unique<SmoothDelayLine> (capacity);
    line->rampTime = rampTime;
    line->prepare (spec);
    return line;
}

// Feeds a counting signal (1, 2, 3, ...) from `start` through the line; since
// the ring started cleared, each output tells the delay in force at that pop.
std::array<std::vector<int>, 2> delaysOverBlock (SmoothDelayLine& line, int start, int numSamples)
{
    juce::AudioBuffer<double> buffer (2, numSamples);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, start + i + 1);

    line.process (buffer);

    std::array<std::vector<int>, 2> delays;

    // The last input minus the output is the delay: with 6 just pushed and 3 coming out, it is 3.
    // This holds only while the delay is no longer than the signal fed so far, because a cleared
    // slot reads as 0, and only if `start` equals the number of samples already fed.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            delays[static_cast<size_t> (channel)].push_back (start + i + 1 - static_cast<int> (buffer.getSample (channel, i)));

    return delays;
}
} // namespace

TEST (SmoothDelayLine, LimitsAndTruncatesDelays)
{
    struct Case
    {
        int capacity;
        double requested;
        int expected;
    };

    // The longest delay is one less than the ring: 501 slots allow 500, and the minimum of 4 slots
    // allows 3. Fractions are dropped and negative requests become 0.
    const Case cases[] = {
        { 0, 1000.0, 3 }, // the ring holds at least 4 samples
        { 2, 1000.0, 3 },
        { 500, 1000.0, 500 }, // a ring of 501
        { 500, 3.7, 3 },
        { 500, 0.0, 0 },
        { 500, -2.0, 0 },
    };

    for (const auto& c : cases)
    {
        auto line = preparedLine (c.capacity, noRamp);
        delaysOverBlock (*line, 0, 1000); // fills the ring
        line->setDelay (c.requested, -1);
        const auto delays = delaysOverBlock (*line, 1000, 8);
        EXPECT_EQ (delays[0].back(), c.expected) << c.capacity << " " << c.requested;
        EXPECT_EQ (delays[1].back(), c.expected) << c.capacity << " " << c.requested;
    }
}

TEST (SmoothDelayLine, RampMovesByWholeUnitsAndLandsExactly)
{
    auto line = preparedLine (500, ramp441);
    line->setDelay (100.0, 0);

    const auto delays = delaysOverBlock (*line, 0, 600);

    // The steps alone would make 2267 * 441 = 999747 units at pop 441, which truncates to 99
    // samples, so the last step has to set the target itself. Channel 1 was not addressed by
    // setDelay and stays at 0.
    for (int pop = 1; pop <= 600; ++pop)
    {
        // 1000000 / 441 = 2267 units per pop, then exactly 100 samples.
        const auto expected = pop < 441 ? static_cast<int> (static_cast<float> (2267 * pop) / 10000.0f) : 100;
        ASSERT_EQ (delays[0][static_cast<size_t> (pop - 1)], expected) << "pop " << pop;
        ASSERT_EQ (delays[1][static_cast<size_t> (pop - 1)], 0) << "pop " << pop;
    }
}

TEST (SmoothDelayLine, RampIsNeverShorterThanAt44k1)
{
    struct Case
    {
        double sampleRate;
        int steps; // floor (0.01001 s x max (rate, 44100))
    };

    // At 22050 Hz the rate alone would give 220 steps, but the 44100 floor keeps 441; at 48000 Hz,
    // 480.48 becomes 480.
    const Case cases[] = { { 22050.0, 441 }, { 32000.0, 441 }, { 44099.0, 441 }, { 44100.0, 441 }, { 48000.0, 480 } };

    for (const auto& c : cases)
    {
        SmoothDelayLine line (500);
        line.rampTime = ramp441;
        line.prepare ({ c.sampleRate, 512, 2 });
        line.setDelay (100.0, -1);

        const auto delays = delaysOverBlock (line, 0, 1000);
        EXPECT_LT (delays[0][static_cast<size_t> (c.steps - 2)], 100) << c.sampleRate << " Hz";
        EXPECT_EQ (delays[0][static_cast<size_t> (c.steps - 1)], 100) << c.sampleRate << " Hz";
    }
}

TEST (SmoothDelayLine, RepeatedDelayKeepsTheRunningRamp)
{
    auto line = preparedLine (500, ramp441);
    line->setDelay (100.0, -1);
    delaysOverBlock (*line, 0, 200);

    line->setDelay (100.0, -1);
    line->setDelay (100.7, 1); // the same whole delay
    // 200 pops are done, so these 241 end exactly at pop 441. A restarted ramp would still be far
    // below 100 there.
    const auto delays = delaysOverBlock (*line, 200, 241);

    EXPECT_EQ (delays[0][239], 99);
    EXPECT_EQ (delays[0][240], 100);
    EXPECT_EQ (delays[1][240], 100);
}

TEST (SmoothDelayLine, PopWithADelaySetsThatChannelAtOnceWithoutRamp)
{
    auto line = preparedLine (500, noRamp);

    // Each push comes before its pop, so a delay of 0 returns the sample just pushed. The negative
    // delay on channel 1 leaves its current delay of 0 in place, unaffected by the 4 given to
    // channel 0.
    for (int i = 0; i < 10; ++i)
    {
        line->pushSample (0, i + 1);
        line->pushSample (1, i + 1);
        EXPECT_EQ (line->popSample (0, 4.0), i < 4 ? 0.0 : i + 1 - 4);
        EXPECT_EQ (line->popSample (1, -1.0), i + 1);
    }
}

TEST (SmoothDelayLine, SecondPrepareKeepsTheDelayAndClearsTheRing)
{
    auto line = preparedLine (500, noRamp);
    line->setDelay (7.0, -1);
    // Leaves non-zero samples in the ring; if prepare did not clear them, they would come out
    // ahead of the delayed impulse.
    delaysOverBlock (*line, 0, 100);

    line->prepare (spec);
    juce::AudioBuffer<double> impulse (2, 16);
    impulse.clear();
    impulse.setSample (0, 0, 1.0);
    line->process (impulse);

    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (impulse.getSample (0, i), i == 7 ? 1.0 : 0.0) << i;
}

TEST (SmoothDelayLine, LeavesChannelsBeyondItsPreparedOnes)
{
    SmoothDelayLine unprepared (10);
    juce::AudioBuffer<double> buffer (3, 8);
    buffer.clear();
    buffer.setSample (0, 0, 1.0);
    buffer.setSample (2, 0, 1.0);
    unprepared.process (buffer);
    EXPECT_EQ (buffer.getSample (0, 0), 1.0);

    auto line = preparedLine (10, noRamp);
    line->setDelay (2.0, -1);
    line->process (buffer);
    // The same buffer is used again: the impulse on channel 0 moves by the delay of 2, while
    // channel 2 lies beyond the two prepared channels and keeps its own at sample 0.
    EXPECT_EQ (buffer.getSample (0, 2), 1.0);
    EXPECT_EQ (buffer.getSample (2, 0), 1.0);
}

TEST (SmoothDelayLine, ProcessDoesNotAllocate)
{
    auto line = preparedLine (500, ramp441);
    juce::AudioBuffer<double> buffer (2, 512);
    buffer.clear();

    ScopedAllocationCounter counter;
    line->setDelay (100.0, -1);
    line->process (buffer);
    EXPECT_EQ (counter.getCount(), 0);
}
