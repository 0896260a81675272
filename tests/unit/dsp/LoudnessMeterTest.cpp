/*
 * Checks how a second-order filter adapts its 48 kHz design to other sample rates, and what a
 * loudness meter reads for known signals. The filter tests turn coefficients back into
 * rate-independent values and compare those and the magnitude response. The meter tests feed a
 * continuous 997 Hz sine through process and then take the reading, which covers a sliding window
 * of six seconds and changes only when a short bin of samples is complete. Prepare has to come
 * before feeding wherever the rate or channel count matters, and it empties the window.
 */
#include "dsp/LoudnessMeter.h"
#include "dsp/SecondOrderIIRFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

namespace
{
// The order is b0, b1, b2, a1, a2, with a0 normalised to 1.
constexpr SecondOrderIIRFilter::Coefficients shelf48k { 1.53512485958697, -2.69169618940638, 1.19839281085285,
                                                        -1.69065929318241, 0.73248077421585 };
constexpr SecondOrderIIRFilter::Coefficients highPass48k { 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621 };

// The gains of the analog prototype's highpass, bandpass and lowpass terms and its Q. None of them
// depends on the sample rate, which makes designs at different rates comparable.
struct PrototypeGains
{
    double high, band, low, q;
};

// Undoes the bilinear transform. The high gain is the response at Nyquist (z = -1) and the low
// gain the response at DC (z = 1). For the shelf, k is about 0.1105 and q about 0.707.
PrototypeGains prototypeOf (const SecondOrderIIRFilter::Coefficients& c)
{
    // The prewarped corner frequency, tan (pi * f / rate). It changes with the rate, so it is used
    // for q but not returned.
    const auto k = std::sqrt ((1.0 + c.a1 + c.a2) / (1.0 - c.a1 + c.a2));
    return { (c.b0 - c.b1 + c.b2) / (1.0 - c.a1 + c.a2),
             (c.b0 - c.b2) / (1.0 - c.a2),
             (c.b0 + c.b1 + c.b2) / (1.0 + c.a1 + c.a2),
             k * (1.0 - c.a1 + c.a2) / (2.0 - 2.0 * c.a2) };
}

double magnitudeDb (const SecondOrderIIRFilter::Coefficients& c, double frequency, double sampleRate)
{
    // This is the delay of one sample, z^-1, on the unit circle, so the polynomials below use
    // positive powers.
    const auto z = std::polar (1.0, -juce::MathConstants<double>::twoPi * frequency / sampleRate);
    const auto h = (c.b0 + c.b1 * z + c.b2 * z * z) / (1.0 + c.a1 * z + c.a2 * z * z);
    return 20.0 * std::log10 (std::abs (h));
}

SecondOrderIIRFilter::Coefficients preparedAt (const SecondOrderIIRFilter::Coefficients& design, double rate)
{
    SecondOrderIIRFilter filter { design };
    filter.prepare (rate, 2);
    return filter.getCoefficients();
}

juce::dsp::ProcessSpec specFor (double rate, int channels = 2)
{
    return { rate, 512, (juce::uint32) channels };
}

// A full-scale sine at 997 Hz on the chosen channels, fed in blocks.
class SineFeeder
{
public:
    SineFeeder (double rate, int numChannels, std::vector<int> activeChannels, int blockSize = 512) :
        sampleRate (rate),
        active (std::move (activeChannels)),
        block (numChannels, blockSize)
    {
    }

    void feed (LoudnessMeter& meter, int numSamples)
    {
        while (numSamples > 0)
        {
            const auto count = std::min (numSamples, block.getNumSamples());
            // Refers to the block's own memory, so a shorter last chunk needs no allocation.
            juce::AudioBuffer<double> chunk { block.getArrayOfWritePointers(), block.getNumChannels(), count };
            // Silences the inactive channels and removes whatever the previous round left in the
            // shared memory.
            chunk.clear();

            for (int i = 0; i < count; ++i, ++position)
                for (const auto channel : active)
                    chunk.setSample (channel, i, std::sin (juce::MathConstants<double>::twoPi * 997.0 * static_cast<double> (position) / sampleRate));

            meter.process (chunk, block.getNumChannels(), block.getNumChannels());
            numSamples -= count;
        }
    }

private:
    double sampleRate;
    std::vector<int> active;
    juce::AudioBuffer<double> block;
    // Runs on across feed calls so that the sine's phase has no jump, however the samples are
    // split into blocks.
    long position = 0;
};
} // namespace

