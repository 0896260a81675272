#include "dsp/HalfBandOversampler.h"

#include "dsp/ProcessorFeatures.h"
#include "dsp/TwoLanes.h"

namespace
{
#if K72_X86_INTRINSICS
// The half-band sums sixteen outputs at a time, four to a register, where the
// processor has AVX: the same operations in the same order on every lane (no
// fused multiply-add), so the same sums. Returns how many outputs it made.
__attribute__ ((target ("avx"))) size_t sumWithAvx (const double* history, const double* taps, size_t numTaps, size_t span, double* sums,
                                                    size_t numOutputs) noexcept
{
    constexpr size_t registers = 4;
    size_t i = 0;

    for (; i + 4 * registers <= numOutputs; i += 4 * registers)
    {
        __m256d acc[registers];

        for (auto& a : acc)
            a = _mm256_setzero_pd();

        const auto* h = history + i;

        for (size_t j = 0; j < numTaps; ++j)
        {
            const auto tap = _mm256_broadcast_sd (taps + j);

            for (size_t v = 0; v < registers; ++v)
            {
                const auto pair = _mm256_add_pd (_mm256_loadu_pd (h + 4 * v + j), _mm256_loadu_pd (h + 4 * v + span - j));
                acc[v] = _mm256_add_pd (acc[v], _mm256_mul_pd (pair, tap));
            }
        }

        for (size_t v = 0; v < registers; ++v)
            _mm256_storeu_pd (sums + i + 4 * v, acc[v]);
    }

    return i;
}
#endif

// JUCE's half-band filter of N taps (N odd) has non-zero taps only at even
// positions below the middle, their mirror images, and the middle itself.
// Of its input history it reads only every other value, so a history of the
// (N + 1) / 2 values it reads, oldest first, holds all its state.
struct HalfBandKernel
{
    HalfBandKernel() = default;

    HalfBandKernel (double normalisedTransitionWidth, double stopbandAmplitudeDb)
    {
        const auto design = juce::dsp::FilterDesign<double>::designFIRLowpassHalfBandEquirippleMethod (normalisedTransitionWidth,
                                                                                                       stopbandAmplitudeDb);
        order = design->getFilterOrder();
        const auto* fir = design->getRawCoefficients();
        const auto n = order + 1;
        half = n / 2;

        for (size_t k = 0; k < half; k += 2)
            taps.push_back (fir[k]);

        middleTap = fir[half];
        span = (n + 1) / 2 - 1;

        // JUCE's odd output reads position half + 1, which must be one it writes.
        jassert (n % 2 == 1 && half % 2 == 1);
    }

    // sums[i] = 0 + (h[i] + h[i + span]) t0 + (h[i + 1] + h[i + span - 1]) t1 + ...,
    // added in this order, as JUCE adds them. Eight outputs at a time, two
    // to a register, so that the additions of neighbouring outputs overlap.
    void sum (const double* history, double* sums, size_t numOutputs) const noexcept
    {
        const auto numTaps = taps.size();
        size_t i = 0;

#if K72_X86_INTRINSICS
        if (ProcessorFeatures::hasAvx)
            i = sumWithAvx (history, taps.data(), numTaps, span, sums, numOutputs);
#endif

        for (; i + 8 <= numOutputs; i += 8)
        {
            TwoLanes acc[4] = { TwoLanes::both (0.0), TwoLanes::both (0.0), TwoLanes::both (0.0), TwoLanes::both (0.0) };
            const auto* h = history + i;

            for (size_t j = 0; j < numTaps; ++j)
            {
                const auto tap = TwoLanes::both (taps[j]);

                for (size_t v = 0; v < 4; ++v)
                    acc[v] = acc[v] + (TwoLanes::load (h + 2 * v + j) + TwoLanes::load (h + 2 * v + span - j)) * tap;
            }

            for (size_t v = 0; v < 4; ++v)
                acc[v].store (sums + i + 2 * v);
        }

        for (; i < numOutputs; ++i)
        {
            auto out = 0.0;
            const auto* h = history + i;

            for (size_t j = 0; j < numTaps; ++j)
                out += (h[j] + h[span - j]) * taps[j];

            sums[i] = out;
        }
    }

    size_t order { 0 };
    size_t half { 0 };
    size_t span { 0 };
    std::vector<double> taps;
    double middleTap { 0.0 };
};
} // namespace

