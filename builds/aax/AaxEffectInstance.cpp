/*
 * Owns one processor and checks the host's arguments before they reach it. prepare must succeed
 * before process will run; preparedBlockSize carries that state, with 0 meaning not prepared. The
 * parameter calls and the latency query work without prepare, and the parameter calls resolve
 * their index through findParameter.
 */
#include "builds/aax/AaxEffectInstance.h"

#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>

AaxEffectInstance::AaxEffectInstance() :
    processor (createProcessor())
{
}

AaxEffectInstance::~AaxEffectInstance()
{
    if (preparedBlockSize > 0)
        processor->releaseResources();
}

std::unique_ptr<juce::AudioProcessor> AaxEffectInstance::createProcessor()
{
    // JUCE sets the wrapper type before it constructs the processor, so the processor's
    // constructor can already read it.
    return juce::createPluginFilterOfType (juce::AudioProcessor::wrapperType_AAX);
}

K72AaxResult AaxEffectInstance::prepare (double sampleRate, int maximumBlockSize)
{
    if (! std::isfinite (sampleRate) || sampleRate <= 0.0 || maximumBlockSize <= 0)
        return k72AaxInvalidArgument;

    // prepareToPlay does not store these values itself; without this call getSampleRate and
    // getBlockSize would not yet report them inside it.
    processor->setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    processor->prepareToPlay (sampleRate, maximumBlockSize);
    preparedBlockSize = maximumBlockSize;
    return k72AaxOk;
}

K72AaxResult AaxEffectInstance::process (float* const* channels, int numChannels, int numSamples)
{
    if (preparedBlockSize == 0)
        return k72AaxNotStarted;

    // Blocks longer than prepared are fine: the processor takes them in parts.
    if (channels == nullptr || numChannels != processor->getTotalNumOutputChannels() || numSamples < 0)
        return k72AaxInvalidArgument;

    // Refers to the host's arrays without copying, so processBlock writes its output straight into
    // them.
    juce::AudioBuffer<float> buffer (channels, numChannels, numSamples);
    const juce::ScopedLock lock (processor->getCallbackLock());
    processor->processBlock (buffer, midi);
    // Drops events the processor emitted, which would otherwise be its input in the next block.
    midi.clear();
    return k72AaxOk;
}

int AaxEffectInstance::getLatencySamples() const
{
    return processor->getLatencySamples();
}

K72AaxResult AaxEffectInstance::setParameter (int index, float normalisedValue)
{
    auto* parameter = findParameter (index);

    if (parameter == nullptr)
        return k72AaxNoSuchIndex;

    // Needed before the clamp, since jlimit lets NaN through. Finite values are clamped instead of
    // refused, so 1.5 becomes 1.0.
    if (! std::isfinite (normalisedValue))
        return k72AaxInvalidArgument;

    parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalisedValue));
    return k72AaxOk;
}

K72AaxResult AaxEffectInstance::getParameter (int index, float& normalisedValue) const
{
    const auto* parameter = findParameter (index);

    if (parameter == nullptr)
        return k72AaxNoSuchIndex;

    normalisedValue = parameter->getValue();
    return k72AaxOk;
}

K72AaxResult AaxEffectInstance::getParameterText (int index, char* text, int capacity) const
{
    const auto* parameter = findParameter (index);

    if (parameter == nullptr)
        return k72AaxNoSuchIndex;

    if (text == nullptr || capacity <= 0)
        return k72AaxInvalidArgument;

    const auto valueText = parameter->getText (parameter->getValue(), capacity - 1);
    // getText is given a limit in characters, while this call limits bytes including the
    // terminator, so text with multi-byte characters still fits.
    valueText.copyToUTF8 (text, static_cast<size_t> (capacity));
    return k72AaxOk;
}

juce::AudioProcessorParameter* AaxEffectInstance::findParameter (int index) const
{
    return juce::isPositiveAndBelow (index, processor->getParameters().size()) ? processor->getParameters()[index]
                                                                               : nullptr;
}
