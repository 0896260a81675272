/*
 * Drives a one-pole low-pass sample by sample through tick, whose output is (1 - pole) * input +
 * pole * last output, and checks the pole that setCutoff stores.
 */
#include "dsp/OnePoleLP.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (OnePoleLPTest, FreshFilterHoldsItsStateForAnyInput)
{
    stk::DSPContext context;
    OnePoleLP filter { context };
    filter.setState (0.25);

    for (const auto x : { 1.0, -3.0, 1.0e6 })
        EXPECT_EQ (filter.tick (x), 0.25);
}

TEST (OnePoleLPTest, ZeroCutoffGivesPoleOfExactlyOne)
{
    stk::DSPContext context;
    OnePoleLP filter { context };
    filter.setState (-0.5);
    filter.setCutoff (0.0);

    EXPECT_EQ (filter.getPole(), 1.0);
    EXPECT_EQ (filter.tick (1.0), -0.5);
}

TEST (OnePoleLPTest, PoleUsesContextRateOverDivisorAtTheTimeOfTheCall)
{
    stk::DSPContext context;
    context.setSampleRate (48000.0);
    context.rateDivisor = 2;
    OnePoleLP filter { context };
    filter.setCutoff (3.0);

    const auto expectedPole = std::exp (-6.283185307179586 * 3.0 / 24000.0);
    EXPECT_DOUBLE_EQ (filter.getPole(), expectedPole);

    // The pole is worked out inside setCutoff, so a new context rate changes nothing until the
    // cutoff is set again.
    context.setSampleRate (96000.0);
    EXPECT_DOUBLE_EQ (filter.getPole(), expectedPole);

    EXPECT_DOUBLE_EQ (filter.tick (1.0), 1.0 - expectedPole);
    // With p as the pole, the second step gives (1 - p) + p * (1 - p), which is this product.
    EXPECT_DOUBLE_EQ (filter.tick (1.0), (1.0 - expectedPole) * (1.0 + expectedPole));
}
