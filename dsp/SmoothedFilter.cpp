/*
 * Runs chains of peak filters whose frequency, Q and gain move along ramps, with separate settings
 * for left and right. The setters give the ramps new targets, and updateCoefficients designs each
 * side's section from where the ramps stand at that moment. Processing advances the ramps by a
 * fixed time per call, then gathers the active filters into passes that copy out their
 * coefficients and state, run the samples and store the state back. A pass goes through mono
 * steps, AVX pairs or two lanes; all three do the same arithmetic per filter, so a change to one
 * belongs in the others.
 */
#include "dsp/SmoothedFilter.h"

#include "dsp/ProcessorFeatures.h"
#include "dsp/TwoLanes.h"

#include <algorithm>
#include <iterator>

namespace
{
// Keeps the peak's centre safely below Nyquist, where JUCE's design degenerates.
constexpr double frequencyLimitRatio = 0.476;
// Replaces a left frequency that is not above 0.
constexpr float lowestFrequency = 5.0f;

// Filters in one pass; a longer chain runs in several.
constexpr size_t longestPass = 8;

// JUCE's second-order IIR step (transposed direct form II), operation for
// operation, on one channel's values or on both channels' lanes.
template <typename Value>
struct SectionStep
{
    // runPass fills the fields by position, so their order matters.
    Value b0, b1, b2, a1, a2;
    Value s1, s2;

    Value tick (Value input) noexcept
    {
        const auto output = (input * b0) + s1;
        // Needs the old s2, so it comes before the line that overwrites it. stepPairs groups the
        // terms in the same way, which keeps the rounding equal.
        s1 = (input * b1) - (output * a1) + s2;
        s2 = (input * b2) - (output * a2);
        return output;
    }
};

#if K72_X86_INTRINSICS
// Two neighbouring filters of a chain, both channels each: lanes [first left,
// first right, second left, second right].
struct SectionPair
{
    // The 32-byte alignment is required by _mm256_load_pd and _mm256_store_pd.
    alignas (32) double b0[4], b1[4], b2[4], a1[4], a2[4], s1[4], s2[4];
};

constexpr size_t longestPairedPass = (longestPass + 1) / 2;

// Filter k of the chain takes sample t - k at step t, so each filter's input
// is what the filter before it gave one step earlier: the two filters of a
// register never wait on each other, and every lane still does SectionStep's
// operations in its order. At the edges of the block, lanes whose sample lies
// outside it keep their state.
template <size_t numPairs, bool atEdge>
__attribute__ ((target ("avx"))) inline void stepPairs (__m256d* s1, __m256d* s2, __m256d* outputs, const SectionPair* pairs, __m128d input, int step,
                                                        int numSamples) noexcept
{
    // Highest pair first: each reads the previous step's output of the pair below.
    for (size_t p = numPairs; p-- > 0;)
    {
        // Moves the signal on by one filter: the low half gets the output of filter 2p - 1, or the
        // new input when p is 0, and the high half gets that of filter 2p. For p = 1, filter 2
        // reads filter 1 and filter 3 reads filter 2.
        const auto x = p == 0 ? _mm256_permute2f128_pd (_mm256_castpd128_pd256 (input), outputs[0], 0x20)
                              : _mm256_permute2f128_pd (outputs[p - 1], outputs[p], 0x21);
        const auto& c = pairs[p];
        const auto output = _mm256_add_pd (_mm256_mul_pd (x, _mm256_load_pd (c.b0)), s1[p]);
        auto nextS1 = _mm256_add_pd (_mm256_sub_pd (_mm256_mul_pd (x, _mm256_load_pd (c.b1)), _mm256_mul_pd (output, _mm256_load_pd (c.a1))), s2[p]);
        auto nextS2 = _mm256_sub_pd (_mm256_mul_pd (x, _mm256_load_pd (c.b2)), _mm256_mul_pd (output, _mm256_load_pd (c.a2)));

        if constexpr (atEdge)
        {
            const auto first = (double) (2 * p);
            // Filter 2p is at sample step - 2p and its neighbour one sample behind. At step 2,
            // pair 1 is at samples 0 and -1, so filter 2 updates its state and filter 3 holds.
            const auto sampleIndex = _mm256_sub_pd (_mm256_set1_pd ((double) step), _mm256_setr_pd (first, first, first + 1.0, first + 1.0));
            const auto inBlock = _mm256_and_pd (_mm256_cmp_pd (sampleIndex, _mm256_setzero_pd(), _CMP_GE_OQ),
                                                _mm256_cmp_pd (sampleIndex, _mm256_set1_pd ((double) numSamples), _CMP_LT_OQ));
            nextS1 = _mm256_blendv_pd (s1[p], nextS1, inBlock);
            nextS2 = _mm256_blendv_pd (s2[p], nextS2, inBlock);
        }

        s1[p] = nextS1;
        s2[p] = nextS2;
        // Needs no mask: the next filter reads this one step later for the same sample, so an
        // output from outside the block only reaches lanes that are outside it as well.
        outputs[p] = output;
    }
}

__attribute__ ((target ("avx"))) inline void storeOutput (__m256d outputs, bool upperHalf, double* left, double* right) noexcept
{
    const auto output = upperHalf ? _mm256_extractf128_pd (outputs, 1) : _mm256_castpd256_pd128 (outputs);
    _mm_storel_pd (left, output);
    _mm_storeh_pd (right, output);
}

// The number of pairs is fixed at compile time, so that the states stay in registers.
template <size_t numPairs>
__attribute__ ((target ("avx"))) void runInPairs (SectionPair* pairs, size_t numFilters, double* left, double* right, int numSamples) noexcept
{
    __m256d s1[numPairs], s2[numPairs], outputs[numPairs];

    for (size_t p = 0; p < numPairs; ++p)
    {
        s1[p] = _mm256_load_pd (pairs[p].s1);
        s2[p] = _mm256_load_pd (pairs[p].s2);
        outputs[p] = _mm256_setzero_pd();
    }

    // A sample leaves the last filter lag steps after it enters the first. Five filters give lag
    // 4, so the last one is the lower half of pair 2.
    const auto lag = (int) numFilters - 1;
    const auto lastPair = (size_t) lag / 2;
    const auto lastInUpperHalf = (lag % 2) != 0;
    const auto numSteps = numSamples + lag;

    int step = 0;

    // Until the last filter reaches the first sample, nothing leaves the chain.
    for (; step < std::min (lag, numSamples); ++step)
        stepPairs<numPairs, true> (s1, s2, outputs, pairs, _mm_setr_pd (left[step], right[step]), step, numSamples);

    // Runs only when the block is shorter than the lag: with 2 samples and 8 filters, steps 2 to 6
    // feed zeros and the outputs come at steps 7 and 8.
    for (; step < lag; ++step)
        stepPairs<numPairs, true> (s1, s2, outputs, pairs, _mm_setzero_pd(), step, numSamples);

    // Every filter of the chain is now at a sample inside the block, so the masks are not needed.
    // Output is written lag samples behind the read, so it never overwrites unread input.
    for (; step < numSamples; ++step)
    {
        stepPairs<numPairs, false> (s1, s2, outputs, pairs, _mm_setr_pd (left[step], right[step]), step, numSamples);
        storeOutput (outputs[lastPair], lastInUpperHalf, left + step - lag, right + step - lag);
    }

    // Drains the chain: with 64 samples and 4 filters, steps 64 to 66 give outputs 61 to 63.
    for (; step < numSteps; ++step)
    {
        stepPairs<numPairs, true> (s1, s2, outputs, pairs, _mm_setzero_pd(), step, numSamples);
        storeOutput (outputs[lastPair], lastInUpperHalf, left + step - lag, right + step - lag);
    }

    for (size_t p = 0; p < numPairs; ++p)
    {
        _mm256_store_pd (pairs[p].s1, s1[p]);
        _mm256_store_pd (pairs[p].s2, s2[p]);
    }
}
#endif
} // namespace

