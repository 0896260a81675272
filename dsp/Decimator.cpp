#include "dsp/Decimator.h"

#include <cmath>
#include <numeric>

namespace
{
// Exact Blackman window coefficients.
constexpr double blackmanA0 = 0.4265907136715391;
constexpr double blackmanA1 = 0.4965606190885641;
constexpr double blackmanA2 = 0.07684866723989682;

double blackman (int n, int order) noexcept
{
    const auto phase = juce::MathConstants<double>::twoPi * n / order;
    return blackmanA0 - blackmanA1 * std::cos (phase) + blackmanA2 * std::cos (2.0 * phase);
}
} // namespace

void Decimator::initialize (double newSampleRate, double passBandHz, int ratio, int kernelSize)
{
    jassert (ratio >= 1 && kernelSize >= 1);
    ratio = juce::jmax (1, ratio);
    kernelSize = juce::jmax (1, kernelSize);

    // An odd tap count, padded in front with zeros to a whole number of input groups.
    const auto tapCount = kernelSize + kernelSize % 2 + 1;
    const auto order = tapCount - 1;
    const auto centre = order / 2;
    const auto padding = ratio - tapCount % ratio;

    sampleRate = newSampleRate;
    decimationFactor = ratio;
    oversampledRate = ratio * sampleRate;

    // Halfway between the base Nyquist frequency and the pass-band edge.
    const auto cutoff = (0.5 * sampleRate + passBandHz) * 0.5 / oversampledRate;
    const auto omega = juce::MathConstants<double>::twoPi * cutoff;

    taps.assign ((size_t) (tapCount + padding), 0.0);
    const auto kernel = taps.begin() + padding;

    for (int n = 0; n < tapCount; ++n)
    {
        const auto offset = n - centre;
        kernel[n] = offset == 0 ? omega : blackman (n, order) * std::sin (offset * omega) / offset;
    }

    const auto scale = (double) (float) (1.0 / std::accumulate (kernel, taps.end(), 0.0));

    for (auto tap = kernel; tap != taps.end(); ++tap)
        *tap *= scale;

    history.assign (taps.size(), 0.0);
    writeIndex = 0;
}

void Decimator::decimate (const double* input, double* output, int count) noexcept
{
    if (taps.empty())
        return;

    const auto length = taps.size();
    const auto factor = (size_t) decimationFactor;

    for (int i = 0; i < count; ++i)
    {
        std::copy (input, input + factor, history.begin() + (std::ptrdiff_t) writeIndex);
        input += factor;
        writeIndex += factor;

        if (writeIndex == length)
            writeIndex = 0;

        // Oldest sample first: from the write position to the ring's end, then from its start.
        const auto split = taps.begin() + (std::ptrdiff_t) (length - writeIndex);
        const auto oldest = history.begin() + (std::ptrdiff_t) writeIndex;
        const auto sum = std::inner_product (taps.begin(), split, oldest, 0.0);
        output[i] = std::inner_product (split, taps.end(), history.begin(), sum);
    }
}
