#pragma once

#include "builds/aax/AaxStandInInterface.h"

#include <juce_audio_processors/juce_audio_processors.h>

// One processor, created through JUCE with the AAX wrapper type, driven the way
// an AAX host drives it: 32-bit blocks processed in place.
class AaxEffectInstance
{
public:
    AaxEffectInstance();
    ~AaxEffectInstance();

    static std::unique_ptr<juce::AudioProcessor> createProcessor();

    K72AaxResult prepare (double sampleRate, int maximumBlockSize);
    K72AaxResult process (float* const* channels, int numChannels, int numSamples);
    int getLatencySamples() const;
    K72AaxResult setParameter (int index, float normalisedValue);
    K72AaxResult getParameter (int index, float& normalisedValue) const;
    K72AaxResult getParameterText (int index, char* text, int capacity) const;

private:
    juce::AudioProcessorParameter* findParameter (int index) const;

    std::unique_ptr<juce::AudioProcessor> processor;
    juce::MidiBuffer midi;
    int preparedBlockSize { 0 };

    JUCE_DECLARE_NON_COPYABLE (AaxEffectInstance)
};
