#include "dsp/HClipper.h"

#include "unit/support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 44100.0;
constexpr int blockSize = 512;

juce::AudioBuffer<double> sine (double amplitude, int numChannels = 2, int numSamples = blockSize, int start = 0)
{
    juce::AudioBuffer<double> buffer (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, amplitude * std::sin (juce::MathConstants<double>::twoPi * 200.0 * (start + i) / rate));

    return buffer;
}

class HClipperTest : public testing::Test
{
protected:
    void SetUp() override
    {
        clipper.prepare ({ rate, blockSize, 2 });
        // Without drift the tone filters change only with their steps.
        clipper.toneLow.driftEnabled = false;
        clipper.toneHigh.driftEnabled = false;
    }

    // Runs blocks of a 200 Hz sine, advancing the reading as the owner does.
    juce::AudioBuffer<double> run (double amplitude, int blocks = 1)
    {
        juce::AudioBuffer<double> buffer;

        for (int block = 0; block < blocks; ++block)
        {
            clipper.gainReduction.skip (blockSize);
            buffer = sine (amplitude, 2, blockSize, position);
            position += blockSize;
            clipper.process (buffer);
        }

        return buffer;
    }

    HClipper clipper;
    int position = 0;
};
} // namespace

TEST_F (HClipperTest, SoftKneeShapesPositiveSamplesAndMeasuresTheirExcess)
{
    const auto lo = std::pow (10.0, -5.0 / 20.0); // knee of 10 dB around 0 dB
    const auto hi = std::pow (10.0, 5.0 / 20.0);
    const auto bezier = [&] (double x)
    {
        const auto t = (x - lo) / (hi - lo);
        return (1 - t) * (1 - t) * lo + 2 * t * (1 - t) + t * t;
    };

    struct Case
    {
        double ceilingDb, kneeDb;
        bool kneeEnabled;
        double x, expectedY, expectedOverDb;
    };

    const Case cases[] = {
        { 0.0, 10.0, true, 2.0, 1.0, 20.0 * std::log10 (2.0) }, // above the knee: about 6.02 dB
        { 0.0, 10.0, true, 0.5, 0.5, 0.0 }, // below the knee
        { 0.0, 10.0, true, 0.8, bezier (0.8), 0.0 }, // knee below the ceiling counts nothing
        { 0.0, 10.0, true, 1.2, bezier (1.2), 20.0 * std::log10 (1.2) },
        { 0.0, 10.0, true, hi, 1.0, 5.0 },
        { 0.0, 10.0, true, -1.2, -1.0, 0.0 }, // negative: hard clip, not counted
        { 0.0, 10.0, false, 1.2, 1.0, 20.0 * std::log10 (1.2) },
        { 0.0, 10.0, false, 0.8, 0.8, 0.0 },
        { -6.0, 0.0, true, 0.5, 0.5, 0.0 },
        { -6.0, 0.0, true, std::pow (10.0, -6.0 / 20.0), std::pow (10.0, -6.0 / 20.0), 0.0 }, // 0 dB knee at its point
        { -6.0, 0.0, true, 1.0, std::pow (10.0, -6.0 / 20.0), 6.0 },
    };

    for (const auto& c : cases)
    {
        clipper.ceilingDb = c.ceilingDb;
        clipper.kneeDb = c.kneeDb;
        clipper.kneeEnabled = c.kneeEnabled;

        juce::AudioBuffer<double> buffer (2, 1);
        buffer.setSample (0, 0, c.x);
        buffer.setSample (1, 0, 0.0);
        clipper.applySoftKnee (juce::dsp::AudioBlock<double> (buffer));

        EXPECT_NEAR (buffer.getSample (0, 0), c.expectedY, 1e-6) << "x " << c.x << " knee " << c.kneeDb;
        EXPECT_NEAR (clipper.softOverDb[0], c.expectedOverDb, 1e-9) << "x " << c.x << " knee " << c.kneeDb;
        EXPECT_EQ (clipper.softOverDb[1], 0.0);
    }
}

TEST_F (HClipperTest, KneeOffIsAPureHardClip)
{
    clipper.kneeEnabled = false;
    clipper.ceilingDb = -3.0;
    const auto limit = std::pow (10.0, -3.0 / 20.0);

    juce::Random random (7);
    juce::AudioBuffer<double> buffer (2, 2048);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, random.nextDouble() * 6.0 - 3.0);

    const juce::AudioBuffer<double> input (buffer);
    clipper.applySoftKnee (juce::dsp::AudioBlock<double> (buffer));

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_EQ (buffer.getSample (channel, i), juce::jlimit (-limit, limit, input.getSample (channel, i)));
}

