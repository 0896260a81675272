#include "processor/PluginProcessor.h"

namespace
{
constexpr int delayCapacity = 500;
constexpr float latencyDelayFirstRampSeconds = 0.001f;
constexpr float settledRampSeconds = 1e-6f;
constexpr float vintageRatio = 2.0f;

constexpr int vintageType = 0;
constexpr int integerType = 1;
constexpr int highDefinitionType = 2;

// JUCE's maximum-quality half-band FIR oversampling, without its integer-latency delay.
std::unique_ptr<HalfBandOversampler> makeOversampler (int channels, int factorIndex)
{
    return std::make_unique<HalfBandOversampler> (static_cast<size_t> (channels), static_cast<size_t> (factorIndex), false);
}
} // namespace

void PluginProcessor::createOversamplers()
{
    latencyDelay = std::make_unique<SmoothDelayLine> (delayCapacity);
    bypassDelay = std::make_unique<SmoothDelayLine> (delayCapacity);
    latencyDelay->setRampTime (latencyDelayFirstRampSeconds);

    vintageOversamplerA = std::make_unique<OverSampling>();
    vintageOversamplerB = std::make_unique<OverSampling>();

    // Set once here: the message thread reads the ratio for the latency while a
    // host may be preparing on a thread of its own.
    for (auto* vintage : { vintageOversamplerA.get(), vintageOversamplerB.get() })
        vintage->setOverSamplingRate (vintageRatio);

    const auto channels = getMainBusChannels (true);

    for (int k = 0; k < numOversamplingFactors; ++k)
    {
        oversamplersA[static_cast<size_t> (k)] = makeOversampler (channels, k);
        oversamplersB[static_cast<size_t> (k)] = makeOversampler (channels, k);
    }

    for (auto* set : { &oversamplersA, &oversamplersB })
        for (auto& oversampler : *set)
            oversampler->reset();
}

void PluginProcessor::prepareOversampling (const juce::dsp::ProcessSpec& spec)
{
    for (auto* vintage : { vintageOversamplerA.get(), vintageOversamplerB.get() })
        vintage->prepare (spec);

    const auto oversampledBlock = static_cast<int> (vintageRatio) * static_cast<int> (spec.maximumBlockSize);
    vintageBufferA.setSize (static_cast<int> (spec.numChannels), oversampledBlock);
    vintageBufferB.setSize (static_cast<int> (spec.numChannels), oversampledBlock);
    wetAlignment->prepare (static_cast<int> (spec.numChannels));

    // A prepare fixes the ramp from the ramp time in force before it, so only
    // the first prepare glides the latency; later changes take effect at once.
    for (auto* delay : { latencyDelay.get(), bypassDelay.get() })
    {
        delay->prepare (spec);
        delay->setRampTime (settledRampSeconds);
    }

    for (auto* set : { &oversamplersA, &oversamplersB })
        for (auto& oversampler : *set)
            oversampler->initProcessing (static_cast<size_t> (blockSize));

    onOversamplingChanged();
    reportLatency();
}

int PluginProcessor::chooseOversamplingIndex() const
{
    if (! ParameterMirrors::isOn (mirrors.osSwitch))
        return 0;

    const auto type = mirrors.osType.load();

    if (type == static_cast<float> (integerType))
        return 1;

    if (type == static_cast<float> (highDefinitionType))
    {
        const auto rate = sampleRate.load();

        if (rate <= 48000.0)
            return 3;

        if (rate >= 88200.0 && rate <= 96000.0)
            return 2;

        return 1;
    }

    return 0;
}

// Both saturation stages' oversamplers in the wet path, in base-rate samples:
// their delays need not be whole numbers.
double PluginProcessor::computeWetPathDelay (int index) const
{
    if (! ParameterMirrors::isOn (mirrors.osSwitch))
        return 0.0;

    const auto type = mirrors.osType.load();

    if (type == static_cast<float> (integerType) || type == static_cast<float> (highDefinitionType))
    {
        const auto k = static_cast<size_t> (index);
        return oversamplersA[k]->getLatencyInSamples() + oversamplersB[k]->getLatencyInSamples();
    }

    if (type == static_cast<float> (vintageType))
        return vintageOversamplerA->getLatencyInSamples() + vintageOversamplerB->getLatencyInSamples();

    return 0.0;
}

// The oversampled samples the second stage adds to make the wet path's delay
// whole, at the rate of the oversampler in use.
int PluginProcessor::computeWetAlignment (int index) const
{
    const auto vintage = mirrors.osType.load() == static_cast<float> (vintageType);
    const auto factor = vintage ? static_cast<int> (vintageRatio) : 1 << index;
    return OversampledDelay::paddingToWholeDelay (computeWetPathDelay (index), factor);
}

// The wet path's delay once aligned: the whole number the dry path is delayed by.
int PluginProcessor::computeOversamplingLatency (int index) const
{
    return OversampledDelay::wholeDelay (computeWetPathDelay (index));
}

// Runs on the audio thread (or in prepareToPlay): switches the oversamplers and
// moves the dry copy's delay to the new latency.
void PluginProcessor::updateLatency()
{
    oversamplingIndex = chooseOversamplingIndex();
    wetAlignment->setDelay (computeWetAlignment (oversamplingIndex));
    latencyDelay->setDelay (static_cast<double> (computeOversamplingLatency (oversamplingIndex)), -1);
}

// What the host compensates: the oversampling latency and the clipper's while
// it runs, or 0 under Bypass, where the chain passes the audio untouched.
// Reads only mirrors and prepared latencies, so either thread may ask.
int PluginProcessor::computeReportedLatency() const
{
    if (ParameterMirrors::isOn (mirrors.bypass))
        return 0;

    auto latency = computeOversamplingLatency (chooseOversamplingIndex());

    if (ParameterMirrors::isOn (mirrors.clipSwitch))
        latency += clipper->getLatencyInSamples();

    return latency;
}

// Runs on the message thread, or in prepareToPlay: tells the host only when
// the figure changes.
void PluginProcessor::reportLatency()
{
    const auto latency = computeReportedLatency();

    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

// Under Bypass the oversamplers and the dry copy's delay stay as they were.
// The host keeps compensating the reported latency while it bypasses, so its
// bypass path is delayed by exactly that figure in every setting.
void PluginProcessor::onOversamplingChanged()
{
    if (! ParameterMirrors::isOn (mirrors.bypass))
        updateLatency();

    bypassDelay->setDelay (static_cast<double> (computeReportedLatency()), -1);
}