// One 2x stage, or with a factor of 1 a plain copy, like JUCE's stages: its
// buffer holds the oversampled signal between the two calls.
class HalfBandOversampler::Stage
{
public:
    Stage (size_t channels, size_t stageIndex) :
        numChannels (channels),
        factor (2),
        // JUCE's maximum-quality settings for the stage at this position.
        up ((double) (0.10f * (stageIndex == 0 ? 0.5f : 1.0f)), (double) (-90.0f + 10.0f * (float) stageIndex)),
        down ((double) (0.12f * (stageIndex == 0 ? 0.5f : 1.0f)), (double) (-75.0f + 10.0f * (float) stageIndex))
    {
        // The middle of the downsampler's odd phase is a ring of this length in JUCE.
        oddDelay = down.half / 2 + 1;
    }

    explicit Stage (size_t channels) :
        numChannels (channels),
        factor (1)
    {
    }

    double getLatencyInSamples() const noexcept
    {
        return factor == 1 ? 0.0 : static_cast<double> (up.order + down.order) * 0.5f;
    }

    void initProcessing (size_t maximumInput)
    {
        const auto channels = (int) numChannels;
        buffer.setSize (channels, (int) (maximumInput * factor), false, false, true);

        if (factor == 2)
        {
            upHistory.setSize (channels, (int) (up.span + maximumInput));
            evenHistory.setSize (channels, (int) (down.span + maximumInput));
            oddHistory.setSize (channels, (int) (oddDelay + maximumInput));
            sums.resize (maximumInput);
        }
    }

    void reset() noexcept
    {
        buffer.clear();
        upHistory.clear();
        evenHistory.clear();
        oddHistory.clear();
    }

    juce::dsp::AudioBlock<double> getProcessedSamples (size_t numSamples)
    {
        return juce::dsp::AudioBlock<double> (buffer).getSubBlock (0, numSamples);
    }

    void processSamplesUp (const juce::dsp::AudioBlock<const double>& inputBlock) noexcept
    {
        jassert (inputBlock.getNumChannels() <= (size_t) buffer.getNumChannels());
        jassert (inputBlock.getNumSamples() * factor <= (size_t) buffer.getNumSamples());
        const auto numSamples = inputBlock.getNumSamples();

        for (size_t channel = 0; channel < inputBlock.getNumChannels(); ++channel)
        {
            const auto* input = inputBlock.getChannelPointer (channel);
            auto* output = buffer.getWritePointer ((int) channel);

            if (factor == 1)
            {
                std::copy (input, input + numSamples, output);
                continue;
            }

            auto* history = upHistory.getWritePointer ((int) channel);

            for (size_t i = 0; i < numSamples; ++i)
                history[up.span + i] = 2 * input[i];

            up.sum (history, sums.data(), numSamples);

            // The odd outputs read one history value each: JUCE's buf[N / 2 + 1].
            const auto middle = (up.half + 1) / 2;

            for (size_t i = 0; i < numSamples; ++i)
            {
                output[i << 1] = sums[i];
                output[(i << 1) + 1] = history[i + middle] * up.middleTap;
            }

            std::copy (history + numSamples, history + numSamples + up.span, history);
        }
    }

    void processSamplesDown (juce::dsp::AudioBlock<double>& outputBlock) noexcept
    {
        jassert (outputBlock.getNumChannels() <= (size_t) buffer.getNumChannels());
        jassert (outputBlock.getNumSamples() * factor <= (size_t) buffer.getNumSamples());
        const auto numSamples = outputBlock.getNumSamples();

        for (size_t channel = 0; channel < outputBlock.getNumChannels(); ++channel)
        {
            const auto* input = buffer.getReadPointer ((int) channel);
            auto* output = outputBlock.getChannelPointer (channel);

            if (factor == 1)
            {
                std::copy (input, input + numSamples, output);
                continue;
            }

            auto* even = evenHistory.getWritePointer ((int) channel);
            auto* odd = oddHistory.getWritePointer ((int) channel);

            for (size_t i = 0; i < numSamples; ++i)
            {
                even[down.span + i] = input[i << 1];
                odd[oddDelay + i] = input[(i << 1) + 1];
            }

            down.sum (even, sums.data(), numSamples);

            // The odd phase reaches the middle tap oddDelay samples late.
            for (size_t i = 0; i < numSamples; ++i)
                output[i] = sums[i] + odd[i] * down.middleTap;

            std::copy (even + numSamples, even + numSamples + down.span, even);
            std::copy (odd + numSamples, odd + numSamples + oddDelay, odd);
        }
    }

