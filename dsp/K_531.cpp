#include "dsp/K_531.h"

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
    auto y = juce::jlimit (-1.0f, 1.0f, (float) x);

    // y = 1.5 y - 0.5 y^3, three times.
    for (int i = 0; i < 3; ++i)
    {
        const auto squared = y * y;
        y = (float) ((1.0 - squared / 3.0) * (1.5 * y));
    }

    return y * softClipGain;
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