SmoothedFilter::SmoothedFilter (int type) :
    filterType (type)
{
    // Usable before the owner prepares it: one filter per duplicator, designed
    // for the construction values.
    prepare ({ sampleRate, static_cast<juce::uint32> (blockSize), static_cast<juce::uint32> (numChannels) });
}

void SmoothedFilter::prepare (const juce::dsp::ProcessSpec& spec, int newOversamplingPower)
{
    sampleRate = spec.sampleRate;
    blockSize = static_cast<int> (spec.maximumBlockSize);
    numChannels = static_cast<int> (spec.numChannels);

    // 0 keeps the power set before.
    if (newOversamplingPower != 0)
        oversamplingPower = newOversamplingPower;

    // Comes after the new sampleRate, which sets the ramp length, and before the design, which
    // reads the ramps. The ramps settle on the values last designed, so targets not yet reached
    // are dropped.
    reset();

    updateCoefficients();
    clearState();
}

void SmoothedFilter::clearState() noexcept
{
    for (auto& section : sections)
        section.state = {};
}

void SmoothedFilter::reset()
{
    const auto rampSteps = static_cast<int> (juce::jmax (0.0, std::floor (sampleRate * rampSeconds)));
    // Must follow the order of RampIndex, left before right, because i picks both the ramp and its
    // value.
    const std::array<float, numRamps> values { frequencies[0], frequencies[1], qualities[0], qualities[1], gains[0], gains[1] };

    for (size_t i = 0; i < parameterRamps.size(); ++i)
    {
        parameterRamps[i].reset (rampSteps);
        parameterRamps[i].setCurrentAndTargetValue (values[i]);
    }
}

