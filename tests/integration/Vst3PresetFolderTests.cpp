// The preset folder through the built module, as hosts meet it: several
// host processes starting at the same moment, and a disk that fills part-way
// through the start-up's writes.

#include "ToolRun.h"
#include "processor/StateBlockGate.h"
#include "unit/support/HostileStateBlocks.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{
juce::File presetsFolder()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}))
        .getChildFile ("Documents/Orvant Kesmir/K72 Dravon/Presets");
}

// Host processes that each load the module once, made to start together:
// every child waits for the end of one pipe, which the test closes only once
// all of them exist. A limit makes every file a child writes stop at that
// many bytes, as a full disk does, with the signal that would end the child
// ignored.
class HostProcesses
{
public:
    HostProcesses (int count, rlim_t fileSizeLimit = RLIM_INFINITY)
    {
        const std::vector<std::string> arguments { BuiltFiles::host().toStdString(), BuiltFiles::vst3Bundle().toStdString() };
        std::vector<char*> argv;

        for (const auto& argument : arguments)
            argv.push_back (const_cast<char*> (argument.c_str()));

        argv.push_back (nullptr);
        int gate[2];

        if (pipe (gate) != 0)
            return;

        for (int i = 0; i < count; ++i)
        {
            const auto child = fork();

            if (child == 0)
            {
                close (gate[1]);
                char byte;

                while (read (gate[0], &byte, 1) < 0 && errno == EINTR)
                    ;

                const auto nowhere = open ("/dev/null", O_WRONLY);
                dup2 (nowhere, STDOUT_FILENO);
                dup2 (nowhere, STDERR_FILENO);

                if (fileSizeLimit != RLIM_INFINITY)
                {
                    std::signal (SIGXFSZ, SIG_IGN);
                    const rlimit limit { fileSizeLimit, fileSizeLimit };
                    setrlimit (RLIMIT_FSIZE, &limit);
                }

                execv (argv[0], argv.data());
                _exit (127);
            }

            if (child > 0)
                children.push_back (child);
        }

        close (gate[0]);
        gateEnd = gate[1];
    }

    // Releases them all and waits for each; a child still running after the
    // time limit is killed and counts as failed.
    std::vector<int> exitCodes()
    {
        close (gateEnd);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (120);
        std::vector<int> codes;

        for (const auto child : children)
        {
            int status = 0;

            while (waitpid (child, &status, WNOHANG) == 0)
            {
                if (std::chrono::steady_clock::now() > deadline)
                {
                    kill (child, SIGKILL);
                    waitpid (child, &status, 0);
                    break;
                }

                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            }

            codes.push_back (WIFEXITED (status) ? WEXITSTATUS (status) : -1);
        }

        return codes;
    }

private:
    std::vector<pid_t> children;
    int gateEnd { -1 };
};

// A folder made by one host's first start, whose Default is then copied
// under other names: every copy holds the name "Default", so every start-up
// that meets it rewrites it.
juce::MemoryBlock folderOfUnnamedPresets (int count)
{
    presetsFolder().deleteRecursively();
    const auto first = ToolRun::of (BuiltFiles::host(), BuiltFiles::vst3Bundle(), {});
    const auto preset = fileBytes (presetsFolder().getChildFile ("Default.K72Preset"));

    for (int i = 0; i < count; ++i)
        presetsFolder().getChildFile ("Preset " + juce::String (i).paddedLeft ('0', 3) + ".K72Preset").appendData (preset.getData(), preset.getSize());

    return preset;
}

juce::Array<juce::File> filesInFolder() { return presetsFolder().findChildFiles (juce::File::findFiles, false, "*"); }

juce::String storedName (const juce::File& file)
{
    const auto xml = decodeStateBlock (fileBytes (file));

    if (xml == nullptr)
        return "(no state block)";

    const auto* setting = xml->getChildByAttribute ("id", "zr_k72_presetname");
    return setting != nullptr ? setting->getStringAttribute ("value") : "(no name)";
}

TEST (Vst3PresetFolder, HostsStartingTogetherLoseNoPreset)
{
    constexpr int rounds = 8, hosts = 4, presets = 300;

    for (int round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));
        folderOfUnnamedPresets (presets);
        HostProcesses started (hosts);

        EXPECT_EQ (started.exitCodes(), std::vector<int> (hosts, 0));

        const auto files = filesInFolder();
        EXPECT_EQ (files.size(), presets + 1) << "no file is lost and no temporary file is left";

        for (const auto& file : files)
            ASSERT_EQ (storedName (file), file.getFileNameWithoutExtension()) << file.getFileName();
    }
}

// Each write stops part-way; every preset keeps its bytes, and the next start
// with room on the disk stores what this one could not.
TEST (Vst3PresetFolder, AStartUpOnAFullDiskLeavesEveryPresetForTheNext)
{
    const auto preset = folderOfUnnamedPresets (20);
    HostProcesses started (1, preset.getSize() / 2);

    EXPECT_EQ (started.exitCodes(), std::vector<int> { 0 });

    const auto files = filesInFolder();
    EXPECT_EQ (files.size(), 21);

    for (const auto& file : files)
        EXPECT_EQ (fileBytes (file), preset) << file.getFileName();

    HostProcesses withRoom (1);
    EXPECT_EQ (withRoom.exitCodes(), std::vector<int> { 0 });

    for (const auto& file : filesInFolder())
        EXPECT_EQ (storedName (file), file.getFileNameWithoutExtension()) << file.getFileName();
}

// A Default that could not be written whole is not written at all, so the
// next start writes a good one instead of keeping a broken one for ever.
TEST (Vst3PresetFolder, AFirstStartOnAFullDiskLeavesNoBrokenDefault)
{
    presetsFolder().deleteRecursively();
    HostProcesses started (1, 512);

    EXPECT_EQ (started.exitCodes(), std::vector<int> { 0 });
    EXPECT_EQ (filesInFolder().size(), 0);

    HostProcesses withRoom (1);
    EXPECT_EQ (withRoom.exitCodes(), std::vector<int> { 0 });
    EXPECT_EQ (storedName (presetsFolder().getChildFile ("Default.K72Preset")), "Default");
}
} // namespace
