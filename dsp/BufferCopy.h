#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Whole-buffer copies that take the source's size without reallocating a
// destination that already has room, so prepared buffers stay allocation-free.
void copyBuffer (const juce::AudioBuffer<double>& source, juce::AudioBuffer<double>& destination);
void copyFloatToDouble (const juce::AudioBuffer<float>& source, juce::AudioBuffer<double>& destination);
void copyDoubleToFloat (const juce::AudioBuffer<double>& source, juce::AudioBuffer<float>& destination);
