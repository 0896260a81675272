#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A generated input for an offline render; the same on every channel.
struct TestSignal
{
    enum class Kind
    {
        sine,
        noise,
        silence,
        impulse
    };

    Kind kind { Kind::sine };
    double frequency { 1000.0 };
    double peakLevelDb { -6.0 };
    double seconds { 1.0 };

    // Accepts "sine", "noise", "silence" and "impulse".
    static std::optional<Kind> kindFromName (const juce::String& name);
    static juce::String nameOf (Kind kind);

    juce::AudioBuffer<float> render (double sampleRate, int numChannels) const;
};
