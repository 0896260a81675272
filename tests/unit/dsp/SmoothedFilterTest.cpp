/*
 * Compares a smoothed peak filter with JUCE's own IIR filter, mostly through impulse responses.
 * Setters give new targets, each process call moves the ramps by a fixed number of steps, and a
 * setter call copies the ramps' present values into the coefficients. Tests therefore set targets,
 * advance the ramps, refresh, and only then measure or read a value back. The last part of the
 * path, processChain, is held to JUCE's output bit for bit.
 */
#include "dsp/SmoothedFilter.h"

#include "unit/support/AllocationCounter.h"
#include "unit/support/AudioChecks.h"

#include <gtest/gtest.h>

#include <array>
#include <complex>
#include <memory>
#include <vector>

namespace
{
constexpr int responseLength = 4096;

juce::dsp::ProcessSpec stereoSpec (double sampleRate)
{
    return { sampleRate, 512, 2 };
}

// Runs one call of process on an impulse in every channel.
juce::AudioBuffer<double> impulseResponse (SmoothedFilter& filter, int numChannels)
{
    // The response shows the coefficients as they stood before the call. The call also moves the
    // ramps once, which tests that count steps must include.
    juce::AudioBuffer<double> buffer (numChannels, responseLength);
    buffer.clear();

    for (int channel = 0; channel < numChannels; ++channel)
        buffer.setSample (channel, 0, 1.0);

    filter.process (buffer);
    return buffer;
}

std::vector<double> referenceResponse (double sampleRate, float frequency, float q, float gain)
{
    juce::dsp::IIR::Filter<double> reference (juce::dsp::IIR::Coefficients<double>::makePeakFilter (sampleRate, frequency, q, gain));
    std::vector<double> response (responseLength, 0.0);
    response[0] = 1.0;

    // Works in place: each sample is read as input before the output replaces it.
    for (auto& sample : response)
        sample = reference.processSample (sample);

    return response;
}

void expectResponse (const juce::AudioBuffer<double>& buffer, int channel, const std::vector<double>& expected)
{
    // A failed ASSERT returns from this helper only, so the calling test carries on with its next
    // statement.
    for (int i = 0; i < responseLength; ++i)
        ASSERT_NEAR (buffer.getSample (channel, i), expected[static_cast<size_t> (i)], 1e-12) << "channel " << channel << " sample " << i;
}

double magnitudeAt (const juce::AudioBuffer<double>& buffer, int channel, double frequency, double sampleRate)
{
    // Evaluates the Fourier sum of the impulse response at a single frequency, which gives the
    // filter's gain there as long as the response has died away within the buffer.
    std::complex<double> sum;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
        sum += buffer.getSample (channel, i) * std::polar (1.0, -juce::MathConstants<double>::twoPi * frequency * i / sampleRate);

    return std::abs (sum);
}

void advance (SmoothedFilter& filter, int calls)
{
    // Ramps move per call and not per sample, so empty blocks advance them without putting any
    // audio into the filter's state.
    juce::AudioBuffer<double> empty (2, 0);

    for (int i = 0; i < calls; ++i)
        filter.process (empty);
}

// A setter with unchanged targets only copies the ramps into the coefficients.
void refresh (SmoothedFilter& filter)
{
    filter.setQ (filter.getQ (0), filter.getQ (1));
}
} // namespace