// The base-rate ceiling adds a trace of each sample it cuts: from -75 dB of the
// sample when the clipping (this stage's largest excess so far plus the knee
// stage's) is 1 dB or less, rising 5 dB per dB up to -50 dB from 6 dB on.
TEST_F (HClipperTest, CeilingKeepsATraceOfEverySampleItCuts)
{
    struct TraceCase
    {
        double ceilingDb, softOverDb, sample;
        double traceDb; // of the sample, added to the clipped value
    };

    const auto excessDb = [] (double sample, double ceilingDb)
    { return 20.0 * std::log10 (sample) - ceilingDb; };

    const TraceCase cases[] = {
        { 0.0, 0.0, 1.1, -75.0 },
        { 0.0, 0.0, 2.0, -50.0 },
        { 0.0, 0.0, 1.5, -75.0 + 5.0 * (excessDb (1.5, 0.0) - 1.0) },
        { 0.0, 2.0, 1.1, -75.0 + 5.0 * (excessDb (1.1, 0.0) + 2.0 - 1.0) },
        { -6.0, 0.0, 0.6, -75.0 + 5.0 * (excessDb (0.6, -6.0) - 1.0) },
        { -6.0, 0.0, 1.0, -50.0 },
        { 0.0, 0.0, -2.0, -75.0 }, // a negative sample counts as no excess
        { 0.0, 3.0, -2.0, -65.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sample) + " against a ceiling of " + juce::String (c.ceilingDb) + " dB after " + juce::String (c.softOverDb) + " dB of knee excess");
        clipper.ceilingDb = c.ceilingDb;
        clipper.softOverDb = { c.softOverDb, 0.0 };

        juce::AudioBuffer<double> buffer (2, 1);
        buffer.setSample (0, 0, c.sample);
        buffer.setSample (1, 0, 0.5 * std::pow (10.0, c.ceilingDb / 20.0));
        clipper.applyCeiling (buffer);

        const auto ceiling = std::pow (10.0, c.ceilingDb / 20.0);
        const auto clipped = c.sample > 0.0 ? ceiling : -ceiling;
        const auto trace = (buffer.getSample (0, 0) - clipped) / c.sample;
        EXPECT_NEAR (juce::Decibels::gainToDecibels (trace), c.traceDb, 1e-4);
        EXPECT_EQ (buffer.getSample (1, 0), 0.5 * ceiling) << "a sample within the ceiling passes";
    }
}

TEST_F (HClipperTest, ReadingHoldsThenRampsToZeroOverASecond)
{
    run (2.0, 4);
    EXPECT_NEAR (clipper.softOverDb[0], 20.0 * std::log10 (2.0), 0.05);
    EXPECT_GE (clipper.hardOverDb[0], 0.0);
    // The reading is the largest block's soft plus base-rate excess.
    EXPECT_GE (clipper.gainReduction.getCurrentValue(), static_cast<float> (clipper.softOverDb[0] + clipper.hardOverDb[0]));
    EXPECT_NEAR (clipper.gainReduction.getCurrentValue(), 20.0 * std::log10 (2.0), 0.1);

    run (0.5, 2); // flushes the oversampler's delay
    const auto held = clipper.gainReduction.getCurrentValue();
    EXPECT_GT (held, 6.0);

    run (0.5);
    EXPECT_EQ (clipper.softOverDb[0], 0.0);
    EXPECT_EQ (clipper.hardOverDb[0], 0.0);
    EXPECT_EQ (clipper.gainReduction.getCurrentValue(), held);

    clipper.timerCallback (HClipper::holdTimerId); // a second after the last raise
    run (0.5);
    EXPECT_EQ (clipper.gainReduction.getTargetValue(), 0.0);
    clipper.gainReduction.skip (static_cast<int> (rate) / 2);
    EXPECT_NEAR (clipper.gainReduction.getCurrentValue(), held / 2.0, 1e-6);
    clipper.gainReduction.skip (static_cast<int> (rate) / 2);
    EXPECT_EQ (clipper.gainReduction.getCurrentValue(), 0.0);

    // A new raise takes hold again at once.
    run (2.0, 2);
    EXPECT_GT (clipper.gainReduction.getCurrentValue(), 6.0);
    EXPECT_FALSE (clipper.holdReleased);
}

