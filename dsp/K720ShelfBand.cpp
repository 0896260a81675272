/*
 * Adds one or two gain-scaled, high-passed copies of a signal to the signal itself, which lifts or
 * lowers its upper range. addTo and addBothTo both lead to addInOnePass, which filters, ramps the
 * gain across the block and sums in a single loop. The filter memory in s1 and s2 holds one value
 * per prepared channel, so prepare must run before any audio, and both bands of a joint pass need
 * the same channel count.
 */
#include "dsp/K720ShelfBand.h"

#include "dsp/TwoLanes.h"

#include <algorithm>

namespace
{
// The TPT design turns unstable once the cutoff passes Nyquist (tables reach
// 19 kHz, beyond Nyquist at 32 kHz and below); keep it where the peak filters
// of the strip keep theirs.
constexpr double highestCutoffRatio = 0.476;
constexpr double lowestCutoff = 5.0;

constexpr size_t bandsInOnePass = 2;

// JUCE's StateVariableTPTFilter::processSample for its high-pass output,
// operation for operation, on one channel or on two lanes.
template <typename Value>
Value highPass (Value x, Value g, Value gPlusR2, Value h, Value& s1, Value& s2) noexcept
{
    // h solves the feedback within the sample in closed form. yBP must be taken before s1 is
    // overwritten, and yLP before s2.
    const auto yHP = h * (x - s1 * gPlusR2 - s2);
    const auto yBP = yHP * g + s1;
    s1 = yHP * g + yBP;
    const auto yLP = yBP * g + s2;
    s2 = yBP * g + yLP;
    return yHP;
}
} // namespace

K720ShelfBand::K720ShelfBand()
{
    // StateVariableTPTFilter's defaults.
    const juce::dsp::StateVariableTPTFilter<double> defaults;
    cutoff = requestedCutoff = defaults.getCutoffFrequency();
    resonance = defaults.getResonance();
    updateCoefficients();
}

void K720ShelfBand::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    numChannels = spec.numChannels;
    s1.assign (numChannels, 0.0);
    s2.assign (numChannels, 0.0);
    setCutoff (requestedCutoff);
}

void K720ShelfBand::setCutoff (double hz) noexcept
{
    // The unclamped request is kept so that prepare can apply it to a new rate: 19 kHz is held at
    // 15232 Hz when running at 32 kHz and returns to 19 kHz at 48 kHz.
    requestedCutoff = hz;
    // The inner maximum keeps the upper limit from falling below the lower one, which std::clamp
    // requires.
    cutoff = std::clamp (hz, lowestCutoff, std::max (lowestCutoff, sampleRate * highestCutoffRatio));
    updateCoefficients();
}

void K720ShelfBand::clearState() noexcept
{
    std::fill (s1.begin(), s1.end(), 0.0);
    std::fill (s2.begin(), s2.end(), 0.0);
}

// StateVariableTPTFilter::update.
void K720ShelfBand::updateCoefficients() noexcept
{
    g = std::tan (juce::MathConstants<double>::pi * cutoff / sampleRate);
    r2 = 1.0 / resonance;
    h = 1.0 / (1.0 + r2 * g + g * g);
    gPlusR2 = g + r2;
}

void K720ShelfBand::addTo (juce::AudioBuffer<double>& signal, bool inverted) noexcept
{
    K720ShelfBand* const bands[] = { this };
    addInOnePass (bands, 1, signal, inverted);
}

void K720ShelfBand::addBothTo (K720ShelfBand& first, K720ShelfBand& second, juce::AudioBuffer<double>& signal, bool inverted) noexcept
{
    jassert (first.numChannels == second.numChannels);
    K720ShelfBand* const bands[] = { &first, &second };
    addInOnePass (bands, 2, signal, inverted);
}

// What a band does to each sample, as the buffer operations it replaces did
// it: the high-pass, the gain (AudioBuffer::applyGainRamp: a ramp stepped in
// double, a constant gain multiplied, a constant 0 written as 0), the
// inversion as a product with -1, and the sum.
struct K720ShelfBand::Pass
{
    double gain, increment;
    bool writesZero;

