#include "dsp/Decimator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numeric>
#include <vector>

namespace
{
constexpr double baseRate = 48000.0;
constexpr double passBand = 0.43 * baseRate;

// Magnitude of the kernel's response at a frequency given as a fraction of the base rate.
double magnitudeAt (const std::vector<double>& taps, double fractionOfBaseRate, int ratio)
{
    std::complex<double> sum;
    const auto omega = juce::MathConstants<double>::twoPi * fractionOfBaseRate / ratio;

    for (size_t k = 0; k < taps.size(); ++k)
        sum += taps[k] * std::polar (1.0, -omega * (double) k);

    return std::abs (sum);
}
} // namespace

TEST (DecimatorTest, KernelShapeForSizesAndRatios)
{
    struct Case
    {
        int kernelSize;
        int ratio;
        size_t length;
        size_t leadingZeros;
    };

    for (const auto& c : { Case { 80, 2, 82, 1 }, Case { 81, 2, 84, 1 }, Case { 80, 3, 84, 3 } })
    {
        Decimator decimator;
        decimator.initialize (baseRate, passBand, c.ratio, c.kernelSize);
        const auto& taps = decimator.getTaps();
        const auto label = "kernel " + std::to_string (c.kernelSize) + " ratio " + std::to_string (c.ratio);

        ASSERT_EQ (taps.size(), c.length) << label;
        EXPECT_EQ (taps.size() % (size_t) c.ratio, 0u) << label;

        for (size_t i = 0; i < c.leadingZeros; ++i)
            EXPECT_EQ (taps[i], 0.0) << label;

        EXPECT_NE (taps[c.leadingZeros], 0.0) << label;

        const auto tapCount = c.length - c.leadingZeros;
        const auto centre = c.leadingZeros + tapCount / 2;
        EXPECT_EQ ((size_t) std::distance (taps.begin(), std::max_element (taps.begin(), taps.end())), centre) << label;

        for (size_t n = 0; n < tapCount / 2; ++n)
            EXPECT_NEAR (taps[c.leadingZeros + n], taps[c.length - 1 - n], 1.0e-15) << label << " tap " << n;

        EXPECT_NEAR (std::accumulate (taps.begin(), taps.end(), 0.0), 1.0, 1.0e-7) << label;
    }
}

TEST (DecimatorTest, PassesThePassBandAndStopsWhatWouldAlias)
{
    Decimator decimator;
    decimator.initialize (baseRate, passBand, 2, 80);
    const auto& taps = decimator.getTaps();

    EXPECT_NEAR (magnitudeAt (taps, 0.25, 2), 1.0, 1.0e-3);
    EXPECT_NEAR (magnitudeAt (taps, 0.465, 2), 0.5, 0.05); // the corner, halfway to the base Nyquist frequency
    EXPECT_LT (magnitudeAt (taps, 0.7, 2), 1.0e-3);
}

TEST (DecimatorTest, ConstantInputSettlesToOne)
{
    Decimator decimator;
    decimator.initialize (baseRate, passBand, 2, 80);

    const std::vector<double> input (200, 1.0);
    std::vector<double> output (100);
    decimator.decimate (input.data(), output.data(), 100);

    for (size_t i = 41; i < output.size(); ++i)
        ASSERT_NEAR (output[i], 1.0, 1.0e-6) << "output " << i;
}

TEST (DecimatorTest, FirstTapMeetsTheOldestSampleAcrossCalls)
{
    Decimator decimator;
    decimator.initialize (baseRate, passBand, 2, 80);
    const auto& taps = decimator.getTaps();

    // An impulse at input 0 reaches tap length - 2 - 2i at output i; split the
    // run over two calls so that the ring wraps between them.
    std::vector<double> input (100, 0.0);
    input[0] = 1.0;
    std::vector<double> output (50, -1.0);
    decimator.decimate (input.data(), output.data(), 17);
    decimator.decimate (input.data() + 34, output.data() + 17, 33);

    for (size_t i = 0; i < output.size(); ++i)
        EXPECT_EQ (output[i], i <= 40 ? taps[taps.size() - 2 - 2 * i] : 0.0) << "output " << i;
}

TEST (DecimatorTest, DoesNothingBeforeInitialize)
{
    Decimator decimator;
    const double input[] = { 1.0, 1.0 };
    double output = 0.5;
    decimator.decimate (input, &output, 1);
    EXPECT_EQ (output, 0.5);
}