TEST (SecondOrderIIRFilterTest, At48kUsesTheDesignUnchanged)
{
    for (const auto& design : { shelf48k, highPass48k })
    {
        // The comparisons are exact: a round trip through the prototype would already change the
        // last digits.
        const auto c = preparedAt (design, 48000.0);
        EXPECT_EQ (c.b0, design.b0);
        EXPECT_EQ (c.b1, design.b1);
        EXPECT_EQ (c.b2, design.b2);
        EXPECT_EQ (c.a1, design.a1);
        EXPECT_EQ (c.a2, design.a2);
    }
}

TEST (SecondOrderIIRFilterTest, OtherRatesKeepThePrototypeAndTheResponse)
{
    for (const auto& design : { shelf48k, highPass48k })
    {
        const auto expected = prototypeOf (design);

        for (const auto rate : { 44100.0, 96000.0 })
        {
            const auto c = preparedAt (design, rate);
            const auto derived = prototypeOf (c);
            EXPECT_NEAR (derived.high, expected.high, 1.0e-9) << rate;
            EXPECT_NEAR (derived.band, expected.band, 1.0e-9) << rate;
            EXPECT_NEAR (derived.low, expected.low, 1.0e-9) << rate;
            EXPECT_NEAR (derived.q, expected.q, 1.0e-9) << rate;
            // Returning the design unchanged would pass all four prototype checks above, so the
            // coefficients have to differ as well.
            EXPECT_NE (c.a1, design.a1) << rate;

            // The bilinear transform squeezes the response towards Nyquist differently at each
            // rate, so the curves agree only closely and well below it.
            for (const auto frequency : { 100.0, 997.0, 4000.0 })
                EXPECT_NEAR (magnitudeDb (c, frequency, rate), magnitudeDb (design, frequency, 48000.0), 0.02)
                    << rate << " Hz rate, " << frequency << " Hz";
        }
    }

    // A highpass has no low or band term. A remainder here would let some DC through.
    const auto highPass = prototypeOf (preparedAt (highPass48k, 44100.0));
    EXPECT_NEAR (highPass.low, 0.0, 1.0e-12);
    EXPECT_NEAR (highPass.band, 0.0, 1.0e-12);
}

TEST (SecondOrderIIRFilterTest, LeavesUnpreparedChannelsAndFlushesTinyOutputs)
{
    SecondOrderIIRFilter filter { shelf48k };
    filter.prepare (48000.0, 1);

    juce::AudioBuffer<double> buffer { 2, 4 };
    buffer.clear();
    // The first output would be about 1.5e-9, small enough that it has to become exactly 0.
    buffer.setSample (0, 0, 1.0e-9);
    buffer.setSample (1, 0, 0.5);
    filter.process (buffer);

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (buffer.getSample (0, i), 0.0) << i;

    EXPECT_EQ (buffer.getSample (1, 0), 0.5);
}

struct SineCase
{
    double rate;
    std::vector<int> channels;
    double seconds;
    float expectedReading;
};

TEST (LoudnessMeterTest, FullScaleSineReadsItsBs1770Loudness)
{
    // At 6.5 seconds the six-second window is full. One channel instead of two halves the power,
    // which is 10 * log10 (0.5) = -3.01.
    const SineCase cases[] = {
        { 48000.0, { 0, 1 }, 6.5, 0.0f },
        { 48000.0, { 0 }, 6.5, -3.01f },
        { 44100.0, { 0, 1 }, 6.5, 0.0f },
        { 44100.0, { 1 }, 6.5, -3.01f },
        { 96000.0, { 0, 1 }, 6.5, 0.0f },
        { 48000.0, { 0, 1 }, 3.0, -3.01f }, // half the window is still silence
    };

    for (const auto& c : cases)
    {
        LoudnessMeter meter;
        meter.prepare (specFor (c.rate));
        SineFeeder { c.rate, 2, c.channels }.feed (meter, (int) (c.seconds * c.rate));
        EXPECT_NEAR (meter.getReading(), c.expectedReading, 0.01f)
            << c.rate << " Hz, " << c.channels.size() << " channels, " << c.seconds << " s";
    }
}

