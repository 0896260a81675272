#include "ToolRun.h"

#include <future>
#include <regex>

ToolRun ToolRun::of (const juce::String& tool, const juce::String& module, const juce::StringArray& arguments, juce::RelativeTime limit)
{
    juce::StringArray command (tool, module);
    command.addArray (arguments);
    return of (command, limit);
}

ToolRun ToolRun::of (const juce::StringArray& command, juce::RelativeTime limit)
{
    ToolRun run;
    juce::ChildProcess process;

    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return run;

    // The output is read on its own thread, so a tool that never stops
    // writing or never stops at all cannot block the wait below.
    auto output = std::async (std::launch::async, [&process]
                              { return process.readAllProcessOutput(); });
    run.timedOut = ! process.waitForProcessToFinish (static_cast<int> (limit.inMilliseconds()));

    if (run.timedOut)
        process.kill();

    run.lines.addLines (output.get());
    run.lines.removeEmptyStrings();
    run.exitCode = run.timedOut ? -1 : static_cast<int> (process.getExitCode());
    return run;
}

juce::StringArray ToolRun::linesStartingWith (const juce::String& keyword) const
{
    juce::StringArray found;

    for (const auto& line : lines)
        if (line.upToFirstOccurrenceOf (" ", false, false) == keyword)
            found.add (line);

    return found;
}

ParameterLine ParameterLine::parse (const juce::String& line)
{
    static const std::regex pattern (R"re(^\S+ (\d+) (\S+) "((?:[^"\\]|\\.)*)"((?: [a-z]+=[^ "]+)*) text="((?:[^"\\]|\\.)*)"$)re");
    static const std::regex field (R"re( ([a-z]+)=([^ "]+))re");
    const auto text = line.toStdString();
    std::smatch match;
    ParameterLine parsed;

    if (! std::regex_match (text, match, pattern))
        return parsed;

    parsed.index = std::stoi (match[1].str());
    parsed.id = match[2].str();
    parsed.name = match[3].str();
    parsed.text = match[5].str();

    const auto fieldText = match[4].str();

    for (std::sregex_iterator it (fieldText.begin(), fieldText.end(), field), end; it != end; ++it)
        parsed.fields[(*it)[1].str()] = (*it)[2].str();

    return parsed;
}

namespace BuiltFiles
{
juce::String host() { return K72_HOST; }
juce::String aaxLoader() { return K72_AAX_LOADER; }
juce::String vst3Bundle() { return K72_VST3_BUNDLE; }
juce::String aaxBundle() { return K72_AAX_BUNDLE; }
} // namespace BuiltFiles
