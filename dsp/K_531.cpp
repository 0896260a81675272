#include "dsp/K_531.h"

#include "dsp/StereoLanes.h"

#include <cmath>
#include <iterator>
#include <limits>

namespace
{
const float softClipGain = std::pow (10.0f, -0.2f);
const float sineFoldGain = std::pow (10.0f, 0.2f);

constexpr float minimumDrive = 0.0001f;
constexpr float foldOffset = 0.1f;

float power (float x, int exponent) noexcept
{
    auto result = x;

    for (int i = 1; i < exponent; ++i)
        result *= x;

    return std::abs (result);
}

// The sine fold before its DC tracker, in single precision throughout.
float fold (float x) noexcept
{
    auto s = std::sin (x);
    s = std::sin (power (s, 8) + s - foldOffset);
    s = std::sin (power (s, 4) + s - foldOffset);
    return power (s, 2) + s - foldOffset;
}

const float silentFold = fold (0.0f);

// y = 1.5 y - 0.5 y^3, three times, on the clamped input.
float softClip (float x) noexcept
{
    auto y = juce::jlimit (-1.0f, 1.0f, x);

    for (int i = 0; i < 3; ++i)
    {
        const auto squared = y * y;
        y = (float) ((1.0 - squared / 3.0) * (1.5 * y));
    }

    return y;
}

// Runs are cut into pieces of this many samples for the per-sample drives.
constexpr int runLength = 256;
} // namespace

K_531::K_531 (stk::DSPContext& context) :
    lowpass { OnePoleLP { context }, OnePoleLP { context } }
{
    // The trackers start settled on the fold's output at silence.
    for (auto& filter : lowpass)
        filter.setState (silentFold);
}

void K_531::setDrive (float amount) noexcept
{
    drive = amount > minimumDrive ? std::min (1.0f, amount) : 0.0f;
    processSample = &K_531::tick;

    for (auto& ramp : driveRamp)
        ramp.setTargetValue (drive);
}

void K_531::setCurve (int kind) noexcept
{
    static constexpr CurveFunction curves[] = { &K_531::softClipCurve, &K_531::sineFoldCurve };

    if (kind == curveKind || ! juce::isPositiveAndBelow (kind, (int) std::size (curves)))
        return;

    curveKind = kind;
    curve = curves[kind];
}

void K_531::setCutoff (float hz) noexcept
{
    cutoffFrequency = hz;

    for (auto& filter : lowpass)
        filter.setCutoff (hz);
}

void K_531::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    prepare (spec, cutoffFrequency.load());
}

void K_531::prepare (const juce::dsp::ProcessSpec& spec, float cutoffHz) noexcept
{
    // A rate that does not fit an int keeps the previous one.
    if (spec.sampleRate >= 1.0 && spec.sampleRate < (double) std::numeric_limits<int>::max())
        rate = (int) spec.sampleRate;

    for (auto& filter : lowpass)
        filter.setCutoff (cutoffHz);

    for (auto& ramp : driveRamp)
    {
        ramp.reset ((int) std::floor (rate * rampSeconds));
        ramp.setCurrentAndTargetValue (0.0);
    }
}

void K_531::tick (double* sample, int channel) noexcept
{
    if (! juce::isPositiveAndBelow (channel, numChannels))
        return;

    const auto amount = (float) driveRamp[(size_t) channel].getNextValue();
    const auto driven = (float) (amount * *sample);
    const auto shaped = (this->*curve) (driven, channel);
    *sample = (double) (1.0f - amount) * *sample + shaped;
}

double K_531::softClipCurve (double x, int) noexcept
{
    return softClip ((float) x) * softClipGain;
}

double K_531::sineFoldCurve (double x, int channel) noexcept
{
    const auto folded = fold ((float) x);
    auto& tracker = lowpass[(size_t) channel];
    const auto tracked = tracker.tick (folded);

    // One non-finite input would otherwise leave the tracker, and every later
    // sample of the channel, non-finite.
    if (! std::isfinite (tracked))
    {
        tracker.setState (silentFold);
        return 0.0;
    }

    const auto y = (float) (folded - tracked);
    return y * sineFoldGain;
}

void K_531::process (double* samples, int numSamples, int channel) noexcept
{
    if (processSample != &K_531::tick || ! juce::isPositiveAndBelow (channel, numChannels))
        return;

    float amounts[runLength];

    for (int start = 0; start < numSamples; start += runLength)
    {
        const auto count = std::min (runLength, numSamples - start);
        fillAmounts (amounts, count, channel);

        if (curveKind == 0)
            softClipRun (samples + start, amounts, count);
        else
            sineFoldRun (samples + start, amounts, count, channel);
    }
}