TEST (SmoothedFilter, CorrectsAndLimitsFrequencies)
{
    struct Case
    {
        double sampleRate;
        float left, right;
        float expectedLeft, expectedRight;
    };

    // A left frequency of zero or less becomes 5 Hz, and a right one of zero or less takes the
    // left value. The upper limit is 0.476 of the rate, about 20991.6 Hz at 44100, so 21000 is
    // cut.
    const Case cases[] = {
        { 44100.0, 0.0f, 0.0f, 5.0f, 5.0f },
        { 44100.0, -3.0f, 200.0f, 5.0f, 200.0f },
        { 44100.0, 300.0f, -1.0f, 300.0f, 300.0f },
        { 44100.0, 21000.0f, 100.0f, static_cast<float> (44100.0 * 0.476), 100.0f },
        { 48000.0, 1000.0f, 30000.0f, 1000.0f, static_cast<float> (48000.0 * 0.476) },
    };

    for (const auto& c : cases)
    {
        SmoothedFilter filter (SmoothedFilter::peakType);
        filter.prepare (stereoSpec (c.sampleRate));
        filter.setFrequency (c.left, c.right);
        // Twenty calls are more than the 11 or 12 that a ramp needs at these rates.
        advance (filter, 20);
        refresh (filter);

        EXPECT_FLOAT_EQ (filter.getFrequency (0), c.expectedLeft) << c.left << ", " << c.right;
        EXPECT_FLOAT_EQ (filter.getFrequency (1), c.expectedRight) << c.left << ", " << c.right;
    }
}

TEST (SmoothedFilter, CoefficientsFollowTheRampsNotTheTargets)
{
    constexpr double rate = 44100.0;
    SmoothedFilter filter (SmoothedFilter::peakType);
    filter.prepare (stereoSpec (rate));

    filter.setGain (2.0f, -1.0f);
    // The setter ran while the gain ramp was still at its start, so this response has the initial
    // 100 Hz, Q 1 and gain 1, not the new target.
    expectResponse (impulseResponse (filter, 2), 0, referenceResponse (rate, 100.0f, 1.0f, 1.0f));

    // That call moved the ramps four of their 44 steps.
    refresh (filter);
    // Written as step size times step count in float so that rounding follows a ramp built by
    // adding steps; the value is about 1.09.
    const auto partGain = 1.0f + (1.0f / 44.0f) * 4.0f;
    const auto partial = impulseResponse (filter, 2);
    expectResponse (partial, 0, referenceResponse (rate, 100.0f, 1.0f, partGain));
    expectResponse (partial, 1, referenceResponse (rate, 100.0f, 1.0f, partGain));

    // The two responses took 8 steps, and nine calls of 4 add 36, which makes exactly the 44 of
    // the ramp.
    advance (filter, 9);
    refresh (filter);
    const auto full = impulseResponse (filter, 2);
    expectResponse (full, 0, referenceResponse (rate, 100.0f, 1.0f, 2.0f));
    EXPECT_NEAR (magnitudeAt (full, 0, 100.0, rate), 2.0, 1e-3);
    EXPECT_NEAR (magnitudeAt (full, 0, 5000.0, rate), 1.0, 1e-3);
}

TEST (SmoothedFilter, RampFinishesAfterItsLengthInCalls)
{
    struct Case
    {
        double sampleRate;
        int callsToFinish; // ceil (floor (rate / 1000) / trunc (rate / 10000))
    };

    // At 96000 Hz the ramp has 96 steps and a call takes trunc (9.6) = 9, so 10 calls reach only
    // 90 and the eleventh finishes. At 48000 Hz, 48 steps in fours take 12.
    for (const auto& c : { Case { 44100.0, 11 }, Case { 48000.0, 12 }, Case { 96000.0, 11 } })
    {
        SmoothedFilter filter (SmoothedFilter::peakType);
        filter.prepare (stereoSpec (c.sampleRate));
        filter.setFrequency (1000.0f, -1.0f);

        advance (filter, c.callsToFinish - 1);
        refresh (filter);
        EXPECT_LT (filter.getFrequency (0), 1000.0f) << c.sampleRate;

        advance (filter, 1);
        refresh (filter);
        EXPECT_EQ (filter.getFrequency (0), 1000.0f) << c.sampleRate;
        EXPECT_EQ (filter.getFrequency (1), 1000.0f) << c.sampleRate;
    }
}

