#pragma once

#include <juce_core/juce_core.h>

#include <map>

// One run of an offline tool against a built module, and its output lines.
struct ToolRun
{
    // The tool's exit status; 128 plus the signal's number for a tool that a
    // signal ended (a crash), as a shell reports it; -1 when it never started
    // or ran out of time.
    int exitCode { -1 };
    bool timedOut { false };
    juce::StringArray lines;

    // Runs the tool on the module (or any command line) to completion; stderr
    // is merged into the lines. A run still going after the time limit is
    // killed and counts as timed out, so a hang fails the test instead of
    // stalling the suite.
    static ToolRun of (const juce::String& tool, const juce::String& module, const juce::StringArray& arguments,
                       juce::RelativeTime limit = juce::RelativeTime::seconds (120.0));
    static ToolRun of (const juce::StringArray& command, juce::RelativeTime limit = juce::RelativeTime::seconds (120.0));

    juce::StringArray linesStartingWith (const juce::String& keyword) const;
    bool contains (const juce::String& line) const { return lines.contains (line); }
};

// A "parameter" (or "set") line of either tool, split into its fields.
struct ParameterLine
{
    int index { -1 };
    juce::String id, name, text;
    std::map<juce::String, juce::String> fields; // default=, value=, steps=, category=

    static ParameterLine parse (const juce::String& line);
};

// Where the build put the tools and modules under test.
namespace BuiltFiles
{
juce::String host();
juce::String aaxLoader();
juce::String vst3Bundle();
juce::String aaxBundle();
} // namespace BuiltFiles
