#pragma once

#include "tools/common/TestSignal.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

// Reading the tools' options, all written "--name=value", out of a JUCE
// argument list. Each take... call removes what it reads, so whatever is left
// at the end is either a positional argument or a mistake. Bad values end the
// tool through juce::ConsoleApplication::fail.
namespace ToolOptions
{
bool takeFlag (juce::ArgumentList& args, juce::StringRef option);
juce::String takeText (juce::ArgumentList& args, juce::StringRef option, const juce::String& fallback = {});
juce::StringArray takeAll (juce::ArgumentList& args, juce::StringRef option);
double takeNumber (juce::ArgumentList& args, juce::StringRef option, double fallback, double minimum, double maximum);
int takeInteger (juce::ArgumentList& args, juce::StringRef option, int fallback, int minimum, int maximum);
// A comma-separated list of whole numbers; the fallback when the option is absent.
std::vector<int> takeIntegerList (juce::ArgumentList& args, juce::StringRef option, std::vector<int> fallback, int minimum, int maximum);

// Reads --signal and its settings; nothing when --signal is absent.
std::optional<TestSignal> takeTestSignal (juce::ArgumentList& args);

// The single positional argument left over; fails on anything else.
juce::String takeOnlyPositional (juce::ArgumentList& args, const juce::String& what);

// Parses a whole text as a number, in the C locale.
std::optional<double> parseNumber (const juce::String& text);

// An "ID=VALUE" text split at its first '='; nothing when it holds none.
std::optional<std::pair<juce::String, juce::String>> splitAssignment (const juce::String& text);

extern const char* const testSignalHelp;
} // namespace ToolOptions
