#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

// Value-to-text and text-to-value rules of the host-visible parameters. All are
// pure functions: hosts call them from any thread.
namespace ParameterText
{
using ValueToText = std::function<juce::String (float value, int maximumLength)>;
using TextToValue = std::function<float (const juce::String& text)>;

// A word the parameter shows and the value it stands for. One list of them
// serves both directions, so that a switch reads back what it shows.
struct Word
{
    juce::String text;
    float value;
};

using Words = std::vector<Word>;

// whenAbove for 1 and otherwise for 0: an on/off switch's pair.
Words twoStateWords (juce::String whenAbove, juce::String otherwise);
// "VINT.", "INT." and "HD" for 0, 1 and 2.
Words oversamplingTypeWords();

// The word for 1 above 0.5, the word for 0 otherwise (0.5 itself is off).
ValueToText twoState (Words words);
// The word for the value itself; any value no word stands for shows the last word.
ValueToText namedSteps (Words words);
// Fixed notation with one decimal, after scaling, followed directly by the suffix.
ValueToText oneDecimal (juce::String suffix, float scale = 1.0f);
// The default stream form: up to six significant digits, no trailing zeros.
ValueToText general (juce::String suffix);
ValueToText blank();

// Reads the parameter's own words, ignoring case and surrounding spaces, as
// their values, and any other text through numbers.
TextToValue wordsOr (Words words, TextToValue numbers);

TextToValue leadingNumber();
TextToValue percentToFraction();
TextToValue ceilingDecibels();
} // namespace ParameterText
