/*
 * Measures a buffer in one pass, gathering the largest magnitude and the sum of squares over all
 * channels, then converts both to decibels and formats them for a report line.
 */
#include "tools/common/SignalLevels.h"

namespace
{
double toDecibels (double gain)
{
    // Zero gain is mapped to minus infinity explicitly, which formatDecibels later prints as -inf.
    return gain > 0.0 ? 20.0 * std::log10 (gain) : -std::numeric_limits<double>::infinity();
}

juce::String formatDecibels (double decibels)
{
    return std::isinf (decibels) ? juce::String ("-inf") : juce::String (decibels, 2);
}
} // namespace

template <typename Sample>
SignalLevels SignalLevels::measure (const juce::AudioBuffer<Sample>& buffer)
{
    double peak = 0.0;
    double sumOfSquares = 0.0;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const auto* samples = buffer.getReadPointer (channel);

        for (int index = 0; index < buffer.getNumSamples(); ++index)
        {
            const auto value = static_cast<double> (samples[index]);
            peak = std::max (peak, std::abs (value));
            sumOfSquares += value * value;
        }
    }

    // Converted before multiplying, so a large buffer cannot overflow int. For samples 0.5, -0.5,
    // 0, 0 the RMS is sqrt (0.5 / 4) = 0.354, or -9.03 dB.
    const auto count = static_cast<double> (buffer.getNumChannels()) * buffer.getNumSamples();
    return { toDecibels (peak), toDecibels (count > 0.0 ? std::sqrt (sumOfSquares / count) : 0.0) };
}

// The template's body is visible only here, so other sample types need their own line to link.
template SignalLevels SignalLevels::measure (const juce::AudioBuffer<float>&);
template SignalLevels SignalLevels::measure (const juce::AudioBuffer<double>&);

juce::String SignalLevels::describe (const juce::String& label) const
{
    return label + " peak " + formatDecibels (peakDb) + " dBFS rms " + formatDecibels (rmsDb) + " dBFS";
}
