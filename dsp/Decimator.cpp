#include "dsp/Decimator.h"

#include "dsp/TwoLanes.h"

#include <array>
#include <cmath>
#include <numeric>

namespace
{
// Exact Blackman window coefficients.
constexpr double blackmanA0 = 0.4265907136715391;
constexpr double blackmanA1 = 0.4965606190885641;
constexpr double blackmanA2 = 0.07684866723989682;

// Outputs computed per run, and outputs summed side by side.
constexpr size_t runOutputs = 128;
constexpr size_t outputsAtOnce = 4;
// Taps the two-channel pass has room for on the stack.
constexpr size_t largestPairKernel = 256;

double blackman (int n, int order) noexcept
{
    const auto phase = juce::MathConstants<double>::twoPi * n / order;
    return blackmanA0 - blackmanA1 * std::cos (phase) + blackmanA2 * std::cos (2.0 * phase);
}
} // namespace

int Decimator::getTapCount (int kernelSize) noexcept
{
    return kernelSize + kernelSize % 2 + 1;
}

double Decimator::getGroupDelay (int kernelSize) noexcept
{
    return (static_cast<double> (getTapCount (kernelSize)) - 1.0) / 2.0;
}

void Decimator::initialize (double newSampleRate, double passBandHz, int ratio, int kernelSize)
{
    jassert (ratio >= 1 && kernelSize >= 1);
    ratio = juce::jmax (1, ratio);
    kernelSize = juce::jmax (1, kernelSize);

    // An odd tap count, padded in front with zeros to a whole number of input groups.
    const auto tapCount = getTapCount (kernelSize);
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

    // Each output reads the taps.size() latest inputs; after an output the
    // next one still reaches all but the newest factor of them.
    carried = taps.size() - (size_t) ratio;
    window.assign (carried + (size_t) ratio * runOutputs, 0.0);
}

// output[i] = 0 + taps[0] window[factor i] + taps[1] window[factor i + 1] + ...,
// summed in tap order as a single running sum always was; several outputs
// at once, so that their sums overlap instead of waiting on each other.
template <typename Value>
void Decimator::filterWindow (const Value* window, const Value* taps, size_t numTaps, size_t factor, Value* output, size_t count) noexcept
{
    size_t i = 0;

    for (; i + outputsAtOnce <= count; i += outputsAtOnce)
    {
        std::array<Value, outputsAtOnce> sums {};

        for (size_t k = 0; k < numTaps; ++k)
            for (size_t m = 0; m < outputsAtOnce; ++m)
                sums[m] = sums[m] + taps[k] * window[factor * (i + m) + k];

        std::copy (sums.begin(), sums.end(), output + i);
    }

    for (; i < count; ++i)
    {
        Value sum {};

        for (size_t k = 0; k < numTaps; ++k)
            sum = sum + taps[k] * window[factor * i + k];

        output[i] = sum;
    }
}

void Decimator::decimate (const double* input, double* output, int count) noexcept
{
    if (taps.empty())
        return;

    const auto factor = (size_t) decimationFactor;

    for (size_t done = 0; done < (size_t) juce::jmax (0, count);)
    {
        const auto run = std::min (runOutputs, (size_t) count - done);
        std::copy (input + factor * done, input + factor * (done + run), window.begin() + (std::ptrdiff_t) carried);
        filterWindow (window.data(), taps.data(), taps.size(), factor, output + done, run);

        // Keep what the next outputs reach.
        std::copy (window.begin() + (std::ptrdiff_t) (factor * run), window.begin() + (std::ptrdiff_t) (factor * run + carried), window.begin());
        done += run;
    }
}

void Decimator::decimate (Decimator& left, Decimator& right, const double* leftInput, const double* rightInput, double* leftOutput,
                          double* rightOutput, int count) noexcept
{
    jassert (left.taps.size() == right.taps.size() && left.decimationFactor == right.decimationFactor);
    const auto numTaps = left.taps.size();
    const auto factor = (size_t) left.decimationFactor;
    const auto carried = left.carried;
    constexpr size_t pairOutputs = 32;
    constexpr size_t pairWindow = largestPairKernel + 16 * pairOutputs;

    // The shared pass needs one kernel for both channels, and stack room for
    // it and for its window; otherwise each channel runs on its own.
    const auto paired = numTaps != 0 && numTaps <= largestPairKernel && numTaps == right.taps.size()
                        && left.decimationFactor == right.decimationFactor && carried + factor * pairOutputs <= pairWindow;

    if (! paired)
    {
        left.decimate (leftInput, leftOutput, count);
        right.decimate (rightInput, rightOutput, count);
        return;
    }

    std::array<TwoLanes, largestPairKernel> taps;
    std::array<TwoLanes, pairWindow> window;
    std::array<TwoLanes, pairOutputs> sums;

    for (size_t k = 0; k < numTaps; ++k)
        taps[k] = TwoLanes::of (left.taps[k], right.taps[k]);

    for (size_t k = 0; k < carried; ++k)
        window[k] = TwoLanes::of (left.window[k], right.window[k]);

    for (size_t done = 0; done < (size_t) juce::jmax (0, count);)
    {
        const auto run = std::min (pairOutputs, (size_t) count - done);

        for (size_t k = 0; k < factor * run; ++k)
            window[carried + k] = TwoLanes::of (leftInput[factor * done + k], rightInput[factor * done + k]);

        filterWindow (window.data(), taps.data(), numTaps, factor, sums.data(), run);

        for (size_t i = 0; i < run; ++i)
        {
            leftOutput[done + i] = sums[i].left();
            rightOutput[done + i] = sums[i].right();
        }

        std::copy (window.begin() + (std::ptrdiff_t) (factor * run), window.begin() + (std::ptrdiff_t) (factor * run + carried), window.begin());
        done += run;
    }

    for (size_t k = 0; k < carried; ++k)
    {
        left.window[k] = window[k].left();
        right.window[k] = window[k].right();
    }
}
