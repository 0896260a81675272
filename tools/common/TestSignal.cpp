/*
 * Generates a test signal into channel 0 and copies it to the others, so all channels are
 * identical. One table translates between kinds and their names in both directions.
 */
#include "tools/common/TestSignal.h"

namespace
{
// A new kind needs an entry here, a larger array size and a case in render.
constexpr std::array<std::pair<TestSignal::Kind, const char*>, 4> kindNames { {
    { TestSignal::Kind::sine, "sine" },
    { TestSignal::Kind::noise, "noise" },
    { TestSignal::Kind::silence, "silence" },
    { TestSignal::Kind::impulse, "impulse" },
} };

// Noise is reproducible from run to run, so renders can be compared.
constexpr juce::int64 noiseSeed = 72;
} // namespace

std::optional<TestSignal::Kind> TestSignal::kindFromName (const juce::String& name)
{
    for (const auto& [kind, kindName] : kindNames)
        if (name == kindName)
            return kind;

    return std::nullopt;
}

juce::String TestSignal::nameOf (Kind kind)
{
    for (const auto& [candidate, kindName] : kindNames)
        if (candidate == kind)
            return kindName;

    return {};
}

juce::AudioBuffer<float> TestSignal::render (double sampleRate, int numChannels) const
{
    const auto numSamples = juce::roundToInt (seconds * sampleRate);
    // The -1000 dB floor replaces JUCE's default of -100 dB, below which a very quiet level would
    // become exact silence.
    const auto amplitude = juce::Decibels::decibelsToGain (peakLevelDb, -1000.0);
    juce::AudioBuffer<float> signal (numChannels, numSamples);
    // A new AudioBuffer is not zeroed, and the silence case writes nothing, so it relies on this.
    signal.clear();

    if (numChannels == 0 || numSamples == 0)
        return signal;

    auto* first = signal.getWritePointer (0);
    // Seeded anew in each call, so repeated renders get the same noise.
    juce::Random random (noiseSeed);

    for (int sample = 0; sample < numSamples; ++sample)
    {
        switch (kind)
        {
            case Kind::sine:
                // The phase comes from the sample index, so no rounding error builds up: 1000 Hz
                // at 48000 Hz peaks first at sample 12.
                first[sample] = static_cast<float> (amplitude * std::sin (juce::MathConstants<double>::twoPi * frequency * sample / sampleRate));
                break;
            case Kind::noise:
                first[sample] = static_cast<float> (amplitude * (2.0 * random.nextDouble() - 1.0));
                break;
            case Kind::impulse:
                first[sample] = sample == 0 ? static_cast<float> (amplitude) : 0.0f;
                break;
            case Kind::silence:
                break;
        }
    }

    for (int channel = 1; channel < numChannels; ++channel)
        signal.copyFrom (channel, 0, signal, 0, 0, numSamples);

    return signal;
}
