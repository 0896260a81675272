#include "ToolRun.h"
#include "unit/support/HostileStateBlocks.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

namespace
{
// Every run must end well within this; one that doesn't has hung.
const auto runLimit = juce::RelativeTime::seconds (60.0);

ToolRun host (const juce::StringArray& arguments)
{
    return ToolRun::of (BuiltFiles::host(), BuiltFiles::vst3Bundle(), arguments, runLimit);
}

juce::String describe (const ToolRun& run)
{
    return (run.timedOut ? "timed out\n" : "") + run.lines.joinIntoString ("\n");
}

juce::StringArray parameterLines (const ToolRun& run) { return run.linesStartingWith ("parameter"); }

juce::String settingLine (const juce::String& name) { return "state EXTRA zr_k72_presetname \"" + name + "\""; }

// The host's project form: JUCE's VST3 hosting keeps the component's own
// state block base64-encoded in this element.
juce::MemoryBlock hostProjectHolding (const juce::MemoryBlock& componentState)
{
    juce::XmlElement hostState ("VST3PluginState");
    hostState.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());
    return stateBlockOf (hostState);
}

juce::File presetsFolder()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}))
        .getChildFile ("Documents/Orvant Kesmir/K72 Dravon/Presets");
}

const juce::StringArray renderAndSave (const juce::File& saved)
{
    return { "--signal=noise", "--seconds=0.2", "--show-state", "--save-state=" + saved.getFullPathName() };
}
} // namespace

// Each block that hung, crashed or overran JUCE's reader, handed over as a
// host's project past the host's own check: the module refuses it, keeps its
// state, renders, and saves a state that a fresh instance restores.
TEST (Vst3HostileInput, ProjectStatesAreRefusedAndTheModuleKeepsWorking)
{
    const auto fresh = host ({});
    ASSERT_EQ (fresh.exitCode, 0) << describe (fresh);

    const juce::TemporaryFile project { ".state" }, saved { ".state" };

    for (const auto& reproducer : reproducerStateBlocks())
    {
        SCOPED_TRACE (reproducer.description);
        const auto block = hostProjectHolding (reproducer.bytes);
        ASSERT_TRUE (project.getFile().replaceWithData (block.getData(), block.getSize()));

        auto arguments = renderAndSave (saved.getFile());
        arguments.add ("--load-state-unchecked=" + project.getFile().getFullPathName());
        const auto loading = host (arguments);
        ASSERT_EQ (loading.exitCode, 0) << describe (loading);
        EXPECT_EQ (parameterLines (loading), parameterLines (fresh));
        EXPECT_EQ (loading.linesStartingWith ("output").size(), 1);

        const auto restoring = host ({ "--show-state", "--load-state=" + saved.getFile().getFullPathName() });
        ASSERT_EQ (restoring.exitCode, 0) << describe (restoring);
        EXPECT_EQ (parameterLines (restoring), parameterLines (fresh));
        EXPECT_EQ (restoring.linesStartingWith ("state"), loading.linesStartingWith ("state"));
    }
}