TEST_F (HClipperTest, NegativePeaksAreClippedButNotCounted)
{
    for (int block = 0; block < 4; ++block)
    {
        auto buffer = sine (2.0, 2, blockSize, block * blockSize);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (channel, i, -std::abs (buffer.getSample (channel, i)));

        clipper.process (buffer);
        EXPECT_GT (buffer.findMinMax (0, 0, blockSize).getStart(), -1.05);
    }

    EXPECT_EQ (clipper.gainReduction.getCurrentValue(), 0.0);
    EXPECT_EQ (clipper.toneHigh.gainStep, 0.0f);
}

TEST_F (HClipperTest, ToneFiltersStepWithTheClipping)
{
    struct Case
    {
        double amplitude;
        float lowStep, highStep;
    };

    for (const auto& c : { Case { 0.5, 1.0f, 0.0f }, Case { 1.3, 1.0f, -1.0f }, Case { 4.0, 2.0f, -1.0f }, Case { 0.5, 1.0f, 0.0f } })
    {
        run (c.amplitude, 3);
        EXPECT_EQ (clipper.toneLow.gainStep, c.lowStep) << c.amplitude;
        EXPECT_EQ (clipper.toneHigh.gainStep, c.highStep) << c.amplitude;
    }
}

TEST_F (HClipperTest, OutputGainScalesAndSilences)
{
    HClipper reference;
    reference.prepare ({ rate, blockSize, 2 });
    reference.toneLow.driftEnabled = false;
    reference.toneHigh.driftEnabled = false;

    for (const auto gainDb : { 6.0, -12.0, -100.0 })
    {
        clipper.outputGainDb = gainDb;
        const auto out = run (1.5);
        auto expected = sine (1.5, 2, blockSize, position - blockSize);
        reference.process (expected);

        const auto factor = gainDb <= -100.0 ? 0.0 : std::pow (10.0, gainDb / 20.0);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_NEAR (out.getSample (channel, i), factor * expected.getSample (channel, i), 1e-12) << gainDb;
    }
}

// JUCE's 4x stage delays by 59.5 samples; two samples at 4x make it 60, the
// whole delay the clipper reports and gives its delta copy.
TEST_F (HClipperTest, ReportsAndCompensatesItsWholeFourTimesLatency)
{
    juce::dsp::Oversampling<double> fourTimes (2, 2, juce::dsp::Oversampling<double>::filterHalfBandFIREquiripple, true, false);
    ASSERT_EQ (fourTimes.getLatencyInSamples(), 59.5);
    EXPECT_EQ (clipper.oversamplerIndex, 2);
    EXPECT_EQ (clipper.getLatencyInSamples(), 60);

    // The impulse response is symmetric about the whole delay.
    juce::AudioBuffer<double> impulse (2, blockSize);
    impulse.clear();
    impulse.setSample (0, 0, 0.25);
    clipper.process (impulse);
    int peak = 0;
    for (int i = 0; i < blockSize; ++i)
        if (std::abs (impulse.getSample (0, i)) > std::abs (impulse.getSample (0, peak)))
            peak = i;
    EXPECT_EQ (peak, 60);
    EXPECT_NEAR (impulse.getSample (0, 59), impulse.getSample (0, 61), 1e-12);

    // The line glides to the latency over a second, then delays by it.
    juce::AudioBuffer<double> counting (2, static_cast<int> (rate) + 64);
    for (int i = 0; i < counting.getNumSamples(); ++i)
        counting.setSample (0, i, i + 1);
    clipper.latencyLine->process (counting);
    const auto last = counting.getNumSamples() - 1;
    EXPECT_EQ (last + 1 - static_cast<int> (counting.getSample (0, last)), 60);
}

TEST_F (HClipperTest, MonoBlockOnAStereoClipperCountsOnlyItsChannel)
{
    run (3.0, 2);
    auto mono = sine (0.5, 1);
    clipper.process (mono);
    clipper.process (mono);
    EXPECT_EQ (clipper.softOverDb[1], 0.0);
    EXPECT_EQ (clipper.hardOverDb[1], 0.0);
}

