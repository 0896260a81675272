// Preset folders as users and other programs leave them: things that are not
// files, names that are not text, presets at the size limit, links and
// read-only files. Each test makes its folder with a maker of the fixture,
// then creates processors over it as a host does.

#include "processor/PluginProcessor.h"
#include "processor/PresetFiles.h"
#include "processor/StateBlockGate.h"
#include "unit/processor/TemporaryDocumentsFolder.h"
#include "unit/support/HostileStateBlocks.h"

#include <gtest/gtest.h>

// Pipes, sockets, links and file names of any bytes are POSIX matters.
#if ! JUCE_WINDOWS
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <string>

namespace
{
juce::MemoryBlock encode (const juce::String& xmlText)
{
    return stateBlockOf (*juce::parseXML (xmlText));
}

const auto aPreset = encode ("<K72><PARAM id=\"zr_k72_mix_sldr\" value=\"0.5\"/><EXTRA id=\"zr_k72_presetindex\" value=\"9\"/></K72>");

struct stat statusOf (const std::string& path, bool followLink = true)
{
    struct stat status {};
    (followLink ? stat : lstat) (path.c_str(), &status);
    return status;
}

// The bytes of a file named by raw bytes, which JUCE's text paths may not
// reach faithfully.
juce::MemoryBlock rawFileBytes (const std::string& path)
{
    juce::MemoryBlock data;
    const auto fd = open (path.c_str(), O_RDONLY | O_NONBLOCK);

    if (fd < 0)
        return data;

    char buffer[65536];

    for (ssize_t got; (got = read (fd, buffer, sizeof (buffer))) > 0;)
        data.append (buffer, static_cast<size_t> (got));

    close (fd);
    return data;
}

juce::StringArray storedNames (const juce::MemoryBlock& block)
{
    juce::StringArray names;

    if (const auto xml = decodeStateBlock (block))
        for (const auto* child : xml->getChildIterator())
            if (child->getStringAttribute ("id") == presetNameKey)
                names.add (child->getStringAttribute ("value"));

    return names;
}

class OddPresetFolder : public testing::Test
{
protected:
    OddPresetFolder() { presets.createDirectory(); }

    std::string rawPath (const std::string& fileName) const { return presets.getFullPathName().toStdString() + "/" + fileName; }

