/*
 * Checks that a new sample rate given to stk::DSPContext reaches each registered client once, and
 * that an invalid or repeated rate changes nothing. The fixture registers two recording clients;
 * the tests then read the context's public fields and the calls that the clients noted.
 */
#include "dsp/DSPContext.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

namespace
{
// Keeps each notification as a pair in callback order, new rate first.
struct RecordingClient : stk::DSPClient
{
    void sampleRateChanged (double newRate, double oldRate) override { calls.emplace_back (newRate, oldRate); }

    std::vector<std::pair<double, double>> calls;
};

class DSPContextTest : public ::testing::Test
{
protected:
    DSPContextTest()
    {
        context.clients = { &first, &second };
    }

    stk::DSPContext context;
    RecordingClient first, second;
};
} // namespace

TEST_F (DSPContextTest, StartsAtDefaultRateAndDivisor)
{
    EXPECT_EQ (context.sampleRate, 44100.0);
    EXPECT_EQ (context.rateDivisor, 1);
}

TEST_F (DSPContextTest, RefusesInvalidOrUnchangedRates)
{
    // The context lives through all four rates, so each must leave 44100 in place for the next.
    // NaN fails every ordered comparison, so a test for rate <= 0 alone would let it through; the
    // last rate is refused because it equals the current one.
    for (const auto rate : { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(), 44100.0 })
    {
        context.setSampleRate (rate);

        EXPECT_EQ (context.sampleRate, 44100.0) << "rate " << rate;
        EXPECT_TRUE (first.calls.empty()) << "rate " << rate;
        EXPECT_TRUE (second.calls.empty()) << "rate " << rate;
    }
}

TEST_F (DSPContextTest, NewRateNotifiesEveryClientOnceWithNewAndOldRate)
{
    context.setSampleRate (96000.0);

    EXPECT_EQ (context.sampleRate, 96000.0);
    const std::vector<std::pair<double, double>> expected { { 96000.0, 44100.0 } };
    EXPECT_EQ (first.calls, expected);
    EXPECT_EQ (second.calls, expected);
}

TEST_F (DSPContextTest, ResetRateDivisorRestoresOne)
{
    context.rateDivisor = 4;
    context.resetRateDivisor();
    EXPECT_EQ (context.rateDivisor, 1);
}