TEST (SmoothedFilter, OversamplingPowerMultipliesTheStepsPerCall)
{
    SmoothedFilter filter (SmoothedFilter::peakType);
    filter.prepare (stereoSpec (44100.0), 4); // 64 steps per call
    filter.setFrequency (1000.0f, -1.0f);
    // One call of 64 steps covers the whole 44-step ramp; with 4 steps per call it would take 11.
    advance (filter, 1);
    refresh (filter);
    EXPECT_EQ (filter.getFrequency (0), 1000.0f);

    // A later prepare without a power keeps the one given before.
    filter.prepare (stereoSpec (44100.0));
    filter.setFrequency (2000.0f, -1.0f);
    // If the second prepare had dropped the power, one call would leave the frequency well short
    // of 2000 Hz.
    advance (filter, 1);
    refresh (filter);
    EXPECT_EQ (filter.getFrequency (0), 2000.0f);
}

TEST (SmoothedFilter, BypassLeavesAudioAloneButRampsStillMove)
{
    SmoothedFilter filter (SmoothedFilter::peakType);
    filter.prepare (stereoSpec (44100.0));
    // A gain other than 1 matters here: a flat peak filter would leave the audio nearly untouched
    // and hide a bypass that does not work.
    filter.setGain (4.0f, -1.0f);
    filter.setFrequency (1000.0f, -1.0f);
    advance (filter, 11);
    refresh (filter);
    filter.setBypassed (true);

    juce::AudioBuffer<double> buffer (2, 256);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        for (int channel = 0; channel < 2; ++channel)
            buffer.setSample (channel, i, std::sin (0.1 * i + channel));

    juce::AudioBuffer<double> original (buffer);
    filter.setFrequency (3000.0f, -1.0f);

    // Eleven calls are exactly one ramp at 44100 Hz, so the new frequency is reached only if every
    // bypassed call moves it.
    for (int call = 0; call < 11; ++call)
        filter.process (buffer);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_EQ (buffer.getSample (channel, i), original.getSample (channel, i));

    refresh (filter);
    EXPECT_EQ (filter.getFrequency (0), 3000.0f);
    EXPECT_TRUE (filter.isBypassed());
}

TEST (SmoothedFilter, EachSideHasItsOwnFilterAndFurtherChannelsPass)
{
    constexpr double rate = 48000.0;
    SmoothedFilter filter (SmoothedFilter::peakType);
    filter.prepare (stereoSpec (rate));
    filter.setFrequency (500.0f, 4000.0f);
    filter.setQ (0.7f, 3.0f);
    filter.setGain (2.0f, 0.5f);
    advance (filter, 12);
    refresh (filter);

    const auto response = impulseResponse (filter, 3);
    expectResponse (response, 0, referenceResponse (rate, 500.0f, 0.7f, 2.0f));
    expectResponse (response, 1, referenceResponse (rate, 4000.0f, 3.0f, 0.5f));

    std::vector<double> impulse (responseLength, 0.0);
    impulse[0] = 1.0;
    expectResponse (response, 2, impulse);

    // A mono buffer is the left side alone.
    filter.prepare ({ rate, 512, 1 });
    expectResponse (impulseResponse (filter, 1), 0, referenceResponse (rate, 500.0f, 0.7f, 2.0f));
}