TEST_F (HClipperTest, LeavesAnOversizedBlockUntouched)
{
    auto buffer = sine (3.0, 2, blockSize * 2);
    const juce::AudioBuffer<double> input (buffer);
    clipper.process (buffer);
    EXPECT_EQ (buffer.getSample (0, 10), input.getSample (0, 10));
}

TEST_F (HClipperTest, ProcessDoesNotAllocateOncePrepared)
{
    clipper.toneLow.driftEnabled = true;
    clipper.toneHigh.driftEnabled = true;
    auto loud = sine (4.0);
    auto quiet = sine (0.1);

    ScopedAllocationCounter counter;
    clipper.process (loud);
    clipper.process (quiet);
    clipper.process (loud);
    EXPECT_EQ (counter.getCount(), 0);
}

namespace
{
// A sine at a quarter of the rate, whole periods in every block: once the
// oversampler has settled, every block gives the same reading.
juce::AudioBuffer<double> quarterRateSine (double amplitude)
{
    juce::AudioBuffer<double> buffer (2, blockSize);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (channel, i, amplitude * std::sin (juce::MathConstants<double>::halfPi * (i + 0.5)));

    return buffer;
}
} // namespace

TEST_F (HClipperTest, AReadingEqualToTheHeldOneHoldsItAgain)
{
    const auto process = [this] (double amplitude)
    {
        auto buffer = quarterRateSine (amplitude);
        clipper.process (buffer);
    };

    for (int block = 0; block < 8; ++block)
        process (2.0);

    // The settled reading lies just below the first blocks' overshoot: once
    // the hold ends, the reading falls to it and rests there.
    clipper.timerCallback (HClipper::holdTimerId);
    process (2.0);
    clipper.gainReduction.skip (static_cast<int> (rate));
    const auto settled = clipper.gainReduction.getCurrentValue();
    ASSERT_GT (settled, 3.0);
    ASSERT_TRUE (clipper.holdReleased);

    // Held again: a lower reading waits for the next end of the hold.
    process (2.0);
    EXPECT_FALSE (clipper.holdReleased) << "the same reading restarts the hold";
    EXPECT_EQ (clipper.gainReduction.getCurrentValue(), settled);
}

// The reading falls over one second whatever the rate, also when the clipper
// was prepared at another rate before.
struct FallRateCase
{
    double earlierRate;
    double rate;
};

class HClipperFall : public testing::TestWithParam<FallRateCase>
{
};

TEST_P (HClipperFall, TheHeldReadingFallsToZeroInOneSecond)
{
    const auto& c = GetParam();
    HClipper clipper;
    clipper.prepare ({ c.earlierRate, blockSize, 2 });
    clipper.prepare ({ c.rate, blockSize, 2 });

    for (int block = 0; block < 8; ++block)
    {
        auto buffer = quarterRateSine (2.0);
        clipper.process (buffer);
    }

    // Silence flushes the oversampler before the hold ends.
    juce::AudioBuffer<double> silent (2, blockSize);
    for (int block = 0; block < 3; ++block)
    {
        silent.clear();
        clipper.process (silent);
    }

    const auto held = clipper.gainReduction.getCurrentValue();
    ASSERT_GT (held, 3.0);
    clipper.timerCallback (HClipper::holdTimerId);
    silent.clear();
    clipper.process (silent);
    ASSERT_EQ (clipper.gainReduction.getTargetValue(), 0.0);

    const auto secondOfSamples = static_cast<int> (c.rate);
    clipper.gainReduction.skip (secondOfSamples / 2);
    EXPECT_NEAR (clipper.gainReduction.getCurrentValue(), held / 2.0, held * 0.01) << "half way after half a second";
    clipper.gainReduction.skip (secondOfSamples - secondOfSamples / 2 - 1);
    EXPECT_GT (clipper.gainReduction.getCurrentValue(), 0.0);
    clipper.gainReduction.skip (1);
    EXPECT_EQ (clipper.gainReduction.getCurrentValue(), 0.0);
}

INSTANTIATE_TEST_SUITE_P (Rates, HClipperFall,
                          testing::Values (FallRateCase { 44100.0, 44100.0 }, FallRateCase { 44100.0, 48000.0 }, FallRateCase { 44100.0, 96000.0 },
                                           FallRateCase { 44100.0, 192000.0 }, FallRateCase { 192000.0, 44100.0 }, FallRateCase { 96000.0, 48000.0 }));
