#pragma once

#include <juce_core/juce_core.h>

// How the tools print values, so their output lines parse the same way.
namespace TextFormat
{
// At most six significant digits, no trailing zeros, C locale: 12.5, 45, 0.001.
juce::String number (double value);

// The text in double quotes, with quotes and backslashes escaped.
juce::String quoted (const juce::String& text);
} // namespace TextFormat