    // From 0 to 1 over 480 samples the gain starts at 0 and steps by 1/480, so the last sample
    // gets 479/480 and the next pass begins on the target.
    Pass (const K720ShelfBand& band, int numSamples) noexcept :
        gain ((double) band.currentGain),
        increment (band.currentGain == band.targetGain ? 0.0 : ((double) band.targetGain - gain) / (float) numSamples),
        writesZero (band.currentGain == band.targetGain && band.currentGain == 0.0f)
    {
    }

    template <typename Value>
    Value contribution (Value filtered, Value sampleGain, Value minusOne, bool inverted) const noexcept
    {
        // A silent band still has its filter run, so its memory is up to date when the gain rises
        // again.
        const auto band = writesZero ? Value {} : filtered * sampleGain;
        return inverted ? band * minusOne : band;
    }
};

void K720ShelfBand::addInOnePass (K720ShelfBand* const* bands, size_t numBands, juce::AudioBuffer<double>& signal, bool inverted) noexcept
{
    jassert (numBands <= bandsInOnePass);
    const auto numSamples = signal.getNumSamples();
    // Channels beyond the prepared count stay unprocessed, as there is no state for them.
    const auto channels = std::min ((size_t) signal.getNumChannels(), bands[0]->numChannels);

    // With one band the second entry is a copy of the first that no loop uses; the index numBands
    // - 1 avoids reading past the array.
    std::array<Pass, bandsInOnePass> passes { Pass { *bands[0], numSamples }, Pass { *bands[numBands - 1], numSamples } };

    if (channels == 2)
    {
        struct Lanes
        {
            TwoLanes g, gPlusR2, h, s1, s2;
        };

        std::array<Lanes, bandsInOnePass> lanes;

        for (size_t b = 0; b < numBands; ++b)
        {
            const auto& band = *bands[b];
            lanes[b] = { TwoLanes::both (band.g), TwoLanes::both (band.gPlusR2), TwoLanes::both (band.h),
                         TwoLanes::of (band.s1[0], band.s1[1]), TwoLanes::of (band.s2[0], band.s2[1]) };
        }

        auto* left = signal.getWritePointer (0);
        auto* right = signal.getWritePointer (1);

        for (int i = 0; i < numSamples; ++i)
        {
            auto x = TwoLanes::of (left[i], right[i]);

            // x carries the running sum, so the second band filters what the first has already
            // added to.
            for (size_t b = 0; b < numBands; ++b)
            {
                auto& l = lanes[b];
                auto& pass = passes[b];
                const auto filtered = highPass (x, l.g, l.gPlusR2, l.h, l.s1, l.s2);
                x = x + pass.contribution (filtered, TwoLanes::both (pass.gain), TwoLanes::both (-1.0), inverted);
                pass.gain += pass.increment;
            }

            left[i] = x.left();
            right[i] = x.right();
        }

        // The loop worked on local copies of the state; without this the next block would start
        // from old memory.
        for (size_t b = 0; b < numBands; ++b)
        {
            auto& band = *bands[b];
            band.s1[0] = lanes[b].s1.left();
            band.s1[1] = lanes[b].s1.right();
            band.s2[0] = lanes[b].s2.left();
            band.s2[1] = lanes[b].s2.right();
        }
    }
    else
    {
        for (size_t channel = 0; channel < channels; ++channel)
        {
            auto* samples = signal.getWritePointer ((int) channel);
            // The gain advances with each sample, so every channel needs a fresh copy to ramp from
            // the same start.
            auto channelPasses = passes;

            for (int i = 0; i < numSamples; ++i)
            {
                for (size_t b = 0; b < numBands; ++b)
                {
                    auto& band = *bands[b];
                    auto& pass = channelPasses[b];
                    const auto filtered = highPass (samples[i], band.g, band.gPlusR2, band.h, band.s1[channel], band.s2[channel]);
                    samples[i] = samples[i] + pass.contribution (filtered, pass.gain, -1.0, inverted);
                    pass.gain += pass.increment;
                }
            }
        }
    }

    for (size_t b = 0; b < numBands; ++b)
    {
        auto& band = *bands[b];

        // Zeroes tiny residues of a decaying tail, which could otherwise linger as slow denormal
        // numbers.
        for (auto* state : { &band.s1, &band.s2 })
            for (auto& value : *state)
                juce::dsp::util::snapToZero (value);

        // Lands exactly on the target, free of the ramp's accumulated rounding, so the next pass
        // sees a constant gain unless a new target is set.
        band.currentGain = band.targetGain;
    }
}
