/*
 * Builds the closures that turn parameter values into display text and typed text back into
 * values. Each one holds its words, suffix or scale by value, so it does not depend on the
 * caller's data staying alive. Numbers are printed and read through two stream helpers fixed to
 * the classic locale, which keeps the decimal separator a point whatever the system language.
 */
#include "processor/ParameterText.h"

#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

namespace ParameterText
{
namespace
{
juce::String streamed (double value, bool oneDecimalFixed)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic());

    if (oneDecimalFixed)
        stream << std::fixed << std::setprecision (1);

    stream << value;
    return stream.str();
}

// Reads the number at the start and ignores what follows: "3.5 dB" gives 3.5, while empty text or
// plain words give 0.
float parseLeadingNumber (const juce::String& text)
{
    std::istringstream stream (text.toStdString());
    stream.imbue (std::locale::classic());
    double value = 0.0;
    stream >> value;

    if (stream.fail())
        return 0.0f;

    // Narrowing a double beyond float's range is undefined; such numbers read as
    // the largest float of their sign, which JUCE then clamps to the range.
    constexpr auto largest = static_cast<double> (std::numeric_limits<float>::max());
    return static_cast<float> (juce::jlimit (-largest, largest, value));
}

juce::String wordFor (const Words& words, float value)
{
    // The list must hold at least one word, since back() on an empty vector is undefined and the
    // assertion acts only in debug builds.
    jassert (! words.empty());

    for (const auto& word : words)
        if (word.value == value)
            return word.text;

    return words.back().text;
}
} // namespace

Words twoStateWords (juce::String whenAbove, juce::String otherwise)
{
    return { { whenAbove, 1.0f }, { otherwise, 0.0f } };
}

Words oversamplingTypeWords()
{
    return { { "VINT.", 0.0f }, { "INT.", 1.0f }, { "HD", 2.0f } };
}

// The value is reduced to exactly 1 or 0 first, because wordFor compares for equality: 0.7 finds
// the word for 1.
ValueToText twoState (Words words)
{
    return [words = std::move (words)] (float value, int)
    { return wordFor (words, value > 0.5f ? 1.0f : 0.0f); };
}

ValueToText namedSteps (Words words)
{
    return [words = std::move (words)] (float value, int)
    { return wordFor (words, value); };
}

TextToValue wordsOr (Words words, TextToValue numbers)
{
    return [words = std::move (words), numbers = std::move (numbers)] (const juce::String& text)
    {
        const auto typed = text.trim();

        // Words are tried before numbers, since a text such as "HD" has no leading number and
        // would read as 0.
        for (const auto& word : words)
            if (typed.equalsIgnoreCase (word.text))
                return word.value;

        return numbers (text);
    };
}

// With a scale of 100 and the suffix "%", 0.256 shows as "25.6%".
ValueToText oneDecimal (juce::String suffix, float scale)
{
    // Scaled in single precision, as the parameter stores it, then widened for printing.
    return [suffix, scale] (float value, int)
    { return streamed (static_cast<double> (value * scale), true) + suffix; };
}

ValueToText general (juce::String suffix)
{
    return [suffix] (float value, int)
    { return streamed (static_cast<double> (value), false) + suffix; };
}

ValueToText blank()
{
    return [] (float, int)
    { return juce::String (" "); };
}

TextToValue leadingNumber()
{
    return [] (const juce::String& text)
    { return parseLeadingNumber (text); };
}

// Typing 50 gives 0.5; nothing is clamped here, so 250 gives 2.5.
TextToValue percentToFraction()
{
    return [] (const juce::String& text)
    { return parseLeadingNumber (text) / 100.0f; };
}

TextToValue ceilingDecibels()
{
    // The ceiling is never above 0 dB, so a typed 6 means -6.
    return [] (const juce::String& text)
    {
        const auto value = parseLeadingNumber (text);
        return value > 0.0f ? -value : value;
    };
}
} // namespace ParameterText
