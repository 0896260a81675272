/*
 * Pins down a drive stage with two curves, a soft clip and a sine fold, which processes samples in
 * place. The tests follow a drive request from its limits through the ramp that starts after
 * prepare, compare the curves with reference formulas, and hold the block path against the
 * sample-by-sample path. The sine fold also has a tracker that removes its offset and keeps state
 * per channel. The cutoff is a static value shared by the stages, which a stage takes over in
 * prepare or through its own setCutoff.
 */
#include "dsp/K_531.h"
#include "unit/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// These are the numbers setCurve expects. Tests that never call setCurve rely on the soft clip
// being the initial curve.
constexpr int softClip = 0;
constexpr int sineFold = 1;

// About 0.631. It is computed in float because the ceiling test compares exactly, and the same
// power in double differs in the last digits.
const float softClipCeiling = std::pow (10.0f, -0.2f);

juce::dsp::ProcessSpec specAt (double sampleRate)
{
    return { sampleRate, 512, 2 };
}

double processOne (K_531& stage, double x, int channel = 0)
{
    stage.process (&x, channel);
    return x;
}

// The stage keeps its ramp and tracker between calls, so the results form one continuous run in
// time on channel 0.
std::vector<double> processConstant (K_531& stage, double x, int count)
{
    std::vector<double> out;

    for (int i = 0; i < count; ++i)
        out.push_back (processOne (stage, x));

    return out;
}

// The class-wide cutoff outlives every stage: each test starts and ends at 3 Hz.
class K_531Test : public ::testing::Test
{
protected:
    void SetUp() override { K_531::cutoffFrequency = 3.0f; }
    void TearDown() override { K_531::cutoffFrequency = 3.0f; }

    // Belongs to the fixture so that it outlives the stages, which are locals of the test bodies.
    stk::DSPContext context;
};
} // namespace

TEST_F (K_531Test, PassesSamplesUnchangedUntilFirstDrive)
{
    for (const auto kind : { softClip, sineFold })
    {
        K_531 stage { context };
        stage.setCurve (kind);
        stage.prepare (specAt (48000.0));

        // No drive was ever set, so even -2.0, far beyond the soft clip's ceiling, has to come
        // back exactly.
        for (const auto x : { 0.0, 0.5, -2.0 })
            EXPECT_EQ (processOne (stage, x), x) << "curve " << kind;
    }
}

TEST_F (K_531Test, SetDriveLimits)
{
    struct Case
    {
        float amount;
        float expected;
    };

    // The threshold belongs to zero: 0.0001 is dropped while 0.00011 is kept as it is. NaN fails
    // every ordered comparison, so a limiter can easily let it through; here it has to end up as
    // 0.
    const Case cases[] = {
        { 0.0001f, 0.0f },
        { 0.00011f, 0.00011f },
        { 0.7f, 0.7f },
        { 5.0f, 1.0f },
        { -1.0f, 0.0f },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
    };

    K_531 stage { context };

    for (const auto& c : cases)
    {
        stage.setDrive (c.amount);
        EXPECT_EQ (stage.drive, c.expected) << "amount " << c.amount;
    }
}

TEST_F (K_531Test, SoftClipCeilingAtFullDrive)
{
    struct Case
    {
        double input;
        double expected;
    };

    // The polynomial 1.5y - 0.5y^3 maps 1 to 1, so an input of 1 keeps that value through all
    // passes and is then scaled to the ceiling. Larger inputs have to be limited to 1 first, or
    // the cubic term would take over.
    const Case cases[] = {
        { 1.0, softClipCeiling },
        { 4.0, softClipCeiling },
        { -1.0, -softClipCeiling },
        { -7.5, -softClipCeiling },
        { 0.0, 0.0 },
    };

    K_531 stage { context };
    stage.setDrive (1.0f); // no ramp length before prepare: the drive jumps

    for (const auto& c : cases)
        EXPECT_EQ (processOne (stage, c.input), c.expected) << "input " << c.input;
}

TEST_F (K_531Test, CurvesFollowTheirPolynomialAndSineFolds)
{
    // For 0.3 the three passes give 0.4365, 0.6132 and 0.8045, and the scaling by 0.631 makes that
    // about 0.508.
    const auto softClipReference = [] (double y)
    {
        for (int i = 0; i < 3; ++i)
            y = 1.5 * y - 0.5 * y * y * y;

        return y * std::pow (10.0, -0.2);
    };

    // The constants of 0.1 keep the fold away from zero at silence: an input of 0 gives about
    // -0.259. This is the offset the tracker has to take out.
    const auto foldReference = [] (double x)
    {
        auto s = std::sin (x);
        s = std::sin (std::pow (s, 8) + s - 0.1);
        s = std::sin (std::pow (s, 4) + s - 0.1);
        return s * s + s - 0.1;
    };

    for (const auto x : { 0.3, -0.8 })
    {
        K_531 clip { context };
        clip.setDrive (1.0f);
        EXPECT_NEAR (processOne (clip, x), softClipReference (x), 1.0e-6) << "input " << x;

        // With the initial pole 1.0 the tracker holds its start value: the fold at silence.
        K_531 fold { context };
        fold.setCurve (sineFold);
        fold.setDrive (1.0f);
        const auto expected = (foldReference (x) - foldReference (0.0)) * std::pow (10.0, 0.2);
        EXPECT_NEAR (processOne (fold, x), expected, 1.0e-5) << "input " << x;
    }
}

