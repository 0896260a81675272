#include "dsp/K_531.h"

#include "dsp/ProcessorFeatures.h"
#include "dsp/SineRun.h"
#include "dsp/TwoLanes.h"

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
    auto s = SineRun::sine (x);
    s = SineRun::sine (power (s, 8) + s - foldOffset);
    s = SineRun::sine (power (s, 4) + s - foldOffset);
    return power (s, 2) + s - foldOffset;
}

// The fold at silence, and at a drive of 0, where every finite sample folds from 0.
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

    const auto undriven = isUndriven (channel);
    float amounts[runLength];
    float folded[runLength];
    double tracked[runLength];

    for (int start = 0; start < numSamples; start += runLength)
    {
        const auto count = std::min (runLength, numSamples - start);
        auto* run = samples + start;
        fillAmounts (amounts, count, channel);

        if (curveKind == 0)
        {
            softClipRun (run, amounts, count, undriven);
            continue;
        }

        foldRun (run, amounts, folded, count, undriven);
        auto tracker = lowpass[(size_t) channel];

        for (int i = 0; i < count; ++i)
        {
            tracked[i] = tracker.tick (folded[i]);

            // One non-finite input would otherwise leave the tracker, and every
            // later sample of the channel, non-finite.
            if (! std::isfinite (tracked[i]))
                tracker.setState (silentFold);
        }

        lowpass[(size_t) channel] = tracker;
        mixFold (run, amounts, folded, tracked, count);
    }
}

void K_531::process (double* left, double* right, int numSamples) noexcept
{
    if (processSample != &K_531::tick)
        return;

    if (curveKind == 0)
    {
        process (left, numSamples, 0);
        process (right, numSamples, 1);
        return;
    }

    // The sine fold with both channels' trackers side by side in one register.
    const bool undriven[] = { isUndriven (0), isUndriven (1) };
    float amounts[2][runLength];
    float folded[2][runLength];
    double tracked[2][runLength];
    double* const channels[] = { left, right };

    for (int start = 0; start < numSamples; start += runLength)
    {
        const auto count = std::min (runLength, numSamples - start);

        for (int c = 0; c < 2; ++c)
        {
            fillAmounts (amounts[c], count, c);
            foldRun (channels[c] + start, amounts[c], folded[c], count, undriven[c]);
        }

        const auto& [leftTracker, rightTracker] = lowpass;
        const auto pole = TwoLanes::of (leftTracker.getPole(), rightTracker.getPole());
        const auto rest = TwoLanes::of (1.0 - leftTracker.getPole(), 1.0 - rightTracker.getPole());
        auto state = TwoLanes::of (leftTracker.getState(), rightTracker.getState());

        // OnePoleLP::tick, lane by lane.
        for (int i = 0; i < count; ++i)
        {
            state = rest * TwoLanes::of (folded[0][i], folded[1][i]) + pole * state;
            const auto l = state.left(), r = state.right();
            tracked[0][i] = l;
            tracked[1][i] = r;

            // As on one channel: a non-finite tracker starts afresh.
            if (! std::isfinite (l) || ! std::isfinite (r))
                state = TwoLanes::of (std::isfinite (l) ? l : silentFold, std::isfinite (r) ? r : silentFold);
        }

        lowpass[0].setState (state.left());
        lowpass[1].setState (state.right());

        for (int c = 0; c < 2; ++c)
            mixFold (channels[c] + start, amounts[c], folded[c], tracked[c], count);
    }
}

void K_531::processInSeries (K_531& first, K_531& second, juce::dsp::AudioBlock<double> block) noexcept
{
    const auto numSamples = (int) block.getNumSamples();

    // Stages keep state for two channels only and leave any others as they are.
    if (block.getNumChannels() >= 2)
    {
        for (auto* stage : { &first, &second })
            stage->process (block.getChannelPointer (0), block.getChannelPointer (1), numSamples);
    }
    else if (block.getNumChannels() == 1)
    {
        for (auto* stage : { &first, &second })
            stage->process (block.getChannelPointer (0), numSamples, 0);
    }
}

