#include "dsp/SmoothedFilter.h"

namespace
{
// Keeps the peak's centre safely below Nyquist, where JUCE's design degenerates.
constexpr double frequencyLimitRatio = 0.476;
constexpr float lowestFrequency = 5.0f;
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

    // Each side runs only the first per-channel filter of its duplicator.
    auto monoSpec = spec;
    monoSpec.numChannels = 1;
    leftFilter.prepare (monoSpec);
    rightFilter.prepare (monoSpec);

    updateCoefficients();
    leftFilter.reset();
    rightFilter.reset();
}

void SmoothedFilter::clearState() noexcept
{
    leftFilter.reset();
    rightFilter.reset();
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
    *leftFilter.state = Design::makePeakFilter (sampleRate, frequencies[0], qualities[0], gains[0]);
    *rightFilter.state = Design::makePeakFilter (sampleRate, frequencies[1], qualities[1], gains[1]);
}

void SmoothedFilter::process (juce::AudioBuffer<double>& buffer)
{
    const auto rampSteps = static_cast<int> (juce::jmax (0.0, std::ldexp (rampAdvanceSeconds, oversamplingPower) * sampleRate));

    for (auto& ramp : parameterRamps)
        ramp.skip (rampSteps);

    if (bypassed || buffer.getNumChannels() == 0)
        return;

    juce::dsp::AudioBlock<double> block (buffer);
    processChannel (leftFilter, block, 0);

    if (block.getNumChannels() > 1)
        processChannel (rightFilter, block, 1);
}

void SmoothedFilter::processChannel (Duplicator& filter, juce::dsp::AudioBlock<double>& block, size_t channel)
{
    auto channelBlock = block.getSingleChannelBlock (channel);
    filter.process (juce::dsp::ProcessContextReplacing<double> (channelBlock));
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