// The tracker has to start at the fold's value for silence, about -0.259. Starting from 0, it
// would let a step of about -0.41 through after the gain of 10^0.2, fading only as the tracker
// catches up.
TEST_F (K_531Test, SineFoldIsSilentAtSilenceFromTheStart)
{
    K_531 stage { context };
    stage.setCurve (sineFold);
    stage.setCutoff (3.0f);
    stage.setDrive (1.0f);

    for (const auto y : processConstant (stage, 0.0, 1000))
        ASSERT_NEAR (y, 0.0, 1.0e-7);
}

TEST_F (K_531Test, ChannelsBeyondTheFirstTwoPassUnchanged)
{
    for (const auto kind : { softClip, sineFold })
    {
        K_531 stage { context };
        stage.setCurve (kind);
        stage.setDrive (1.0f);

        // The -1 makes sure that the channel is checked at both ends before it selects any
        // per-channel state.
        for (const auto channel : { 2, 3, -1 })
            EXPECT_EQ (processOne (stage, 0.6, channel), 0.6) << "curve " << kind << " channel " << channel;

        // Channel 1 still gets the curve, so the samples above did not pass merely because the
        // stage was idle.
        EXPECT_NE (processOne (stage, 0.6, 1), 0.6);
    }
}

TEST_F (K_531Test, PrepareZeroesAppliedDriveAndRampsOverFiftyMilliseconds)
{
    struct Case
    {
        double sampleRate;
        int rampSamples;
    };

    // Fifty milliseconds are 0.05 * 44100 = 2205 samples and 0.05 * 48000 = 2400 samples.
    for (const auto& c : { Case { 44100.0, 2205 }, Case { 48000.0, 2400 } })
    {
        K_531 full { context };
        full.setDrive (1.0f);
        // Without prepare the drive jumps, which gives the output at full drive that the ramp has
        // to reach exactly.
        const auto fullDriveOutput = processOne (full, 0.4);

        K_531 stage { context };
        stage.setDrive (1.0f);
        stage.prepare (specAt (c.sampleRate));
        // Prepare resets only the applied drive; the requested value stays.
        EXPECT_EQ (stage.drive, 1.0f);
        EXPECT_EQ (processOne (stage, 0.4), 0.4) << "applied drive is 0 right after prepare";

        // The ramp counts from this call, although the value is the same as before. At 44.1 kHz
        // index 2203 is still short of full drive and index 2204 is the first to reach it.
        stage.setDrive (1.0f);
        const auto out = processConstant (stage, 0.4, c.rampSamples + 1);
        EXPECT_NE (out[(size_t) c.rampSamples - 2], fullDriveOutput) << "rate " << c.sampleRate;
        EXPECT_EQ (out[(size_t) c.rampSamples - 1], fullDriveOutput) << "rate " << c.sampleRate;
        EXPECT_EQ (out.back(), fullDriveOutput) << "rate " << c.sampleRate;
    }
}

TEST_F (K_531Test, PrepareTakesTheLastCutoffWrittenByAnyStage)
{
    // Needs the sine fold, because the cutoff shows only in how fast the tracker follows the
    // offset of a constant input.
    const auto run = [] (K_531& stage)
    {
        stage.setCurve (sineFold);
        stage.setDrive (1.0f);
        return processConstant (stage, 0.5, 3000);
    };

    K_531 first { context }, second { context }, reference3 { context }, reference5 { context };
    first.setCutoff (5.0f);
    second.setCutoff (3.0f);
    EXPECT_EQ (K_531::cutoffFrequency.load(), 3.0f);

    for (auto* stage : { &first, &second, &reference3, &reference5 })
        stage->prepare (specAt (96000.0));

    // These calls leave the shared cutoff at 5, yet the first three stages still have to run at 3.
    // A stage must not read the shared value while it processes.
    reference3.setCutoff (3.0f);
    reference5.setCutoff (5.0f);

    const auto expected = run (reference3);
    EXPECT_EQ (run (first), expected);
    EXPECT_EQ (run (second), expected);
    EXPECT_NE (run (reference5), expected);
}