void SmoothedFilter::setFrequency (float left, float right)
{
    setTargets (frequencyLeft, left > 0.0f ? left : lowestFrequency, right);
}

void SmoothedFilter::setQ (float left, float right)
{
    setTargets (qLeft, left, right);
}

void SmoothedFilter::setGain (float left, float right)
{
    setTargets (gainLeft, left, right);
}

void SmoothedFilter::setTargets (RampIndex leftRamp, float left, float right)
{
    parameterRamps[static_cast<size_t> (leftRamp)].setTargetValue (left);
    // A right value that is not above 0 makes the right side follow the left. Each right ramp has
    // to sit directly after its left one.
    parameterRamps[static_cast<size_t> (leftRamp) + 1].setTargetValue (right > 0.0f ? right : left);
    updateCoefficients();
}

void SmoothedFilter::updateCoefficients()
{
    const auto frequencyLimit = sampleRate * frequencyLimitRatio;

    for (size_t side = 0; side < 2; ++side)
    {
        // Reads current values, not targets, so a design made during a glide uses the point
        // reached so far.
        frequencies[side] = parameterRamps[frequencyLeft + side].getCurrentValue();
        qualities[side] = parameterRamps[qLeft + side].getCurrentValue();
        gains[side] = parameterRamps[gainLeft + side].getCurrentValue();

        // At 48 kHz the limit is 22848 Hz.
        if (frequencies[side] >= frequencyLimit)
            frequencies[side] = static_cast<float> (frequencyLimit);
    }

    // Any other type keeps the coefficients its sections already have.
    if (filterType != peakType)
        return;

    using Design = juce::dsp::IIR::ArrayCoefficients<double>;

    // JUCE takes the peak's gain as a linear factor, so 1 leaves the signal flat.
    for (size_t side = 0; side < 2; ++side)
        sections[side].coefficients = Design::makePeakFilter (sampleRate, frequencies[side], qualities[side], gains[side]);
}

void SmoothedFilter::process (juce::AudioBuffer<double>& buffer)
{
    processChain ({ this }, buffer);
}

void SmoothedFilter::advanceRamps() noexcept
{
    // ldexp multiplies by 2 to the power given, so a power of 2 means four times the steps. The
    // block's length plays no part.
    const auto rampSteps = static_cast<int> (juce::jmax (0.0, std::ldexp (rampAdvanceSeconds, oversamplingPower) * sampleRate));

    for (auto& ramp : parameterRamps)
        ramp.skip (rampSteps);
}

bool SmoothedFilter::isActiveFor (const juce::AudioBuffer<double>& buffer) const noexcept
{
    return ! bypassed && buffer.getNumChannels() > 0;
}

void SmoothedFilter::processChain (std::initializer_list<SmoothedFilter*> filters, juce::AudioBuffer<double>& buffer)
{
    processChain (filters.begin(), filters.size(), buffer);
}

void SmoothedFilter::processChain (SmoothedFilter* const* filters, size_t numFilters, juce::AudioBuffer<double>& buffer)
{
    std::array<SmoothedFilter*, longestPass> pass;
    size_t length = 0;

    for (size_t index = 0; index < numFilters; ++index)
    {
        auto* filter = filters[index];
        // Comes before the bypass check, so the ramps of a bypassed filter keep moving.
        filter->advanceRamps();

        if (! filter->isActiveFor (buffer))
            continue;

        // Makes room only when a further active filter turns up: nine filters run as a pass of
        // eight, then a pass of one.
        if (length == pass.size())
        {
            runPass (pass.data(), length, buffer);
            length = 0;
        }

        // A filter may appear only once in a pass, since a second copy would start from the same
        // old state and overwrite what the first stored.
        pass[length++] = filter;
    }

    runPass (pass.data(), length, buffer);
}

