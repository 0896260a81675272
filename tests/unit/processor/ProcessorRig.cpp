/*
 * Drives a processor as a host would and makes the stereo test signals to feed it. Parameters go
 * through the tree, prepare fixes the block size, and rendering cuts a signal into blocks of that
 * size. The generators hold no state, so equal arguments give equal buffers.
 */
#include "unit/processor/ProcessorRig.h"

namespace
{
constexpr int stereo = 2;
} // namespace

ProcessorRig::ProcessorRig (juce::AudioProcessor::WrapperType wrapperType) :
    owner (ProcessorTestSupport::makeProcessor (wrapperType)),
    processor (*owner)
{
}

void ProcessorRig::set (const juce::String& id, float value)
{
    ProcessorTestSupport::setParameter (processor, id, value);
}

void ProcessorRig::set (std::initializer_list<Setting> settings)
{
    for (const auto& [id, value] : settings)
        set (id, value);
}

void ProcessorRig::prepare (double sampleRate, int maximumBlockSize)
{
    // Kept for process(), which cuts audio into blocks no longer than this, the maximum the
    // processor is told about.
    blockSize = maximumBlockSize;
    processor.prepareToPlay (sampleRate, maximumBlockSize);
}

void ProcessorRig::processSilence (int numBlocks)
{
    for (int block = 0; block < numBlocks; ++block)
        render (silence (blockSize));
}

void ProcessorRig::freezeDrift()
{
    processor.setDriftSource (stoppedClock);
}

juce::AudioBuffer<double> noise (int numSamples, int seed, double amplitude)
{
    juce::AudioBuffer<double> buffer (stereo, numSamples);
    juce::Random random (seed);

    // One generator fills the left channel and then the right, so the two differ. An amplitude of
    // 0.5 gives values from -0.5 up to just below 0.5.
    for (int channel = 0; channel < stereo; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, amplitude * (2.0 * random.nextDouble() - 1.0));

    return buffer;
}

juce::AudioBuffer<double> sine (int numSamples, double frequency, double sampleRate, double leftAmplitude, double rightAmplitude)
{
    juce::AudioBuffer<double> buffer (stereo, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto value = std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate);
        buffer.setSample (0, i, leftAmplitude * value);
        buffer.setSample (1, i, rightAmplitude * value);
    }

    return buffer;
}

juce::AudioBuffer<double> silence (int numSamples)
{
    juce::AudioBuffer<double> buffer (stereo, numSamples);
    // Needed because a new AudioBuffer does not clear its samples.
    buffer.clear();
    return buffer;
}

juce::AudioBuffer<double> positionRamp (int numSamples)
{
    juce::AudioBuffer<double> buffer (stereo, numSamples);

    // Three samples hold 0.25, 0.5 and 0.75, so neither 0 nor 1 occurs.
    for (int channel = 0; channel < stereo; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, (i + 1.0) / (numSamples + 1.0));

    return buffer;
}
