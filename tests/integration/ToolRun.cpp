/*
 * Starts a command with its output going into a pipe, waits for it under a time limit, and turns
 * the result into an exit code and a list of lines. A reader thread drains the pipe while the
 * calling thread polls the child, and the two meet again when the text is collected. The rest
 * picks lines out by their first word and splits parameter lines into fields with a regular
 * expression.
 */
#include "ToolRun.h"

#include <chrono>
#include <future>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

ToolRun ToolRun::of (const juce::String& tool, const juce::String& module, const juce::StringArray& arguments, juce::RelativeTime limit)
{
    juce::StringArray command (tool, module);
    command.addArray (arguments);
    return of (command, limit);
}

// The tool is started with posix_spawn rather than juce::ChildProcess, which
// reports a tool killed by a signal (a crash) as exit code 0. The pipe is
// closed on exec, so a tool started meanwhile by another thread does not hold
// this one's output open.
ToolRun ToolRun::of (const juce::StringArray& command, juce::RelativeTime limit)
{
    ToolRun run;
    int pipeEnds[2];

    if (pipe2 (pipeEnds, O_CLOEXEC) != 0)
        return run;

    std::vector<std::string> arguments;
    std::vector<char*> argv;

    for (const auto& argument : command)
        arguments.push_back (argument.toStdString());

    // A second loop, because argv points into the strings: growing the vector while taking
    // pointers could move them and leave argv dangling.
    for (auto& argument : arguments)
        argv.push_back (argument.data());

    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    // The duplicates do not inherit close-on-exec, so the child keeps its stdout and stderr while
    // both original pipe ends close.
    posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], STDERR_FILENO);
    pid_t child = 0;
    // posix_spawnp searches PATH, so a bare name such as "readelf" works as well as a full path.
    const auto spawned = posix_spawnp (&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy (&actions);
    // The parent must drop its write end, or the reader would never see the end of the output.
    close (pipeEnds[1]);

    if (! spawned)
    {
        close (pipeEnds[0]);
        return run;
    }

    // The output is read on its own thread, so a tool that never stops
    // writing or never stops at all cannot block the wait below.
    auto output = std::async (std::launch::async, [reading = pipeEnds[0]]
                              {
                                  std::string text;
                                  char buffer[4096];

                                  for (;;)
                                  {
                                      const auto count = read (reading, buffer, sizeof (buffer));

                                      // A count of 0 means every write end is closed. A read
                                      // interrupted by a signal is tried again, and any other
                                      // error ends the text.
                                      if (count > 0)
                                          text.append (buffer, static_cast<size_t> (count));
                                      else if (count == 0 || errno != EINTR)
                                          break;
                                  }

                                  close (reading);
                                  return text; });

    const auto deadline = juce::Time::getMillisecondCounterHiRes() + limit.inMilliseconds();
    int status = 0;

    while (waitpid (child, &status, WNOHANG) == 0)
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
        {
            run.timedOut = true;
            kill (child, SIGKILL);
            // Reaps the killed child so that it does not stay behind as a zombie.
            waitpid (child, &status, 0);
            break;
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    // get waits for the reader to finish, so the lines include what the tool wrote just before it
    // ended.
    run.lines.addLines (juce::String::fromUTF8 (output.get().c_str()));
    run.lines.removeEmptyStrings();

    // The timeout is tested first, since the SIGKILL sent above would otherwise read as 128 + 9 =
    // 137. A segmentation fault, signal 11, gives 139.
    if (run.timedOut)
        run.exitCode = -1;
    else if (WIFSIGNALED (status))
        run.exitCode = 128 + WTERMSIG (status);
    else
        run.exitCode = WEXITSTATUS (status);

    return run;
}

juce::StringArray ToolRun::linesStartingWith (const juce::String& keyword) const
{
    juce::StringArray found;

    // Compares the whole first word, so "input" does not pick up a line starting with "inputs".
    for (const auto& line : lines)
        if (line.upToFirstOccurrenceOf (" ", false, false) == keyword)
            found.add (line);

    return found;
}

ParameterLine ParameterLine::parse (const juce::String& line)
{
    // Groups are index, id, name, all key=value fields together, and text. Quoted parts may hold
    // escaped quotes, and their backslashes are kept.
    static const std::regex pattern (R"re(^\S+ (\d+) (\S+) "((?:[^"\\]|\\.)*)"((?: [a-z]+=[^ "]+)*) text="((?:[^"\\]|\\.)*)"$)re");
    static const std::regex field (R"re( ([a-z]+)=([^ "]+))re");
    const auto text = line.toStdString();
    std::smatch match;
    ParameterLine parsed;

    // A line that does not fit leaves index at -1 and fields empty, so a later fields.at throws.
    if (! std::regex_match (text, match, pattern))
        return parsed;

    parsed.index = std::stoi (match[1].str());
    parsed.id = match[2].str();
    parsed.name = match[3].str();
    parsed.text = match[5].str();

    const auto fieldText = match[4].str();

    // A repeated group keeps only its last match, so the fields are captured as one string and
    // split here: " default=1 steps=2" gives two entries.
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