void K_531::fillAmounts (float* amounts, int numSamples, int channel) noexcept
{
    auto& ramp = driveRamp[(size_t) channel];

    if (! ramp.isSmoothing())
    {
        std::fill (amounts, amounts + numSamples, (float) ramp.getTargetValue());
        return;
    }

    for (int i = 0; i < numSamples; ++i)
        amounts[i] = (float) ramp.getNextValue();
}

#if K72_STEREO_LANES_SSE2
namespace
{
// Two samples at a time in double lanes. Each single-precision step of the
// scalar curve is done in double and rounded to float: a double holds more
// than twice float's digits plus two, so that rounding twice gives what one
// float operation gives, for every input.
__m128d toFloatPrecision (__m128d x) noexcept
{
    return _mm_cvtps_pd (_mm_cvtpd_ps (x));
}

__m128d loadAmounts (const float* amounts) noexcept
{
    return _mm_cvtps_pd (_mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (amounts))));
}

// squared / 3 as squared * thirdHigh + squared * thirdLow: the first product
// is exact, and for every float in [0, 1] (all that squared can be) the sum
// rounds to the quotient, which a plain product with 1 / 3 does not.
const double thirdHigh = (double) (1.0f / 3.0f);
const double thirdLow = (1.0 - 3.0 * thirdHigh) / 3.0;

__m128d softClipPair (__m128d x, __m128d amount) noexcept
{
    const auto one = _mm_set1_pd (1.0);
    const auto high = _mm_set1_pd (thirdHigh);
    const auto low = _mm_set1_pd (thirdLow);
    const auto oneAndHalf = _mm_set1_pd (1.5);

    // max (-1, v) then min (1, v) keep jlimit's answer for NaN and for zeros of either sign.
    const auto driven = toFloatPrecision (_mm_mul_pd (amount, x));
    auto y = _mm_min_pd (one, _mm_max_pd (_mm_set1_pd (-1.0), driven));

    for (int i = 0; i < 3; ++i)
    {
        const auto squared = toFloatPrecision (_mm_mul_pd (y, y));
        const auto third = _mm_add_pd (_mm_mul_pd (squared, high), _mm_mul_pd (squared, low));
        y = toFloatPrecision (_mm_mul_pd (_mm_sub_pd (one, third), _mm_mul_pd (oneAndHalf, y)));
    }

    const auto shaped = toFloatPrecision (_mm_mul_pd (y, _mm_set1_pd ((double) softClipGain)));
    const auto dryShare = toFloatPrecision (_mm_sub_pd (one, amount));
    return _mm_add_pd (_mm_mul_pd (dryShare, x), shaped);
}
} // namespace
#endif

void K_531::softClipRun (double* samples, const float* amounts, int numSamples) const noexcept
{
    int i = 0;

#if K72_STEREO_LANES_SSE2
    for (; i + 4 <= numSamples; i += 4)
    {
        const auto first = softClipPair (_mm_loadu_pd (samples + i), loadAmounts (amounts + i));
        const auto second = softClipPair (_mm_loadu_pd (samples + i + 2), loadAmounts (amounts + i + 2));
        _mm_storeu_pd (samples + i, first);
        _mm_storeu_pd (samples + i + 2, second);
    }
#endif

    for (; i < numSamples; ++i)
    {
        const auto x = samples[i];
        const auto amount = amounts[i];
        const auto shaped = (double) (softClip ((float) (amount * x)) * softClipGain);
        samples[i] = (double) (1.0f - amount) * x + shaped;
    }
}

void K_531::sineFoldRun (double* samples, const float* amounts, int numSamples, int channel) noexcept
{
    // The folds are independent of each other; only the tracker is serial,
    // and it runs on a local copy so that its state stays in a register.
    float folded[runLength];

    for (int i = 0; i < numSamples; ++i)
        folded[i] = fold ((float) (amounts[i] * samples[i]));

    auto tracker = lowpass[(size_t) channel];

    for (int i = 0; i < numSamples; ++i)
    {
        const auto tracked = tracker.tick (folded[i]);
        auto y = 0.0f;

        // As in sineFoldCurve: a non-finite tracker starts afresh.
        if (std::isfinite (tracked))
            y = (float) (folded[i] - tracked);
        else
            tracker.setState (silentFold);

        samples[i] = (double) (1.0f - amounts[i]) * samples[i] + (double) (y * sineFoldGain);
    }

    lowpass[(size_t) channel] = tracker;
}
