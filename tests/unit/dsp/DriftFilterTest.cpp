/*
 * Compares a DriftFilter's impulse response with a chain of JUCE peak filters, and checks when and
 * how far its random drift moves the filter frequencies. Settings are public fields; the tests
 * call prepare, let the ramps settle or force a draw, and then read the result. The field
 * lastDriftTime ties the drift tests together: it holds the time of the latest draw, and writing 0
 * to it brings on a new one.
 */
#include "dsp/DriftFilter.h"
#include "dsp/RandomDrift.h"

#include "unit/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double rate = 44100.0;
constexpr int responseLength = 2048;

// Blocks without samples move the draws and ramps on while no audio enters the filters, so a later
// impulse response starts from silence.
void advance (DriftFilter& drift, int calls)
{
    juce::AudioBuffer<double> empty (2, 0);

    for (int i = 0; i < calls; ++i)
        drift.process (empty);
}

// Lets every ramp, the companion's included, reach the settings' targets.
void settle (DriftFilter& drift)
{
    for (int round = 0; round < 3; ++round)
    {
        advance (drift, 11);
        drift.applyParameters (0.0f, -1.0f);
    }
}

// Both channels get the same impulse, so a caller can also compare them with each other.
juce::AudioBuffer<double> impulseResponse (DriftFilter& drift)
{
    juce::AudioBuffer<double> buffer (2, responseLength);
    buffer.clear();
    buffer.setSample (0, 0, 1.0);
    buffer.setSample (1, 0, 1.0);
    drift.process (buffer);
    return buffer;
}

// The gain is a linear factor, as makePeakFilter expects, not decibels.
struct Peak
{
    double frequency, q, gain;
};

// Runs an impulse through the peaks in series, with a fresh filter for each. An empty list would
// return the impulse unchanged.
std::vector<double> chainResponse (const std::vector<Peak>& peaks)
{
    std::vector<double> response (responseLength, 0.0);
    response[0] = 1.0;

    for (const auto& peak : peaks)
    {
        juce::dsp::IIR::Filter<double> filter (juce::dsp::IIR::Coefficients<double>::makePeakFilter (rate, peak.frequency, peak.q, peak.gain));

        for (auto& sample : response)
            sample = filter.processSample (sample);
    }

    return response;
}

double fromDb (double db)
{
    return std::pow (10.0, db / 20.0);
}
} // namespace

