#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Value-to-text and text-to-value rules of the host-visible parameters. All are
// pure functions: hosts call them from any thread.
namespace ParameterText
{
using ValueToText = std::function<juce::String (float value, int maximumLength)>;
using TextToValue = std::function<float (const juce::String& text)>;

// "ON" above 0.5, "OFF" otherwise (0.5 itself is off); likewise for other word pairs.
ValueToText twoState (juce::String whenAbove, juce::String otherwise);
ValueToText oversamplingType();
// Fixed notation with one decimal, after scaling, followed directly by the suffix.
ValueToText oneDecimal (juce::String suffix, float scale = 1.0f);
// The default stream form: up to six significant digits, no trailing zeros.
ValueToText general (juce::String suffix);
ValueToText blank();

TextToValue leadingNumber();
TextToValue percentToFraction();
TextToValue ceilingDecibels();
} // namespace ParameterText
