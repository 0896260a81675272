/*
 * Filters each channel through one second-order section designed at 48 kHz and carried over to
 * other sample rates. The constructor takes the design apart into gains, Q and a corner angle;
 * prepare rebuilds the coefficients for the actual rate and clears the state; process then runs
 * them in place. Before prepare there are no channels, so process leaves the buffer as it is.
 */
#include "dsp/SecondOrderIIRFilter.h"

#include "dsp/TwoLanes.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double designRate = 48000.0;

// Outputs this small are flushed to zero so silence decays to exact zeros.
constexpr double flushThreshold = 1.0e-8;
} // namespace

SecondOrderIIRFilter::SecondOrderIIRFilter (const Coefficients& designAt48k) :
    coefficients48k (designAt48k),
    coefficients (designAt48k)
{
    // Inverts the formulas in prepare: there 1 + a1 + a2 equals 4 k^2 d and 1 - a1 + a2 equals 4
    // d, so the root of their ratio gives back k. The divisors here are positive for any stable
    // design.
    const auto [b0, b1, b2, a1, a2] = designAt48k;
    const auto k = std::sqrt ((1.0 + a1 + a2) / (1.0 - a1 + a2));

    q = k * (1.0 - a1 + a2) / (2.0 - 2.0 * a2);
    warpedAngle = std::atan (k);
    // The gain at z = -1, the Nyquist frequency; lowGain is the gain at z = 1, which is DC.
    highGain = (b0 - b1 + b2) / (1.0 - a1 + a2);
    bandGain = (b0 - b2) / (1.0 - a2);
    lowGain = (b0 + b1 + b2) / (1.0 + a1 + a2);
}

void SecondOrderIIRFilter::prepare (double sampleRate, int newNumChannels)
{
    numChannels = std::max (0, newNumChannels);
    state1.assign ((size_t) numChannels, 0.0);
    state2.assign ((size_t) numChannels, 0.0);

    if (sampleRate == designRate)
    {
        coefficients = coefficients48k;
        return;
    }

    // At 96 kHz the angle halves, which keeps the corner at the same frequency. The corner must
    // lie below half the sample rate, or the angle passes pi / 2 and tan turns negative.
    const auto k = std::tan (warpedAngle * designRate / sampleRate);
    const auto kOverQ = k / q;
    const auto kSquared = k * k;
    const auto d = 1.0 / (1.0 + kOverQ + kSquared);

    coefficients.b0 = (highGain + bandGain * kOverQ + lowGain * kSquared) * d;
    coefficients.b1 = 2.0 * (lowGain * kSquared - highGain) * d;
    coefficients.b2 = (highGain - bandGain * kOverQ + lowGain * kSquared) * d;
    coefficients.a1 = 2.0 * (kSquared - 1.0) * d;
    coefficients.a2 = (1.0 - kOverQ + kSquared) * d;
}

void SecondOrderIIRFilter::process (juce::AudioBuffer<double>& buffer) noexcept
{
    const auto [b0, b1, b2, a1, a2] = coefficients;
    const auto channels = std::min (numChannels, buffer.getNumChannels());

    int channel = 0;

#if K72_TWO_LANES_SSE2
    // Two channels side by side, each lane with the operations below.
    for (; channel + 1 < channels; channel += 2)
    {
        auto* left = buffer.getWritePointer (channel);
        auto* right = buffer.getWritePointer (channel + 1);
        const auto pb0 = _mm_set1_pd (b0), pb1 = _mm_set1_pd (b1), pb2 = _mm_set1_pd (b2);
        const auto pa1 = _mm_set1_pd (a1), pa2 = _mm_set1_pd (a2);
        const auto threshold = _mm_set1_pd (flushThreshold);
        const auto signBit = _mm_set1_pd (-0.0);
        // _mm_set_pd takes the upper lane first, so left sits in the low lane and right in the
        // high one.
        auto s1 = _mm_set_pd (state1[(size_t) channel + 1], state1[(size_t) channel]);
        auto s2 = _mm_set_pd (state2[(size_t) channel + 1], state2[(size_t) channel]);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto x = _mm_set_pd (right[i], left[i]);
            const auto w = _mm_sub_pd (_mm_sub_pd (x, _mm_mul_pd (pa1, s1)), _mm_mul_pd (pa2, s2));
            const auto y = _mm_add_pd (_mm_add_pd (_mm_mul_pd (pb0, w), _mm_mul_pd (pb1, s1)), _mm_mul_pd (pb2, s2));
            // Clearing the sign bit gives |y|; lanes at or below the threshold are masked to zero.
            const auto flushed = _mm_andnot_pd (_mm_cmple_pd (_mm_andnot_pd (signBit, y), threshold), y);
            _mm_storel_pd (left + i, flushed);
            _mm_storeh_pd (right + i, flushed);
            s2 = s1;
            s1 = w;
        }

        state1[(size_t) channel] = _mm_cvtsd_f64 (s1);
        state1[(size_t) channel + 1] = _mm_cvtsd_f64 (_mm_unpackhi_pd (s1, s1));
        state2[(size_t) channel] = _mm_cvtsd_f64 (s2);
        state2[(size_t) channel + 1] = _mm_cvtsd_f64 (_mm_unpackhi_pd (s2, s2));
    }
#endif

    // Takes the odd last channel, or every channel in a build without SSE2.
    for (; channel < channels; ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);
        auto s1 = state1[(size_t) channel];
        auto s2 = state2[(size_t) channel];

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto w = samples[i] - a1 * s1 - a2 * s2;
            const auto y = b0 * w + b1 * s1 + b2 * s2;
            samples[i] = std::abs (y) <= flushThreshold ? 0.0 : y;
            // The state shifts unflushed: only the output is set to zero.
            s2 = s1;
            s1 = w;
        }

        state1[(size_t) channel] = s1;
        state2[(size_t) channel] = s2;
    }
}