TEST_F (K_531Test, ProcessingAndSettersAllocateNothing)
{
    K_531 stage { context };
    stage.prepare (specAt (48000.0));

    // Created after the stage is built and prepared, because only the setters and the processing
    // have to do without allocations.
    ScopedAllocationCounter allocations;

    for (const auto kind : { sineFold, softClip })
    {
        stage.setCurve (kind);
        stage.setDrive (0.8f);

        // Alternates between both channels, and 256 samples are well within the ramp of 2400, so
        // the ramping code runs too.
        for (int i = 0; i < 256; ++i)
            processOne (stage, 0.3, i % 2);
    }

    EXPECT_EQ (allocations.getCount(), 0);
}

// The block path takes its own route through each curve (the soft clip two
// samples at a time in double lanes); it must give what the per-sample path
// gives to the last bit, for inputs over the whole float range, the special
// values and a drive still ramping. A NaN only has to stay a NaN.
TEST_F (K_531Test, ABlockGivesWhatSampleBySampleGives)
{
    std::vector<double> input;
    juce::Random random (5);

    // The 262144 values far outlast the ramp of 2205 samples, so both a moving and a settled drive
    // are compared. The exponents end at 11, which keeps the magnitudes below 2048.
    for (int i = 0; i < 1 << 18; ++i)
    {
        // Values spread over every exponent from denormal to huge, both signs.
        const auto magnitude = std::ldexp (random.nextDouble(), random.nextInt ({ -160, 12 }));
        input.push_back (random.nextBool() ? magnitude : -magnitude);
    }

    for (const auto special : { 0.0, -0.0, 1.0, -1.0, 1.5, std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::denorm_min() })
        input.push_back (special); // last, as a NaN stays in the sine fold's tracker

    for (const auto curve : { softClip, sineFold })
    {
        for (const auto drive : { 0.3f, 1.0f })
        {
            K_531 perSample { context }, perBlock { context };

            // The drive is set after prepare because prepare zeroes the applied drive; this way
            // both stages start the same ramp from 0.
            for (auto* stage : { &perSample, &perBlock })
            {
                stage->setCurve (curve);
                stage->prepare (specAt (44100.0));
                stage->setDrive (drive);
            }

            auto expected = input;
            auto actual = input;

            for (auto& x : expected)
                perSample.process (&x, 1);

            // Odd block lengths leave a remainder for the scalar tail.
            for (size_t start = 0; start < actual.size(); start += 509)
                perBlock.process (actual.data() + start, (int) std::min<size_t> (509, actual.size() - start), 1);

            // Compares bytes because == would take 0.0 and -0.0 for equal.
            for (size_t i = 0; i < input.size(); ++i)
            {
                // Which NaN comes out depends on how the compiler orders a commutative operation.
                const auto same = std::memcmp (&expected[i], &actual[i], sizeof (double)) == 0
                                  || (std::isnan (expected[i]) && std::isnan (actual[i]));
                ASSERT_TRUE (same) << "curve " << curve << ", drive " << drive << ", input " << input[i] << ": " << expected[i]
                                   << " != " << actual[i];
            }
        }
    }
}

TEST_F (K_531Test, SineFoldRecoversFromANonFiniteInput)
{
    for (const auto bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        K_531 stage { context }, fresh { context };

        for (auto* s : { &stage, &fresh })
        {
            s->setCurve (sineFold);
            s->prepare (specAt (44100.0));
            s->setDrive (1.0f);
        }

        // Both stages consume 101 samples before the comparison, so their ramps and trackers stand
        // at the same point in time.
        processConstant (stage, 0.0, 100);
        processOne (stage, bad);
        processConstant (fresh, 0.0, 101);

        // From the next sample on the stage is back where silence would have left it.
        EXPECT_EQ (processConstant (stage, 0.3, 2000), processConstant (fresh, 0.3, 2000)) << bad;

        // The same within one block.
        std::vector<double> withBad (600, 0.3), withSilence (600, 0.3);
        std::fill (withBad.begin(), withBad.begin() + 100, 0.0);
        std::fill (withSilence.begin(), withSilence.begin() + 101, 0.0);
        withBad[100] = bad;
        // Channel 1 has had no input so far, so its tracker starts fresh in both stages. The
        // comparison starts at index 101, as the output for the bad sample itself is left open.
        stage.process (withBad.data(), (int) withBad.size(), 1);
        fresh.process (withSilence.data(), (int) withSilence.size(), 1);
        EXPECT_EQ (std::vector<double> (withBad.begin() + 101, withBad.end()), std::vector<double> (withSilence.begin() + 101, withSilence.end())) << bad;
    }
}
