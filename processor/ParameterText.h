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

// "ON" above 0.5, "OFF" otherwise (0.5 itself is off); likewise for other word pairs.
ValueToText twoState (juce::String whenAbove, juce::String otherwise);
ValueToText oversamplingType();
// Fixed notation with one decimal, after scaling, followed directly by the suffix.
ValueToText oneDecimal (juce::String suffix, float scale = 1.0f);
// The default stream form: up to six significant digits, no trailing zeros.
ValueToText general (juce::String suffix);
ValueToText blank();

// A word the parameter shows and the value it stands for.
struct Word
{
    juce::String text;
    float value;
};

// Reads the parameter's own words, ignoring case and surrounding spaces, as
// their values, and any other text through numbers.
TextToValue wordsOr (std::vector<Word> words, TextToValue numbers);
// The words of twoState and oversamplingType, with the values they show.
std::vector<Word> twoStateWords (juce::String whenAbove, juce::String otherwise);
std::vector<Word> oversamplingTypeWords();

TextToValue leadingNumber();
TextToValue percentToFraction();
TextToValue ceilingDecibels();
} // namespace ParameterText