// The same blocks as preset files, which every new instance lists and
// rewrites: each is left as it is, and the good files are still listed and
// named, the Default loaded.
TEST (Vst3HostileInput, PresetFilesAreSkippedAndLeftAsTheyAre)
{
    const auto folder = presetsFolder();
    const auto first = host ({});
    ASSERT_EQ (first.exitCode, 0) << describe (first);
    ASSERT_TRUE (folder.getChildFile ("Default.K72Preset").existsAsFile());

    const auto good = folder.getChildFile ("Good.K72Preset");
    ASSERT_TRUE (good.replaceWithData (fileBytes (folder.getChildFile ("Default.K72Preset")).getData(),
                                       fileBytes (folder.getChildFile ("Default.K72Preset")).getSize()));

    const auto reproducers = reproducerStateBlocks();

    for (size_t i = 0; i < reproducers.size(); ++i)
        ASSERT_TRUE (folder.getChildFile ("Hostile" + juce::String (i) + ".K72Preset").replaceWithData (reproducers[i].bytes.getData(), reproducers[i].bytes.getSize()));

    const juce::TemporaryFile saved { ".state" };
    const auto run = host (renderAndSave (saved.getFile()));
    ASSERT_EQ (run.exitCode, 0) << describe (run);
    EXPECT_TRUE (run.contains (settingLine ("Default"))) << describe (run);
    EXPECT_EQ (run.linesStartingWith ("output").size(), 1);

    for (size_t i = 0; i < reproducers.size(); ++i)
        EXPECT_EQ (fileBytes (folder.getChildFile ("Hostile" + juce::String (i) + ".K72Preset")), reproducers[i].bytes) << reproducers[i].description;

    // The good copy of the Default was renamed inside by the name pass.
    const auto goodBlock = fileBytes (good);
    const auto goodXml = juce::AudioProcessor::getXmlFromBinary (goodBlock.getData(), static_cast<int> (goodBlock.getSize()));
    ASSERT_NE (goodXml, nullptr);
    ASSERT_NE (goodXml->getChildByAttribute ("id", "zr_k72_presetname"), nullptr);
    EXPECT_EQ (goodXml->getChildByAttribute ("id", "zr_k72_presetname")->getStringAttribute ("value"), "Good");
}

// The host's own reading of a state file must not hang or crash on the same
// blocks, given bare or inside a host's project: it refuses them, says why
// and fails, and a good file still loads.
TEST (Vst3HostileInput, TheHostRefusesHostileStateFilesBeforeJuceReadsThem)
{
    const juce::TemporaryFile project { ".state" }, saved { ".state" };
    const auto saving = host ({ "--save-state=" + saved.getFile().getFullPathName() });
    ASSERT_EQ (saving.exitCode, 0) << describe (saving);

    const auto good = host ({ "--load-state=" + saved.getFile().getFullPathName() });
    ASSERT_EQ (good.exitCode, 0) << describe (good);

    for (const auto& reproducer : reproducerStateBlocks())
    {
        for (const auto& [form, block] : { std::pair { "bare", reproducer.bytes }, { "in a project", hostProjectHolding (reproducer.bytes) } })
        {
            SCOPED_TRACE (juce::String (reproducer.description) + ", " + form);
            ASSERT_TRUE (project.getFile().replaceWithData (block.getData(), block.getSize()));

            const auto loading = host ({ "--load-state=" + project.getFile().getFullPathName() });
            EXPECT_FALSE (loading.timedOut);
            EXPECT_EQ (loading.exitCode, 1) << describe (loading);
            EXPECT_EQ (loading.lines.joinIntoString ("\n").indexOf ("refusing state file"), 0) << describe (loading);
        }
    }
}

#if ! JUCE_WINDOWS
// A named pipe, a folder and a link to a device among the presets, beside
// good ones: every instance the host makes starts without opening them.
TEST (Vst3HostileInput, PresetFolderThingsThatAreNotFilesAreLeftAlone)
{
    const auto folder = presetsFolder();
    folder.createDirectory();
    const auto pipe = folder.getChildFile ("Pipe.K72Preset");
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0644), 0);
    ASSERT_TRUE (folder.getChildFile ("Folder.K72Preset").createDirectory());
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (folder.getChildFile ("Zeros.K72Preset"), true));

    // A run that waits on the pipe is stopped at the time limit.
    const auto run = host ({ "--show-state" });

    EXPECT_FALSE (run.timedOut);
    EXPECT_EQ (run.exitCode, 0) << describe (run);
    EXPECT_TRUE (run.contains (settingLine ("Default"))) << describe (run);

    pipe.deleteFile();
    folder.getChildFile ("Folder.K72Preset").deleteRecursively();
    folder.getChildFile ("Zeros.K72Preset").deleteFile();
}
#endif