TEST (LoudnessMeterTest, SilenceAndAFreshWindowReadTheFloor)
{
    LoudnessMeter meter;
    EXPECT_EQ (meter.getReading(), LoudnessMeter::floorReading);

    juce::AudioBuffer<double> silence { 2, 4800 };
    silence.clear();

    for (int i = 0; i < 20; ++i)
        meter.process (silence, 2, 2);

    EXPECT_EQ (meter.getReading(), LoudnessMeter::floorReading);

    // The meter works here without prepare. One second of tone in a window of six reads about 10 *
    // log10 (1 / 6) = -7.8, above the bound of -10.
    SineFeeder { 44100.0, 2, { 0, 1 } }.feed (meter, 44100);
    EXPECT_GT (meter.getReading(), -10.0f);

    meter.prepare (specFor (44100.0));
    EXPECT_EQ (meter.getReading(), LoudnessMeter::floorReading);
}

struct BinCase
{
    double rate;
    int samplesPerBin;
};

TEST (LoudnessMeterTest, ReadingRefreshesWhenABinCompletes)
{
    // The first two rates divide into 20 bins per second. 22050 / 20 is not whole, but 22050 / 30
    // = 735 is.
    const BinCase cases[] = {
        { 44100.0, 2205 },
        { 48000.0, 2400 },
        { 22050.0, 735 }, // 30 bins per second
        { 44101.0, 4410 }, // no whole division: 10 bins per second
        { std::numeric_limits<double>::quiet_NaN(), 2205 }, // measured as 44.1 kHz
        { 0.0, 2205 },
    };

    for (const auto& c : cases)
    {
        LoudnessMeter meter;
        meter.prepare (specFor (c.rate));
        // A rate of NaN or 0 would make the sine itself NaN, so the feeder uses 44.1 kHz there.
        // Blocks of one sample let the test stop right before a bin completes.
        SineFeeder feeder { std::isnan (c.rate) || c.rate == 0.0 ? 44100.0 : c.rate, 2, { 0 }, 1 };

        feeder.feed (meter, c.samplesPerBin - 1);
        EXPECT_EQ (meter.getReading(), LoudnessMeter::floorReading) << c.rate;
        feeder.feed (meter, 1);
        EXPECT_GT (meter.getReading(), LoudnessMeter::floorReading) << c.rate;
    }
}

TEST (LoudnessMeterTest, BlockSizeDoesNotChangeTheReadingsAtBinBoundaries)
{
    constexpr int samplesPerBin = 2400;
    constexpr int longBlock = 5 * samplesPerBin / 2; // completes two bins in some blocks, one in others

    LoudnessMeter bySample;
    LoudnessMeter byLongBlock;
    bySample.prepare (specFor (48000.0));
    byLongBlock.prepare (specFor (48000.0));
    SineFeeder singleSamples { 48000.0, 2, { 0, 1 }, 1 };
    SineFeeder longBlocks { 48000.0, 2, { 0, 1 }, longBlock };

    // Each round is 6000 samples or 2.5 bins, so every other round ends in the middle of a bin,
    // and the half-filled bin has to carry over exactly.
    for (int block = 0; block < 12; ++block)
    {
        singleSamples.feed (bySample, longBlock);
        longBlocks.feed (byLongBlock, longBlock);
        EXPECT_EQ (bySample.getReading(), byLongBlock.getReading()) << "block " << block;
    }
}

TEST (LoudnessMeterTest, SurroundChannelsWeighMoreAndExtraChannelsAreIgnored)
{
    const auto measure = [] (int preparedChannels, int bufferChannels, int activeChannel)
    {
        LoudnessMeter meter;
        meter.prepare (specFor (48000.0, preparedChannels));
        // Seven seconds fill the whole window, so no initial silence lowers the reading.
        SineFeeder { 48000.0, bufferChannels, { activeChannel } }.feed (meter, 7 * 48000);
        return meter.getReading();
    };

    const auto front = measure (5, 5, 0);
    const auto surroundGainDb = (float) (10.0 * std::log10 (1.41));
    EXPECT_NEAR (front, -3.01f, 0.02f);

    for (const auto channel : { 1, 2 })
        EXPECT_NEAR (measure (5, 5, channel), front, 1.0e-4f) << channel;

    // The factor of 1.41 on the power of these two channels raises the reading by about 1.49 dB.
    for (const auto channel : { 3, 4 })
        EXPECT_NEAR (measure (5, 5, channel), front + surroundGainDb, 1.0e-4f) << channel;

    // The tone is on the third channel of a meter prepared for two, so nothing may be measured.
    EXPECT_EQ (measure (2, 3, 2), LoudnessMeter::floorReading);
}