    const size_t numChannels;
    const size_t factor;

private:
    HalfBandKernel up, down;
    size_t oddDelay { 0 };
    juce::AudioBuffer<double> buffer, upHistory, evenHistory, oddHistory;
    std::vector<double> sums;
};

HalfBandOversampler::HalfBandOversampler (size_t channels, size_t factorIndex, bool useIntegerLatency) :
    numChannels (channels),
    shouldUseIntegerLatency (useIntegerLatency)
{
    jassert (juce::isPositiveAndBelow (factorIndex, 5) && numChannels > 0);

    if (factorIndex == 0)
        stages.push_back (std::make_unique<Stage> (numChannels));

    for (size_t n = 0; n < factorIndex; ++n)
    {
        stages.push_back (std::make_unique<Stage> (numChannels, n));
        factor *= 2;
    }
}

HalfBandOversampler::~HalfBandOversampler() = default;

void HalfBandOversampler::initProcessing (size_t maximumNumberOfSamplesBeforeOversampling)
{
    auto currentNumSamples = maximumNumberOfSamplesBeforeOversampling;

    for (auto& stage : stages)
    {
        stage->initProcessing (currentNumSamples);
        currentNumSamples *= stage->factor;
    }

    delay.prepare ({ 0.0, (juce::uint32) maximumNumberOfSamplesBeforeOversampling, (juce::uint32) numChannels });
    updateDelayLine();

    isReady = true;
    reset();
}

void HalfBandOversampler::reset() noexcept
{
    if (isReady)
        for (auto& stage : stages)
            stage->reset();

    delay.reset();
}

juce::dsp::AudioBlock<double> HalfBandOversampler::processSamplesUp (const juce::dsp::AudioBlock<const double>& inputBlock) noexcept
{
    if (! isReady)
        return {};

    auto& first = *stages.front();
    first.processSamplesUp (inputBlock);
    auto block = first.getProcessedSamples (inputBlock.getNumSamples() * first.factor);

    // Later stages take every channel of the stage before, as JUCE's do.
    for (size_t i = 1; i < stages.size(); ++i)
    {
        stages[i]->processSamplesUp (block);
        block = stages[i]->getProcessedSamples (block.getNumSamples() * stages[i]->factor);
    }

    return block;
}

void HalfBandOversampler::processSamplesDown (juce::dsp::AudioBlock<double>& outputBlock) noexcept
{
    if (! isReady)
        return;

    auto currentNumSamples = outputBlock.getNumSamples();

    for (size_t n = 0; n + 1 < stages.size(); ++n)
        currentNumSamples *= stages[n]->factor;

    for (auto n = stages.size() - 1; n > 0; --n)
    {
        auto block = stages[n - 1]->getProcessedSamples (currentNumSamples);
        stages[n]->processSamplesDown (block);
        currentNumSamples /= stages[n]->factor;
    }

    stages.front()->processSamplesDown (outputBlock);

    if (shouldUseIntegerLatency && fractionalDelay > 0.0)
        delay.process (juce::dsp::ProcessContextReplacing<double> (outputBlock));
}

double HalfBandOversampler::getLatencyInSamples() const noexcept
{
    const auto latency = getUncompensatedLatency();
    return shouldUseIntegerLatency ? latency + fractionalDelay : latency;
}

double HalfBandOversampler::getUncompensatedLatency() const noexcept
{
    auto latency = 0.0;
    size_t order = 1;

    for (const auto& stage : stages)
    {
        order *= stage->factor;
        latency += stage->getLatencyInSamples() / static_cast<double> (order);
    }

    return latency;
}

// JUCE's rounding of the latency up to whole samples, with its fractional delay.
void HalfBandOversampler::updateDelayLine()
{
    const auto latency = getUncompensatedLatency();
    fractionalDelay = 1.0 - (latency - std::floor (latency));

    if (fractionalDelay == 1.0)
        fractionalDelay = 0.0;
    else if (fractionalDelay < 0.618)
        fractionalDelay += 1.0;

    delay.setDelay (fractionalDelay);
}
