#include "dsp/SmoothedFilter.h"

#include "dsp/StereoLanes.h"

namespace
{
// Keeps the peak's centre safely below Nyquist, where JUCE's design degenerates.
constexpr double frequencyLimitRatio = 0.476;
constexpr float lowestFrequency = 5.0f;

// Filters in one pass; a longer chain runs in several.
constexpr size_t longestPass = 8;

// JUCE's second-order IIR step (transposed direct form II), operation for
// operation, on one channel's values or on both channels' lanes.
template <typename Value>
struct SectionStep
{
    Value b0, b1, b2, a1, a2;
    Value s1, s2;

    Value tick (Value input) noexcept
    {
        const auto output = (input * b0) + s1;
        s1 = (input * b1) - (output * a1) + s2;
        s2 = (input * b2) - (output * a2);
        return output;
    }
};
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

    if (newOversamplingPower != 0)
        oversamplingPower = newOversamplingPower;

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
    parameterRamps[static_cast<size_t> (leftRamp) + 1].setTargetValue (right > 0.0f ? right : left);
    updateCoefficients();
}

void SmoothedFilter::updateCoefficients()
{
    const auto frequencyLimit = sampleRate * frequencyLimitRatio;

    for (size_t side = 0; side < 2; ++side)
    {
        frequencies[side] = parameterRamps[frequencyLeft + side].getCurrentValue();
        qualities[side] = parameterRamps[qLeft + side].getCurrentValue();
        gains[side] = parameterRamps[gainLeft + side].getCurrentValue();

        if (frequencies[side] >= frequencyLimit)
            frequencies[side] = static_cast<float> (frequencyLimit);
    }

    if (filterType != peakType)
        return;

    using Design = juce::dsp::IIR::ArrayCoefficients<double>;

    for (size_t side = 0; side < 2; ++side)
        sections[side].coefficients = Design::makePeakFilter (sampleRate, frequencies[side], qualities[side], gains[side]);
}

void SmoothedFilter::process (juce::AudioBuffer<double>& buffer)
{
    processChain ({ this }, buffer);
}

void SmoothedFilter::advanceRamps() noexcept
{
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
    std::array<SmoothedFilter*, longestPass> pass;
    size_t length = 0;

    for (auto* filter : filters)
    {
        filter->advanceRamps();

        if (! filter->isActiveFor (buffer))
            continue;

        if (length == pass.size())
        {
            runPass (pass.data(), length, buffer);
            length = 0;
        }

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

            for (size_t k = 0; k < length; ++k)
                x = steps[k].tick (x);

            samples[i] = x;
        }

        for (size_t k = 0; k < length; ++k)
            filters[k]->storeState (0, steps[k].s1, steps[k].s2);

        return;
    }

    std::array<SectionStep<StereoLanes>, longestPass> steps;

    for (size_t k = 0; k < length; ++k)
    {
        const auto& [left, right] = filters[k]->sections;
        const auto* l = left.coefficients.getRawCoefficients();
        const auto* r = right.coefficients.getRawCoefficients();
        steps[k] = { StereoLanes::of (l[0], r[0]),
                     StereoLanes::of (l[1], r[1]),
                     StereoLanes::of (l[2], r[2]),
                     StereoLanes::of (l[3], r[3]),
                     StereoLanes::of (l[4], r[4]),
                     StereoLanes::of (left.state[0], right.state[0]),
                     StereoLanes::of (left.state[1], right.state[1]) };
    }

    auto* leftSamples = buffer.getWritePointer (0);
    auto* rightSamples = buffer.getWritePointer (1);

    for (int i = 0; i < numSamples; ++i)
    {
        auto x = StereoLanes::of (leftSamples[i], rightSamples[i]);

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
    juce::dsp::util::snapToZero (s1);
    juce::dsp::util::snapToZero (s2);
    sections[side].state = { s1, s2 };
}

float SmoothedFilter::getFrequency (int channel) const
{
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
    bypassed = shouldBeBypassed;
}