TEST (DriftFilter, StepTablesPickGainQAndCompanion)
{
    // The curve column is how far Q moves from qLow to qHigh, worked out as (|gain step| / 12) to
    // the power 5.6: step 4 gives 1/3 to that power, step 12 gives 1.
    struct Case
    {
        float gainStep, qPair, gainOffsetDb;
        double mainDb, qLow, qHigh, curve; // Q = qLow + (qHigh - qLow) * curve + 0.17
        double companionGain; // 0: the companion does not run
    };

    const Case cases[] = {
        // Step 0 takes the cut branch, but the companion only runs below 0.
        { 0.0f, 1.0f, -3.0f, -3.0, 1.3745, 3.239, 0.0, 0.0 },
        { -6.0f, 1.0f, 0.0f, -1.47984, 1.3745, 3.239, std::pow (0.5, 5.6), 1.0 + 1.47984 * 0.2 / 8.95881 },
        { -12.0f, 2.0f, 0.0f, -8.95881, 2.224, 5.241, 1.0, 1.2 },
        { 4.0f, 0.0f, 0.0f, 2.10066, 0.525, 1.913, std::pow (1.0 / 3.0, 5.6), 0.0 },
        { 12.0f, 2.0f, 1.5f, 8.88714 + 1.5, 1.3753, 5.001, 1.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        DriftFilter drift;
        drift.driftEnabled = false;
        drift.frequency = 60.0f;
        drift.gainStep = c.gainStep;
        drift.qPair = c.qPair;
        drift.gainOffsetDb = c.gainOffsetDb;
        drift.prepare ({ rate, 512, 2 });
        settle (drift);

        EXPECT_EQ (drift.boosting, c.gainStep > 0.0f ? 1 : 0);

        // For step -6 the curve is about 0.0206, so Q = 1.3745 + 1.8645 * 0.0206 + 0.17, about
        // 1.583.
        const auto q = c.qLow + (c.qHigh - c.qLow) * c.curve + 0.17;
        // The peak at 11.2 Hz is there whatever the settings; the second is the one that the step
        // tables choose.
        std::vector<Peak> expected { { 11.2, 0.51, fromDb (0.07) }, { 60.0, q, fromDb (c.mainDb) } };

        // The companion sits at the same frequency with twice the Q and lifts slightly inside the
        // cut: about 1.033 for step -6 and 1.2 for step -12.
        if (c.companionGain > 0.0)
            expected.push_back ({ 60.0, 2.0 * q, c.companionGain });

        const auto reference = chainResponse (expected);
        const auto response = impulseResponse (drift);

        for (int i = 0; i < responseLength; ++i)
        {
            ASSERT_NEAR (response.getSample (0, i), reference[static_cast<size_t> (i)], 2e-6) << "step " << c.gainStep << " sample " << i;
            // With drift off nothing separates the channels, so they must agree exactly and not
            // just within the tolerance.
            ASSERT_EQ (response.getSample (1, i), response.getSample (0, i)) << "step " << c.gainStep << " sample " << i;
        }
    }
}

TEST (DriftFilter, DriftDetunesWithinItsRangeAndLinkedChannelsMatch)
{
    for (const bool independent : { false, true })
    {
        DriftFilter drift;
        drift.frequency = 100.0f;
        drift.independentDrift = independent;
        drift.prepare ({ rate, 512, 2 });

        bool channelsDiffered = false;

        for (int draw = 0; draw < 6; ++draw)
        {
            drift.lastDriftTime = 0; // makes the next process draw at once
            advance (drift, 11);

            for (auto* filter : { &drift.mainFilter, &drift.companionFilter })
            {
                for (int channel = 0; channel < 2; ++channel)
                {
                    EXPECT_GE (filter->getFrequency (channel), 100.0f);
                    // Drift only raises the frequency, by less than 0.0927 percent: from 100 Hz it
                    // stays below 100.0927 Hz.
                    EXPECT_LT (filter->getFrequency (channel), 100.0f * 1.000927f);
                }

                if (! independent)
                {
                    EXPECT_EQ (filter->getFrequency (0), filter->getFrequency (1));
                    EXPECT_EQ (filter->getQ (0), filter->getQ (1));
                }
            }

            // Gathered over six draws, since two independent draws may happen to be equal once.
            channelsDiffered = channelsDiffered || drift.mainFilter.getFrequency (0) != drift.mainFilter.getFrequency (1);
        }

        EXPECT_EQ (channelsDiffered, independent);
        // The fixed filter stays the same in both channels, even with independent drift.
        EXPECT_EQ (drift.fixedFilter.getFrequency (0), drift.fixedFilter.getFrequency (1));
    }
}

TEST (DriftFilter, DrawsOnlyWhileDriftIsEnabled)
{
    DriftFilter drift;
    drift.prepare ({ rate, 512, 2 });
    drift.driftEnabled = false;
    advance (drift, 1);
    EXPECT_EQ (drift.lastDriftTime, 0u);

    drift.driftEnabled = true;
    // Read before the call, so a draw made during it cannot carry an earlier time.
    const auto before = juce::Time::getMillisecondCounter();
    advance (drift, 1);
    EXPECT_GE (drift.lastDriftTime, before);

    // A second call within 30 ms draws nothing new.
    const auto drawn = drift.lastDriftTime;
    advance (drift, 1);
    // On a slow machine 30 ms may already have passed and a new draw would be right, so the check
    // runs only when the time was short enough.
    if (juce::Time::getMillisecondCounter() - drawn < 30)
    {
        EXPECT_EQ (drift.lastDriftTime, drawn);
    }
}

TEST (DriftFilter, DrawsOnTheClockOfItsDriftSource)
{
    // The second argument is the clock's start in milliseconds, as the first draw shows. The test
    // moves the clock itself, so it does not depend on the machine's speed.
    SteppedDriftSource source (1, 1000);
    DriftFilter drift;
    drift.setDriftSource (source);
    drift.prepare ({ rate, 512, 2 });

    advance (drift, 1);
    EXPECT_EQ (drift.lastDriftTime, 1000u);

    // About 30 ms between draws, however fast the blocks come.
    source.advance (441, rate);
    advance (drift, 5);
    EXPECT_EQ (drift.lastDriftTime, 1000u);

    // 441 samples at 44100 Hz were 10 ms and 1323 are another 30 ms, so the clock stands at 1040,
    // 40 ms after the last draw.
    source.advance (1323, rate);
    advance (drift, 1);
    EXPECT_EQ (drift.lastDriftTime, 1040u);
}

TEST (RandomDrift, StaysBelowAHundredthOfTheAmount)
{
    for (const double amount : { 0.0927, 0.15 })
    {
        // Both start outside the possible range, so the first draw replaces them.
        double lowest = 1.0, highest = -1.0;

        for (int i = 0; i < 200000; ++i)
        {
            const auto drift = getRandomDrift (amount);
            lowest = std::min (lowest, drift);
            highest = std::max (highest, drift);
        }

        EXPECT_EQ (lowest, 0.0);
        EXPECT_LT (highest, amount / 100.0);
        // The largest draw is 0.9999 of the amount, divided by 100: 0.00149985 for 0.15. Reaching
        // it exactly, and zero as well, takes many draws, hence the 200000.
        EXPECT_DOUBLE_EQ (highest, amount * 0.9999 / 100.0);
    }
}

TEST (DriftFilter, DrawAndProcessDoNotAllocate)
{
    DriftFilter drift;
    // A negative step makes the companion run and independent drift draws for each channel, so the
    // count covers those paths too.
    drift.gainStep = -4.0f;
    drift.independentDrift = true;
    drift.prepare ({ rate, 512, 2 });
    juce::AudioBuffer<double> buffer (2, 512);
    buffer.clear();

    // Created after prepare and the buffer, whose allocations are allowed; from here on the forced
    // draw, the processing and the parameter update must make none on this thread.
    ScopedAllocationCounter counter;
    drift.lastDriftTime = 0;
    drift.process (buffer);
    drift.applyParameters (0.0f, -1.0f);
    EXPECT_EQ (counter.getCount(), 0);
}