// A pass over both channels when there are two: each filter's left section
// in one lane, its right section in the other. Channels beyond the second
// pass through, as they always have.
void SmoothedFilter::runPass (SmoothedFilter* const* filters, size_t length, juce::AudioBuffer<double>& buffer) noexcept
{
    if (length == 0)
        return;

    const auto numSamples = buffer.getNumSamples();

    if (buffer.getNumChannels() == 1)
    {
        // Mono uses the left sections; the state of the right ones stays as it was.
        std::array<SectionStep<double>, longestPass> steps;

        for (size_t k = 0; k < length; ++k)
        {
            const auto& section = filters[k]->sections[0];
            const auto* c = section.coefficients.getRawCoefficients();
            steps[k] = { c[0], c[1], c[2], c[3], c[4], section.state[0], section.state[1] };
        }

        auto* samples = buffer.getWritePointer (0);

        for (int i = 0; i < numSamples; ++i)
        {
            auto x = samples[i];

            // Each sample goes through the whole chain before the next, so a pass reads and writes
            // the buffer once.
            for (size_t k = 0; k < length; ++k)
                x = steps[k].tick (x);

            samples[i] = x;
        }

        for (size_t k = 0; k < length; ++k)
            filters[k]->storeState (0, steps[k].s1, steps[k].s2);

        return;
    }

    auto* leftSamples = buffer.getWritePointer (0);
    auto* rightSamples = buffer.getWritePointer (1);

#if K72_X86_INTRINSICS
    // A single filter has no neighbour to fill the register with and takes the two-lane loop
    // further down.
    if (ProcessorFeatures::hasAvx && length >= 2)
    {
        // Zeroed for odd chains: with three filters, the upper half of pair 1 has zero
        // coefficients and state, gives zeros and is not stored back.
        std::array<SectionPair, longestPairedPass> pairs {};

        for (size_t k = 0; k < length; ++k)
        {
            auto& pair = pairs[k / 2];
            // Filter 3 lands in pair 1, with left in lane 2 and right in lane 3.
            const auto lane = 2 * (k % 2);

            for (size_t side = 0; side < 2; ++side)
            {
                const auto& section = filters[k]->sections[side];
                const auto* c = section.coefficients.getRawCoefficients();

                const auto i = lane + side;
                pair.b0[i] = c[0], pair.b1[i] = c[1], pair.b2[i] = c[2], pair.a1[i] = c[3], pair.a2[i] = c[4];
                pair.s1[i] = section.state[0], pair.s2[i] = section.state[1];
            }
        }

        static constexpr decltype (&runInPairs<1>) runs[] = { runInPairs<1>, runInPairs<2>, runInPairs<3>, runInPairs<4> };
        // Raising longestPass calls for more entries in runs.
        static_assert (std::size (runs) == longestPairedPass);
        // Lengths 2, 3 and 8 pick entries 0, 1 and 3, for one, two and four pairs.
        runs[(length - 1) / 2](pairs.data(), length, leftSamples, rightSamples, numSamples);

        for (size_t k = 0; k < length; ++k)
        {
            const auto& pair = pairs[k / 2];
            const auto lane = 2 * (k % 2);

            for (size_t side = 0; side < 2; ++side)
                filters[k]->storeState (side, pair.s1[lane + side], pair.s2[lane + side]);
        }

        return;
    }
#endif

    std::array<SectionStep<TwoLanes>, longestPass> steps;

    for (size_t k = 0; k < length; ++k)
    {
        const auto& [left, right] = filters[k]->sections;
        const auto* l = left.coefficients.getRawCoefficients();
        const auto* r = right.coefficients.getRawCoefficients();
        steps[k] = { TwoLanes::of (l[0], r[0]),
                     TwoLanes::of (l[1], r[1]),
                     TwoLanes::of (l[2], r[2]),
                     TwoLanes::of (l[3], r[3]),
                     TwoLanes::of (l[4], r[4]),
                     TwoLanes::of (left.state[0], right.state[0]),
                     TwoLanes::of (left.state[1], right.state[1]) };
    }

    for (int i = 0; i < numSamples; ++i)
    {
        auto x = TwoLanes::of (leftSamples[i], rightSamples[i]);

        for (size_t k = 0; k < length; ++k)
            x = steps[k].tick (x);

        leftSamples[i] = x.left();
        rightSamples[i] = x.right();
    }

    for (size_t k = 0; k < length; ++k)
    {
        filters[k]->storeState (0, steps[k].s1.left(), steps[k].s2.left());
        filters[k]->storeState (1, steps[k].s1.right(), steps[k].s2.right());
    }
}

// As JUCE's filter does after every block: values too small to matter become
// 0 before they can turn denormal.
void SmoothedFilter::storeState (size_t side, double s1, double s2) noexcept
{
    // Happens once per pass and to the state alone; the samples are not snapped.
    juce::dsp::util::snapToZero (s1);
    juce::dsp::util::snapToZero (s2);
    sections[side].state = { s1, s2 };
}

float SmoothedFilter::getFrequency (int channel) const
{
    // Gives the value last used for a design, not the target; any channel but 1 reads the left
    // side.
    return channel == 1 ? frequencies[1] : frequencies[0];
}

float SmoothedFilter::getQ (int channel) const
{
    return channel == 1 ? qualities[1] : qualities[0];
}

bool SmoothedFilter::isBypassed() const
{
    return bypassed;
}

void SmoothedFilter::setBypassed (bool shouldBeBypassed)
{
    // The sections keep their state, so a filter switched back on continues from where it stopped.
    bypassed = shouldBeBypassed;
}
