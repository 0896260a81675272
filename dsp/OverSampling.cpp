#include "dsp/OverSampling.h"
#include "dsp/BufferCopy.h"

void OverSampling::setOverSamplingRate (float value) noexcept
{
    jassert (value >= 1.0f);

    if (! (value >= 1.0f))
        return;

    inverseRatio = value;
    ratio = 1.0f / value;
}

void OverSampling::prepare (const juce::dsp::ProcessSpec& spec)
{
    const auto channels = (int) spec.numChannels;
    const auto blockSize = (int) spec.maximumBlockSize;

    channelIntepolator.clear();

    for (int c = 0; c < channels; ++c)
        channelIntepolator.add (new juce::ZeroOrderHoldInterpolator());

    reset (channels);

    oversampledBuffer.setSize (channels, (int) ((float) blockSize * inverseRatio));
    oversampledBuffer.clear();
    inputBuffer.setSize (channels, blockSize);

    const auto passBandHz = oversamplePassBand * spec.sampleRate;
    const auto factor = (int) inverseRatio;
    decimatorLeft.initialize (spec.sampleRate, passBandHz, factor, kernelSize);

    if (channels == 2)
        decimatorRight.initialize (spec.sampleRate, passBandHz, factor, kernelSize);
}

void OverSampling::reset (int numChannels) noexcept
{
    for (int c = 0; c < juce::jmin (numChannels, channelIntepolator.size()); ++c)
        channelIntepolator.getUnchecked (c)->reset();
}

void OverSampling::process (const juce::AudioBuffer<double>& input, juce::AudioBuffer<double>& oversampledOut)
{
    copyDoubleToFloat (input, inputBuffer);
    oversampledBuffer.clear();

    // Blocks beyond the prepared size are the caller's fault: process what fits.
    jassert (inputBuffer.getNumChannels() <= channelIntepolator.size());
    const auto channels = juce::jmin (inputBuffer.getNumChannels(), channelIntepolator.size(), oversampledBuffer.getNumChannels());
    const auto outputSamples = juce::jmin ((int) ((float) inputBuffer.getNumSamples() * inverseRatio), oversampledBuffer.getNumSamples());

    for (int c = 0; c < channels; ++c)
        channelIntepolator.getUnchecked (c)->process (ratio, inputBuffer.getReadPointer (c), oversampledBuffer.getWritePointer (c), outputSamples);

    copyFloatToDouble (oversampledBuffer, oversampledOut);
}

void OverSampling::decimator (juce::AudioBuffer<double>& output, juce::AudioBuffer<double>& oversampledIn) noexcept
{
    // The oversampled buffer keeps the prepared channel count; a mono output
    // after a stereo prepare takes only the left channel.
    const auto channels = juce::jmin (output.getNumChannels(), oversampledIn.getNumChannels());

    if (channels != 1 && channels != 2)
        return;

    const auto factor = decimatorLeft.getDecimationFactor();
    jassert (output.getNumSamples() * factor <= oversampledIn.getNumSamples());
    const auto count = juce::jmin (output.getNumSamples(), oversampledIn.getNumSamples() / factor);

    if (channels == 2)
        Decimator::decimate (decimatorLeft, decimatorRight, oversampledIn.getReadPointer (0), oversampledIn.getReadPointer (1),
                             output.getWritePointer (0), output.getWritePointer (1), count);
    else
        decimatorLeft.decimate (oversampledIn.getReadPointer (0), output.getWritePointer (0), count);
}

// The hold puts each input sample at the middle of its factor copies, (factor
// - 1) / 2 oversampled samples late; the decimator's symmetric kernel is
// centred its group delay before the newest of each group it reads, which
// lies factor - 1 samples after the group's first.
double OverSampling::getLatencyInSamples() const noexcept
{
    const auto factor = static_cast<double> (static_cast<int> (inverseRatio));
    const auto oversampledDelay = (factor - 1.0) / 2.0 + Decimator::getGroupDelay (kernelSize) - (factor - 1.0);
    return oversampledDelay / factor;
}
