/*
 * Checks a decimating FIR filter through its kernel and through its output. The taps from getTaps
 * are tested for length, symmetry and frequency response, and then serve to work out the outputs
 * that decimate must give. The count passed to decimate is in outputs, so a call reads ratio times
 * as many inputs. History carries over between calls, which is why several tests split a run into
 * pieces.
 */
#include "dsp/Decimator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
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
    // The taps run at ratio times the base rate, hence the division: a fraction of 0.25 at ratio 2
    // is an eighth of a turn per tap.
    const auto omega = juce::MathConstants<double>::twoPi * fractionOfBaseRate / ratio;

    for (size_t k = 0; k < taps.size(); ++k)
        sum += taps[k] * std::polar (1.0, -omega * (double) k);

    return std::abs (sum);
}
} // namespace

TEST (DecimatorTest, KernelShapeForSizesAndRatios)
{
    // The length counts the leading zeros too, so the first case has 82 - 1 = 81 real taps.
    struct Case
    {
        int kernelSize;
        int ratio;
        size_t length;
        size_t leadingZeros;
    };

    // The length is a multiple of the ratio and there is at least one leading zero. With size 80
    // and ratio 3 the 81 real taps already divide by 3, yet three zeros still come first, giving
    // 84.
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
        // The real tap count is odd in these cases, so there is one middle tap: 1 + 81 / 2 = 41 in
        // the first.
        const auto centre = c.leadingZeros + tapCount / 2;
        EXPECT_EQ ((size_t) std::distance (taps.begin(), std::max_element (taps.begin(), taps.end())), centre) << label;

        // Mirrored taps must match, which gives the filter the same delay at all frequencies.
        for (size_t n = 0; n < tapCount / 2; ++n)
            EXPECT_NEAR (taps[c.leadingZeros + n], taps[c.length - 1 - n], 1.0e-15) << label << " tap " << n;

        // The taps add up to one, so a constant signal keeps its level.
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
    // 0.7 of the base rate is 33.6 kHz, which would fold down to 14.4 kHz once the rate is halved.
    EXPECT_LT (magnitudeAt (taps, 0.7, 2), 1.0e-3);
}

TEST (DecimatorTest, ConstantInputSettlesToOne)
{
    Decimator decimator;
    decimator.initialize (baseRate, passBand, 2, 80);

    const std::vector<double> input (200, 1.0);
    std::vector<double> output (100);
    decimator.decimate (input.data(), output.data(), 100);

    // Output i has seen 2(i + 1) inputs, so the 82 taps are covered by ones from output 40 on;
    // earlier outputs still include the silence before the start.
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
    // The -1 marks outputs that a call failed to write.
    std::vector<double> output (50, -1.0);
    decimator.decimate (input.data(), output.data(), 17);
    // The first call made 17 outputs from 34 inputs, so the second starts at input 34.
    decimator.decimate (input.data() + 34, output.data() + 17, 33);

    // Output 0 uses tap 80 of 82 because input 1 is already the newest. Output 40 reaches tap 0, a
    // leading zero, and after it the impulse has left the kernel.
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

// Every output is the plain running sum of the taps times the latest inputs,
// oldest first, added in tap order; one channel or two at a time, in calls
// of any length, the decimator must give exactly that.
TEST (DecimatorTest, GivesTheRunningSumInTapOrderToTheBit)
{
    // The seed is the ratio, so each ratio gets its own repeatable noise.
    for (const int ratio : { 2, 3 })
    {
        Decimator single, left, right;

        for (auto* decimator : { &single, &left, &right })
            decimator->initialize (baseRate, passBand, ratio, 80);

        const auto& taps = single.getTaps();
        juce::Random random (ratio);
        std::vector<double> input (20000 * (size_t) ratio), reversed;

        for (auto& x : input)
            x = random.nextDouble() - 0.5;

        // The right channel gets the input backwards, so swapped or mixed channels show up.
        reversed.assign (input.rbegin(), input.rend());

        // The last tap meets the newest input: with ratio 3, output 0 puts it on input 2. Inputs
        // before the start count as zero. The order of the additions is part of the result, since
        // floating-point sums change in their last bits when regrouped.
        const auto expected = [&] (const std::vector<double>& x, size_t i)
        {
            auto sum = 0.0;
            const auto newest = (std::ptrdiff_t) ((size_t) ratio * (i + 1)) - 1;

            for (size_t k = 0; k < taps.size(); ++k)
            {
                const auto t = newest - (std::ptrdiff_t) (taps.size() - 1 - k);
                sum += taps[k] * (t >= 0 ? x[(size_t) t] : 0.0);
            }

            return sum;
        };

        std::vector<double> outSingle (input.size() / (size_t) ratio), outLeft (outSingle.size()), outRight (outSingle.size());

        for (size_t done = 0; done < outSingle.size();)
        {
            // The range excludes its end, so a call makes 1 to 699 outputs, cut to what remains.
            // The count is never zero, so the loop moves on.
            const auto count = std::min ((size_t) random.nextInt ({ 1, 700 }), outSingle.size() - done);
            const auto offset = done * (size_t) ratio;
            single.decimate (input.data() + offset, outSingle.data() + done, (int) count);
            Decimator::decimate (left, right, input.data() + offset, reversed.data() + offset, outLeft.data() + done, outRight.data() + done, (int) count);
            done += count;
        }

        for (size_t i = 0; i < outSingle.size(); ++i)
        {
            const auto want = expected (input, i);
            // Compares bytes, so even a different sign of zero fails.
            ASSERT_EQ (std::memcmp (&outSingle[i], &want, sizeof (double)), 0) << "ratio " << ratio << ", output " << i;
            ASSERT_EQ (std::memcmp (&outLeft[i], &want, sizeof (double)), 0) << "ratio " << ratio << ", output " << i;
            const auto wantRight = expected (reversed, i);
            ASSERT_EQ (std::memcmp (&outRight[i], &wantRight, sizeof (double)), 0) << "ratio " << ratio << ", output " << i;
        }
    }
}
