#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// Reading a render's input from any format JUCE reads, and writing its output
// as WAV. Failures end the tool through juce::ConsoleApplication::fail.
namespace AudioFiles
{
struct Audio
{
    juce::AudioBuffer<float> samples;
    double sampleRate { 0.0 };
};

// A mono file is spread over numChannels; a file with more channels is refused.
Audio read (const juce::File& file, int numChannels);

// bitsPerSample 32 writes 32-bit float, 24 writes 24-bit integer samples.
void writeWav (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate, int bitsPerSample);
} // namespace AudioFiles