    // A file named by raw bytes, written without going through JUCE's text.
    void writeRaw (const std::string& fileName, const juce::MemoryBlock& content) const
    {
        const auto fd = open (rawPath (fileName).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE (fd, 0) << fileName;
        ASSERT_EQ (::write (fd, content.getData(), content.getSize()), static_cast<ssize_t> (content.getSize()));
        close (fd);
    }

    juce::File write (const juce::String& fileName, const juce::MemoryBlock& content) const
    {
        const auto file = presets.getChildFile (fileName);
        file.replaceWithData (content.getData(), content.getSize());
        return file;
    }

    void makePipe (const std::string& fileName) const { ASSERT_EQ (mkfifo (rawPath (fileName).c_str(), 0644), 0); }

    void makeSocket (const std::string& fileName) const
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const auto path = rawPath (fileName);
        ASSERT_LT (path.size(), sizeof (address.sun_path));
        path.copy (address.sun_path, path.size());
        socketHandle = socket (AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ (bind (socketHandle, reinterpret_cast<const sockaddr*> (&address), sizeof (address)), 0);
    }

    void makeLink (const std::string& fileName, const std::string& target) const
    {
        ASSERT_EQ (symlink (target.c_str(), rawPath (fileName).c_str()), 0);
    }

    void makeFolder (const juce::String& name) const { ASSERT_TRUE (presets.getChildFile (name).createDirectory()); }

    // Builds a processor as a host would, but gives up waiting after a while:
    // a start-up that opened a pipe would block for ever.
    bool processorBuiltInTime (juce::StringArray* listed = nullptr)
    {
        auto building = std::async (std::launch::async, [listed]
                                    {
                                        PluginProcessor processor;

                                        if (listed != nullptr)
                                            *listed = processor.presetFiles;
                                    });

        if (building.wait_for (std::chrono::seconds (20)) == std::future_status::ready)
            return true;

        // Hand every waiting reader an end of file, so the thread can finish.
        for (const auto& entry : std::filesystem::directory_iterator (presets.getFullPathName().toStdString()))
            if (entry.is_fifo())
                close (open (entry.path().c_str(), O_WRONLY | O_NONBLOCK));

        building.wait();
        return false;
    }

    juce::StringArray listedNames (const juce::StringArray& listed) const
    {
        juce::StringArray names;

        for (const auto& path : listed)
            names.add (juce::File (path).getFileName());

        return names;
    }

    ~OddPresetFolder() override
    {
        if (socketHandle >= 0)
            close (socketHandle);
    }

    const TemporaryDocumentsFolder documents;
    const juce::File presets { documents.getFolder().getChildFile ("Orvant Kesmir/K72 Dravon/Presets") };
    mutable int socketHandle { -1 };
};

TEST_F (OddPresetFolder, OnlyRegularFilesAreListedAndNothingThatBlocksIsOpened)
{
    write ("Good.K72Preset", aPreset);
    makePipe ("Pipe.K72Preset");
    makeSocket ("Socket.K72Preset");
    makeLink ("Zeros.K72Preset", "/dev/zero");
    makeLink ("Dangling.K72Preset", rawPath ("Missing.K72Preset"));
    makeFolder ("Folder.K72Preset");

    juce::StringArray listed;
    ASSERT_TRUE (processorBuiltInTime (&listed)) << "the start-up opened the pipe";
    EXPECT_EQ (listedNames (listed), juce::StringArray ("Default.K72Preset", "Good.K72Preset"));
    EXPECT_TRUE (S_ISFIFO (statusOf (rawPath ("Pipe.K72Preset")).st_mode));
    EXPECT_TRUE (presets.getChildFile ("Folder.K72Preset").isDirectory());

    // The preset bar's own listing and reading meet the same things.
    EXPECT_EQ (listedNames (findPresetFiles (presets, {})).size(), 2);
    EXPECT_TRUE (readPresetFile (presets.getChildFile ("Pipe.K72Preset")).isEmpty());
    EXPECT_TRUE (readPresetFile (presets.getChildFile ("Zeros.K72Preset")).isEmpty());
}

// Valid presets under file names that no state block can hold as they are:
// names with characters that XML forbids are listed under a readable
// substitute, names that are not UTF-8 at all are passed by, and none of the
// files is ever made unreadable.
TEST_F (OddPresetFolder, FileNamesThatAreNotTextNeverCostAPreset)
{
    const struct
    {
        std::string name;
        bool listed;
    } oddNames[] = {
        { "vertical\x0btab", true },
        { "bell\x07", true },
        { "~tilde", true },
        { "ok\xffname", false },
        { "lone\xed\xa0\x80surrogate", false },
        { "beyond\xf4\x90\x80\x80unicode", false },
        { "overlong\xc0\xafslash", false },
        { "cut\xe2\x82", false },
        { "cut\xe2\x82\xe2\x82\xe2\x82\xe2\x82\xe2\x82\xe2\x82\xe2\x82\xe2\x82\xe2\x82\xe2\x82\xe2\x82\xe2\x82\xe2\x82\xe2\x82\xe2\x82\xe2\x82\xe2\x82\xe2\x82", false },
    };

    for (const auto& odd : oddNames)
        writeRaw (odd.name + ".K72Preset", aPreset);

    juce::StringArray listed;

    for (int instance = 0; instance < 2; ++instance)
        ASSERT_TRUE (processorBuiltInTime (&listed));

    EXPECT_EQ (listed.size(), 4) << "Default and the three names that are text";

    for (const auto& [name, isListed] : oddNames)
    {
        SCOPED_TRACE (juce::String::toHexString (name.data(), static_cast<int> (name.size())));
        const auto content = rawFileBytes (rawPath (name + ".K72Preset"));
        ASSERT_TRUE (passesStateBlockGate (content.getData(), content.getSize())) << "the preset is lost";
        EXPECT_EQ (storedNames (content).size(), isListed ? 1 : 0);

        // Whatever stands in for the bytes that are not text, the name keeps
        // the readable part and nothing of the folder's path.
        const auto readablePart = juce::String (name.substr (0, name.find_first_not_of ("abcdefghijklmnopqrstuvwxyz")));

        for (const auto& stored : storedNames (content))
        {
            EXPECT_TRUE (stored.startsWith (readablePart)) << stored;
            EXPECT_FALSE (stored.containsChar ('/')) << stored;
        }
    }
}

// The name pass must not make a preset bigger than any block the module reads.
TEST_F (OddPresetFolder, APresetJustUnderTheSizeLimitStaysReadable)
{
    const auto frame = encode ("<K72><EXTRA id=\"zr_k72_width\" value=\"\"/></K72>");
    const auto padding = juce::String::repeatedString ("x", static_cast<int> (maxStateBlockBytes - frame.getSize() - 10));
    const auto file = write ("Big Preset Name.K72Preset", encode ("<K72><EXTRA id=\"zr_k72_width\" value=\"" + padding + "\"/></K72>"));
    const auto before = fileBytes (file);
    ASSERT_LE (before.getSize(), maxStateBlockBytes);
    ASSERT_TRUE (passesStateBlockGate (before.getData(), before.getSize()));

    ASSERT_TRUE (processorBuiltInTime());

    EXPECT_EQ (fileBytes (file), before);
}

TEST_F (OddPresetFolder, LinksAreWrittenThroughAndReadOnlyPresetsAreNeverWritten)
{
    const auto elsewhere = documents.getFolder().getChildFile ("Elsewhere");
    elsewhere.createDirectory();
    const auto target = elsewhere.getChildFile ("Target.K72Preset");
    target.replaceWithData (aPreset.getData(), aPreset.getSize());
    makeLink ("Linked.K72Preset", target.getFullPathName().toStdString());

    const auto locked = write ("Locked.K72Preset", aPreset);
    ASSERT_TRUE (locked.setReadOnly (true));

    juce::StringArray listed;
    ASSERT_TRUE (processorBuiltInTime (&listed));

    EXPECT_EQ (listedNames (listed), juce::StringArray ("Default.K72Preset", "Linked.K72Preset", "Locked.K72Preset"));
    EXPECT_TRUE (S_ISLNK (statusOf (rawPath ("Linked.K72Preset"), false).st_mode)) << "the link was replaced by a copy";
    EXPECT_EQ (storedNames (fileBytes (target)), juce::StringArray ("Linked"));

    EXPECT_EQ (fileBytes (locked), aPreset);
    EXPECT_EQ (statusOf (rawPath ("Locked.K72Preset")).st_mode & 0222, 0u) << "the read-only preset became writable";
    EXPECT_FALSE (readPresetFile (locked).isEmpty()) << "the read-only preset loads";
}

// Once every name and position is stored, later instances only read.
TEST_F (OddPresetFolder, ASecondInstanceOverAnUnchangedFolderWritesNothing)
{
    for (const auto* name : { "Warm Bus", "a", "B", "Mix.Live" })
        write (juce::String (name) + presetExtension, aPreset);

    ASSERT_TRUE (processorBuiltInTime());

    std::map<juce::String, std::pair<ino_t, juce::int64>> before;

    for (const auto& file : presets.findChildFiles (juce::File::findFiles, false, "*"))
    {
        const auto status = statusOf (file.getFullPathName().toStdString());
        before[file.getFileName()] = { status.st_ino, static_cast<juce::int64> (status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec };
    }

    ASSERT_EQ (before.size(), 5u);
    ASSERT_TRUE (processorBuiltInTime());

    for (const auto& [name, identity] : before)
    {
        const auto status = statusOf (presets.getChildFile (name).getFullPathName().toStdString());
        EXPECT_EQ (status.st_ino, identity.first) << name;
        EXPECT_EQ (static_cast<juce::int64> (status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec, identity.second) << name;
    }
}
} // namespace
#endif
