/*
 * Turns blocks of audio into one loudness figure over a sliding window. A copy of each block
 * passes through the shelf and then the high-pass, and its squares are summed per channel into the
 * current bin of a ring. Each time a bin fills, the whole ring is averaged, weighted and published
 * through an atomic, and the oldest bin is cleared for reuse. The ring sizes come from prepare,
 * which the constructor also calls.
 */
#include "dsp/LoudnessMeter.h"

#include "dsp/BufferCopy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace
{
// ITU-R BS.1770 K-weighting at 48 kHz: the head's shelf, then the high-pass.
constexpr SecondOrderIIRFilter::Coefficients shelfDesign { 1.53512485958697, -2.69169618940638, 1.19839281085285,
                                                           -1.69065929318241, 0.73248077421585 };
constexpr SecondOrderIIRFilter::Coefficients highPassDesign { 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621 };

constexpr double defaultRate = 44100.0;
constexpr int windowSeconds = 6;
constexpr int preferredBinsPerSecond = 20;
constexpr int fallbackBinsPerSecond = 10;

// BS.1770 weights the two surround channels of a 5-channel layout up.
constexpr int firstSurroundChannel = 3;
constexpr int lastSurroundChannel = 4;
constexpr double surroundWeight = 1.41;

constexpr double loudnessOffsetDb = -0.691;

// Rates that are not usable numbers (NaN, zero, negative, beyond int) measure
// as the default rate instead of sizing the window from garbage.
double usableRate (double sampleRate)
{
    return sampleRate >= 1.0 && sampleRate < (double) std::numeric_limits<int>::max() ? sampleRate : defaultRate;
}

// Bins of 50 ms where the rate allows it, otherwise the first whole division.
int binsPerSecondFor (int rate)
{
    // 44100 gives 20 bins of 2205 samples; 22050 does not divide by 20, so it gets 30 bins of 735.
    // An odd rate such as 11025 divides by no candidate and takes the fallback.
    if (rate % preferredBinsPerSecond == 0)
        return preferredBinsPerSecond;

    for (int candidate = preferredBinsPerSecond + 10; candidate <= rate / 2.0; candidate += 10)
        if (rate % candidate == 0)
            return candidate;

    return fallbackBinsPerSecond;
}
} // namespace

LoudnessMeter::LoudnessMeter() :
    shelfStage (shelfDesign),
    highPassStage (highPassDesign)
{
    prepare ({ defaultRate, 512, 2 });
}

void LoudnessMeter::prepare (const juce::dsp::ProcessSpec& spec)
{
    const auto rate = usableRate (spec.sampleRate);
    const auto channels = (int) spec.numChannels;

    workBuffer.setSize (channels, (int) rate);
    shelfStage.prepare (rate, channels);
    highPassStage.prepare (rate, channels);

    const auto binsPerSecond = binsPerSecondFor ((int) rate);
    ringBins = windowSeconds * binsPerSecond;
    // At least one sample per bin, even for rates below 10, so that process always has room to
    // fill and its loop advances.
    samplesPerBin = std::max (1, (int) (rate / binsPerSecond));
    ringSamples = samplesPerBin * ringBins;
    binIndex = 0;
    samplesInBin = 0;

    binRing.assign ((size_t) channels, std::vector<double> ((size_t) ringBins, 0.0));
    windowMeanSquare.assign ((size_t) channels, 0.0);
    channelWeights.assign ((size_t) channels, 1.0);

    // The weight applies to mean squares, so 1.41 adds about 1.5 dB. Mono and stereo never enter
    // this loop.
    for (auto channel = firstSurroundChannel; channel <= lastSurroundChannel && channel < channels; ++channel)
        channelWeights[(size_t) channel] = surroundWeight;

    reset();
}

void LoudnessMeter::reset()
{
    for (auto& bins : binRing)
        std::fill (bins.begin(), bins.end(), 0.0);

    std::fill (windowMeanSquare.begin(), windowMeanSquare.end(), 0.0);
    loudnessReading.store (floorReading, std::memory_order_relaxed);
}

void LoudnessMeter::process (const juce::AudioBuffer<double>& block, int, int)
{
    juce::ScopedNoDenormals noDenormals;

    copyBuffer (block, workBuffer);
    shelfStage.process (workBuffer);
    highPassStage.process (workBuffer);

    // The smallest of the four sizes, so a block whose channel count differs from the prepared one
    // cannot index past the ring.
    const auto channels = std::min ({ (size_t) workBuffer.getNumChannels(), binRing.size(),
                                      windowMeanSquare.size(), channelWeights.size() });
    const auto numSamples = workBuffer.getNumSamples();

    for (int offset = 0;;)
    {
        // A block may straddle bins: with 2205 samples per bin and 2048 already in, a block of 512
        // splits into 157 and 355.
        const auto room = samplesPerBin - samplesInBin;
        const auto count = std::min (numSamples - offset, room);

        addToCurrentBin (offset, count, channels);
        samplesInBin += count;

        // Room left over means the block is used up. A block that ends exactly on a bin's edge
        // completes the bin, then leaves here on the next turn with a count of 0.
        if (count < room)
            return;

        offset += count;
        completeBin (channels);
    }
}

void LoudnessMeter::addToCurrentBin (int start, int count, size_t channels) noexcept
{
    for (size_t channel = 0; channel < channels; ++channel)
    {
        const auto* samples = workBuffer.getReadPointer ((int) channel, start);
        auto& bin = binRing[channel][(size_t) binIndex];

        for (int i = 0; i < count; ++i)
            bin += samples[i] * samples[i];
    }
}

void LoudnessMeter::completeBin (size_t channels) noexcept
{
    if (channels > 0)
    {
        auto weightedSum = 0.0;

        for (size_t channel = 0; channel < channels; ++channel)
        {
            const auto& bins = binRing[channel];
            // Summed afresh each time, so no rounding error builds up as it would in a running
            // total. The divisor is the full window even early on: steady sound reads about 3 dB
            // low when half the bins are filled.
            windowMeanSquare[channel] = std::accumulate (bins.begin(), bins.end(), 0.0) / ringSamples;
            weightedSum += channelWeights[channel] * windowMeanSquare[channel];
        }

        // The test keeps zero and NaN away from the logarithm.
        const auto reading = weightedSum > 0.0 ? (float) (10.0 * std::log10 (weightedSum) + loudnessOffsetDb)
                                               : floorReading;
        loudnessReading.store (std::max (reading, floorReading), std::memory_order_relaxed);
    }

    // Moves on only after the sum above, since the next slot holds the oldest bin, which still
    // belonged to that window.
    binIndex = (binIndex + 1) % ringBins;

    for (auto& bins : binRing)
        bins[(size_t) binIndex] = 0.0;

    samplesInBin = 0;
}