// A chain stands in for JUCE's filters, one after another, each block ending
// with JUCE's snap to zero. It must give their output to the bit: one filter
// or more than one pass holds, one, two or three channels, blocks shorter
// than the chain, an empty block and blocks in a row.
TEST (SmoothedFilter, ChainGivesWhatJucesFiltersGiveToTheBit)
{
    constexpr double rate = 44100.0;
    const int blockSizes[] = { 512, 1, 3, 0, 509, 7, 512, 64 };
    using JuceFilter = juce::dsp::IIR::Filter<double>;

    for (const auto numChannels : { 1, 2, 3 })
    {
        for (const size_t numFilters : { 1u, 2u, 3u, 4u, 7u, 8u, 9u, 16u })
        {
            // `filters` owns the objects and `chain` points to them in processing order. Holding
            // them by unique_ptr keeps those addresses valid while the vector grows.
            std::vector<std::unique_ptr<SmoothedFilter>> filters;
            std::vector<SmoothedFilter*> chain;
            std::vector<std::array<JuceFilter, 2>> references;

            for (size_t k = 0; k < numFilters; ++k)
            {
                const float frequencies[] = { 40.0f * (float) (k + 1), 55.0f * (float) (k + 1) };
                const float qualities[] = { 0.4f + 0.3f * (float) k, 2.5f };
                const float gains[] = { 0.3f + 0.2f * (float) k, 1.7f };

                auto& filter = *filters.emplace_back (std::make_unique<SmoothedFilter> (SmoothedFilter::peakType));
                filter.prepare ({ rate, 512, (juce::uint32) numChannels });
                filter.setFrequency (frequencies[0], frequencies[1]);
                filter.setQ (qualities[0], qualities[1]);
                filter.setGain (gains[0], gains[1]);
                // The ramps must be finished before the comparison, since the references are built
                // straight from the target values.
                advance (filter, 20);
                refresh (filter);
                chain.push_back (&filter);

                auto& pair = references.emplace_back();

                for (size_t side = 0; side < 2; ++side)
                    pair[side].coefficients = juce::dsp::IIR::Coefficients<double>::makePeakFilter (rate, frequencies[side], qualities[side], gains[side]);
            }

            juce::Random random (3);

            // The filters and references live through all the block sizes, so state carried from
            // one block to the next is compared too, including across the empty block.
            for (const auto blockSize : blockSizes)
            {
                juce::AudioBuffer<double> actual (numChannels, blockSize);

                for (int channel = 0; channel < numChannels; ++channel)
                    for (int i = 0; i < blockSize; ++i)
                        actual.setSample (channel, i, random.nextDouble() * 2.0 - 1.0);

                auto expected = actual;
                SmoothedFilter::processChain (chain.data(), chain.size(), actual);

                // Only the first two channels are filtered in the expected buffer; a third keeps
                // its input, so the comparison also proves that the chain passes it through
                // unchanged.
                for (int channel = 0; channel < std::min (numChannels, 2); ++channel)
                {
                    auto block = juce::dsp::AudioBlock<double> (expected).getSingleChannelBlock ((size_t) channel);

                    // Each reference runs over the whole block before the next one starts, so its
                    // snap to zero falls at the end of every block, as the chain's must.
                    for (auto& pair : references)
                        pair[(size_t) channel].process (juce::dsp::ProcessContextReplacing<double> (block));
                }

                ASSERT_TRUE (sameBits (actual, expected)) << numFilters << " filters, " << numChannels << " channels, block of " << blockSize;
            }
        }
    }
}

TEST (SmoothedFilter, UnpreparedFilterPassesAudio)
{
    SmoothedFilter filter (SmoothedFilter::peakType);
    const auto response = impulseResponse (filter, 2);

    EXPECT_NEAR (response.getSample (0, 0), 1.0, 1e-12);
    EXPECT_NEAR (response.getSample (1, 0), 1.0, 1e-12);
    // Starts at sample 1, just after the impulse, and covers both channels: the response must have
    // no tail.
    EXPECT_NEAR (response.getMagnitude (1, responseLength - 1), 0.0, 1e-12);
}

TEST (SmoothedFilter, SettersAndProcessDoNotAllocate)
{
    SmoothedFilter filter (SmoothedFilter::peakType);
    filter.prepare (stereoSpec (96000.0));
    juce::AudioBuffer<double> buffer (2, 512);
    buffer.clear();

    ScopedAllocationCounter counter;
    // New targets for all three settings make the setters recalculate within the counted section,
    // which unchanged targets would not do.
    filter.setFrequency (250.0f, 300.0f);
    filter.setQ (2.0f, -1.0f);
    filter.setGain (0.5f, 1.5f);
    filter.process (buffer);
    EXPECT_EQ (counter.getCount(), 0);
}