bool K_531::isUndriven (int channel) const noexcept
{
    const auto& ramp = driveRamp[(size_t) channel];
    return ! ramp.isSmoothing() && ramp.getTargetValue() == 0.0;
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

#if K72_X86_INTRINSICS

namespace
{
// Four samples at a time in double lanes where the processor has AVX. Each
// single-precision step of the scalar curve is done in double and rounded to
// float: a double holds more than twice float's digits plus two, so that
// rounding twice gives what one float operation gives, for every input.
__attribute__ ((target ("avx"))) inline __m256d toFloatPrecision (__m256d x) noexcept
{
    return _mm256_cvtps_pd (_mm256_cvtpd_ps (x));
}

// squared / 3 as squared * thirdHigh + squared * thirdLow: the first product
// is exact, and for every float in [0, 1] (all that squared can be) the sum
// rounds to the quotient, which a plain product with 1 / 3 does not.
const double thirdHigh = (double) (1.0f / 3.0f);
const double thirdLow = (1.0 - 3.0 * thirdHigh) / 3.0;

// Several registers side by side, step by step: each one's steps wait on one
// another, so interleaving independent ones keeps the units busy.
constexpr int registersAtOnce = 8;

__attribute__ ((target ("avx"))) void softClipQuads (double* samples, const float* amounts) noexcept
{
    const auto one = _mm256_set1_pd (1.0);
    const auto high = _mm256_set1_pd (thirdHigh);
    const auto low = _mm256_set1_pd (thirdLow);
    const auto oneAndHalf = _mm256_set1_pd (1.5);
    const auto gain = _mm256_set1_pd ((double) softClipGain);

    __m256d x[registersAtOnce], amount[registersAtOnce], y[registersAtOnce];
    // y in single precision too, so that y * y is one float product.
    __m128 singleY[registersAtOnce];

    // max (-1, v) then min (1, v) keep jlimit's answer for NaN and for zeros of either sign.
    for (int k = 0; k < registersAtOnce; ++k)
    {
        x[k] = _mm256_loadu_pd (samples + 4 * k);
        amount[k] = _mm256_cvtps_pd (_mm_loadu_ps (amounts + 4 * k));
        const auto driven = _mm256_cvtpd_ps (_mm256_mul_pd (amount[k], x[k]));
        singleY[k] = _mm_min_ps (_mm_set1_ps (1.0f), _mm_max_ps (_mm_set1_ps (-1.0f), driven));
        y[k] = _mm256_cvtps_pd (singleY[k]);
    }

    for (int i = 0; i < 3; ++i)
    {
        for (int k = 0; k < registersAtOnce; ++k)
        {
            const auto squared = _mm256_cvtps_pd (_mm_mul_ps (singleY[k], singleY[k]));
            const auto third = _mm256_add_pd (_mm256_mul_pd (squared, high), _mm256_mul_pd (squared, low));
            singleY[k] = _mm256_cvtpd_ps (_mm256_mul_pd (_mm256_sub_pd (one, third), _mm256_mul_pd (oneAndHalf, y[k])));
            y[k] = _mm256_cvtps_pd (singleY[k]);
        }
    }

    for (int k = 0; k < registersAtOnce; ++k)
    {
        const auto shaped = toFloatPrecision (_mm256_mul_pd (y[k], gain));
        const auto dryShare = toFloatPrecision (_mm256_sub_pd (one, amount[k]));
        _mm256_storeu_pd (samples + 4 * k, _mm256_add_pd (_mm256_mul_pd (dryShare, x[k]), shaped));
    }
}

// mixFold four samples at a time, each float step as in softClipQuads; a lane whose tracker value is not finite gets 0.
__attribute__ ((target ("avx"))) int mixFoldQuads (double* samples, const float* amounts, const float* folded, const double* tracked,
                                                   int numSamples) noexcept
{
    const auto one = _mm256_set1_pd (1.0);
    const auto gain = _mm256_set1_pd ((double) sineFoldGain);
    const auto infinity = _mm256_set1_pd (std::numeric_limits<double>::infinity());
    const auto signBit = _mm256_set1_pd (-0.0);
    int i = 0;

    for (; i + 4 <= numSamples; i += 4)
    {
        const auto t = _mm256_loadu_pd (tracked + i);
        const auto finite = _mm256_cmp_pd (_mm256_andnot_pd (signBit, t), infinity, _CMP_LT_OQ);
        const auto difference = _mm256_sub_pd (_mm256_cvtps_pd (_mm_loadu_ps (folded + i)), t);
        const auto y = _mm256_and_pd (finite, toFloatPrecision (difference));
        const auto shaped = toFloatPrecision (_mm256_mul_pd (y, gain));
        const auto dryShare = toFloatPrecision (_mm256_sub_pd (one, _mm256_cvtps_pd (_mm_loadu_ps (amounts + i))));
        _mm256_storeu_pd (samples + i, _mm256_add_pd (_mm256_mul_pd (dryShare, _mm256_loadu_pd (samples + i)), shaped));
    }

    return i;
}

// Whether every sample is finite, four at a time.
__attribute__ ((target ("avx"))) bool allFiniteQuads (const double* samples, int numSamples) noexcept
{
    const auto infinity = _mm256_set1_pd (std::numeric_limits<double>::infinity());
    const auto signBit = _mm256_set1_pd (-0.0);
    auto notFinite = _mm256_setzero_pd();
    int i = 0;

    for (; i + 4 <= numSamples; i += 4)
        notFinite = _mm256_or_pd (notFinite, _mm256_cmp_pd (_mm256_andnot_pd (signBit, _mm256_loadu_pd (samples + i)), infinity, _CMP_NLT_UQ));

    if (_mm256_movemask_pd (notFinite) != 0)
        return false;

    for (; i < numSamples; ++i)
        if (! std::isfinite (samples[i]))
            return false;

    return true;
}
} // namespace
#endif

void K_531::softClipRun (double* samples, const float* amounts, int numSamples, bool undriven) const noexcept
{
    const auto softClipSample = [] (double x, float amount)
    {
        const auto shaped = (double) (softClip ((float) (amount * x)) * softClipGain);
        return (double) (1.0f - amount) * x + shaped;
    };

    // With no drive a finite sample comes out as it went in (a zero keeps its
    // sign, as it gets a zero of its own sign added).
    if (undriven)
    {
#if K72_X86_INTRINSICS
        if (ProcessorFeatures::hasAvx && allFiniteQuads (samples, numSamples))
            return;
#endif

        for (int i = 0; i < numSamples; ++i)
            if (! std::isfinite (samples[i]))
                samples[i] = softClipSample (samples[i], amounts[i]);

        return;
    }

    int i = 0;

#if K72_X86_INTRINSICS
    if (ProcessorFeatures::hasAvx)
        for (; i + 4 * registersAtOnce <= numSamples; i += 4 * registersAtOnce)
            softClipQuads (samples + i, amounts + i);
#endif

    for (; i < numSamples; ++i)
        samples[i] = softClipSample (samples[i], amounts[i]);
}

// fold, one step at a time across the whole run: the sines of different
// samples are independent, so they need not wait for each other, and the
// steps between them vectorise.
void K_531::foldRun (const double* samples, const float* amounts, float* folded, int numSamples, bool undriven) noexcept
{
    if (undriven)
    {
#if K72_X86_INTRINSICS
        if (ProcessorFeatures::hasAvx && allFiniteQuads (samples, numSamples))
        {
            std::fill (folded, folded + numSamples, silentFold);
            return;
        }
#endif

        for (int i = 0; i < numSamples; ++i)
            folded[i] = std::isfinite (samples[i]) ? silentFold : fold ((float) (amounts[i] * samples[i]));

        return;
    }

    for (int i = 0; i < numSamples; ++i)
        folded[i] = (float) (amounts[i] * samples[i]);

    SineRun::apply (folded, numSamples);

    for (int i = 0; i < numSamples; ++i)
        folded[i] = power (folded[i], 8) + folded[i] - foldOffset;

    SineRun::apply (folded, numSamples);

    for (int i = 0; i < numSamples; ++i)
        folded[i] = power (folded[i], 4) + folded[i] - foldOffset;

    SineRun::apply (folded, numSamples);

    for (int i = 0; i < numSamples; ++i)
        folded[i] = power (folded[i], 2) + folded[i] - foldOffset;
}

// What sineFoldCurve and tick make of each sample, once its fold and the
// tracker's value for it are known.
void K_531::mixFold (double* samples, const float* amounts, const float* folded, const double* tracked, int numSamples) noexcept
{
    int i = 0;

#if K72_X86_INTRINSICS
    if (ProcessorFeatures::hasAvx)
        i = mixFoldQuads (samples, amounts, folded, tracked, numSamples);
#endif

    for (; i < numSamples; ++i)
    {
        // A non-finite tracker value, after which the tracker starts afresh, gives 0, as in sineFoldCurve.
        const auto y = std::isfinite (tracked[i]) ? (float) (folded[i] - tracked[i]) : 0.0f;
        samples[i] = (double) (1.0f - amounts[i]) * samples[i] + (double) (y * sineFoldGain);
    }
}
