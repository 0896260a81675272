/*
 * Runs the listing, rewriting and loading of presets against file names and state blocks with
 * known results. The PresetList tests work on path text alone and need no files. The PresetFolder
 * tests write real files into a temporary documents folder, then either hand paths to
 * writePresetNamesAndIndices or build a PluginProcessor, whose constructor lists the folder,
 * rewrites names and indices and loads the Default. Files must therefore be in place before the
 * processor is built. Results are read back from the disk, from the parameters and from the two
 * state slots.
 */
#include "processor/PluginProcessor.h"
#include "processor/PresetFiles.h"
#include "processor/StateBlockGate.h"
#include "unit/processor/TemporaryDocumentsFolder.h"
#include "unit/support/HostileStateBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

namespace juce
{
// Lets failures show the lists instead of their bytes.
inline void PrintTo (const StringArray& list, std::ostream* out)
{
    *out << "{ " << list.joinIntoString (", ") << " }";
}
} // namespace juce

namespace
{
// What the processor reports as its preset name when the Default could not be used.
const juce::String invalidTree { "Invalid Tree!!" };

// The folder need not exist, since the functions given these paths look only at the text.
juce::String inFolder (const juce::String& fileName)
{
    return juce::File::getSeparatorString() + "presets" + juce::File::getSeparatorString() + fileName;
}

juce::StringArray pathsInFolder (std::initializer_list<const char*> fileNames)
{
    juce::StringArray paths;

    for (const auto* name : fileNames)
        paths.add (inFolder (juce::String (name)));

    return paths;
}

// The text must be well-formed: parseXML returns null otherwise, and the result is dereferenced
// unchecked.
juce::MemoryBlock encode (const juce::String& xmlText)
{
    return stateBlockOf (*juce::parseXML (xmlText));
}

// A state block followed by whatever bytes a damaged file might carry.
juce::MemoryBlock withTrailingBytes (juce::MemoryBlock block, const juce::String& trailing)
{
    block.append (trailing.toRawUTF8(), trailing.getNumBytesAsUTF8());
    return block;
}

// Gives null when the bytes are not a state block or its XML does not parse, so a test that
// expects a readable file can check for null first.
std::unique_ptr<juce::XmlElement> decodeFile (const juce::File& file)
{
    const auto data = fileBytes (file);
    return juce::AudioProcessor::getXmlFromBinary (data.getData(), static_cast<int> (data.getSize()));
}

juce::MemoryBlock stateOf (PluginProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// The value attributes of every setting element with the key, in order.
juce::StringArray settingValues (const juce::XmlElement& root, const juce::String& key)
{
    // Repeated settings each add an entry, so comparing the whole list checks their number as well
    // as their values. An empty list means that the setting is absent.
    juce::StringArray values;

    for (const auto* child : root.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (extraChildType) && child->getStringAttribute ("id").equalsIgnoreCase (key))
            values.add (child->getStringAttribute ("value"));

    return values;
}

// The id must be that of an existing parameter, because getRawParameterValue returns null for an
// unknown one. The value is in the parameter's own range, not normalised.
float rawValue (PluginProcessor& processor, const juce::String& id)
{
    return processor.getValueTreeState().getRawParameterValue (id)->load();
}

TEST (PresetList, DefaultFirstThenSortedByNameIgnoringCase)
{
    struct Case
    {
        const char* what;
        juce::StringArray listed;
        juce::StringArray ordered;
    };

    // Entry 0 has a rule of its own: the sort leaves it where it is, whether or not it is a
    // Default. So z, b, a becomes z, a, b. Keys leave out the extension, which puts "Mix" before
    // "Mix.Bass".
    const Case cases[] = {
        { "default moved up, rest sorted",
          pathsInFolder ({ "b.K72Preset", "A.K72Preset", "Default.K72Preset", "c.K72Preset" }),
          pathsInFolder ({ "Default.K72Preset", "A.K72Preset", "b.K72Preset", "c.K72Preset" }) },
        { "default in small letters",
          pathsInFolder ({ "x.K72Preset", "default.k72preset" }),
          pathsInFolder ({ "default.k72preset", "x.K72Preset" }) },
        { "two files", pathsInFolder ({ "other.K72Preset", "Default.K72Preset" }), pathsInFolder ({ "Default.K72Preset", "other.K72Preset" }) },
        { "one file", pathsInFolder ({ "z.K72Preset" }), pathsInFolder ({ "z.K72Preset" }) },
        { "no files", {}, {} },
        { "no default: the first listed stays first",
          pathsInFolder ({ "z.K72Preset", "b.K72Preset", "a.K72Preset" }),
          pathsInFolder ({ "z.K72Preset", "a.K72Preset", "b.K72Preset" }) },
        { "the key ends at the last point",
          pathsInFolder ({ "Default.K72Preset", "Mix.K72Preset", "Mix.Bass.K72Preset" }),
          pathsInFolder ({ "Default.K72Preset", "Mix.K72Preset", "Mix.Bass.K72Preset" }) },
        { "equal keys keep the listing's order",
          pathsInFolder ({ "Default.K72Preset", "a.K72Preset", "A.K72Preset" }),
          pathsInFolder ({ "Default.K72Preset", "a.K72Preset", "A.K72Preset" }) },
        { "equal keys keep the listing's order among others",
          pathsInFolder ({ "Default.K72Preset", "a.K72Preset", "A.K72Preset", "x.K72Preset" }),
          pathsInFolder ({ "Default.K72Preset", "a.K72Preset", "A.K72Preset", "x.K72Preset" }) },
    };

    // The move has to come first, because the sort never brings anything into or out of entry 0.
    for (const auto& c : cases)
        EXPECT_EQ (sortPresetPaths (moveDefaultPresetFirst (c.listed)), c.ordered) << c.what;
}

// The order as the folder's first description of it gives it: a bubble sort
// over positions 1 and up that compares the file names up to their last
// point, code point by code point after conversion to upper case, and swaps
// when the earlier is not less.
juce::StringArray bubbleSorted (juce::StringArray list)
{
    // A point at position 0 does not end the key, so ".K72Preset" keeps its whole name.
    // "Mix.Live.K72Preset" gives "MIX.LIVE", and "..K72Preset" gives a single point.
    const auto keyOf = [] (const juce::String& path)
    {
        const auto fileName = path.fromLastOccurrenceOf (juce::File::getSeparatorString(), false, false);
        const auto lastPoint = fileName.lastIndexOfChar ('.');
        return (lastPoint > 0 ? fileName.substring (0, lastPoint) : fileName).toUpperCase();
    };

    // Entry 0 stays out of the comparisons, so n entries leave n - 1 to sort, which takes at most
    // n - 2 passes: four entries need two. Lists of up to two entries are returned unchanged.
    // Equal keys are swapped on each comparison, so the result is a usable reference only for
    // lists whose keys all differ.
    for (int pass = 0; pass < list.size() - 2; ++pass)
        for (int j = 2; j < list.size(); ++j)
            if (keyOf (list[j - 1]).compare (keyOf (list[j])) >= 0)
                list.getReference (j - 1).swapWith (list.getReference (j));

    return list;
}

TEST (PresetList, OrderOfAwkwardNamesIsTheBubbleSortsOrder)
{
    // No two of these names have the same key, which the comparison with the bubble sort depends
    // on. They put points, spaces, punctuation, digits and characters outside ASCII next to each
    // other, where a natural or locale-aware comparison would order them differently from plain
    // code points.
    const auto listed = pathsInFolder ({
        "Default.K72Preset", "zeta.K72Preset", "Zebra.K72Preset", "alpha.k72preset", "Mix.Live.K72Preset", "Mix.K72Preset",
        "Mix..K72Preset", "Mix_.K72Preset", "Mix-.K72Preset", "Mix .K72Preset", "10 Bus.K72Preset", "9 Bus.K72Preset",
        "_under.K72Preset", "~tilde.K72Preset", "[bracket].K72Preset", "Ãrger.K72Preset", "Apfel.K72Preset",
        "Ã©tÃ©.K72Preset", "StraÃ" "e.K72Preset", "STRASSE.K72Preset", "Î©mega.K72Preset",
        "æ¥æ¬.K72Preset", "ð¹ Keys.K72Preset", "no point.K72Preset", "a.b.c.K72Preset",
        "A.B.K72Preset", ".K72Preset", "..K72Preset", "Default Copy.K72Preset", "x.K72Preset.K72Preset",
    });

    const auto expected = bubbleSorted (listed);
    // Makes sure that the listing is not in order already; otherwise a sort that did nothing would
    // pass.
    ASSERT_NE (expected, listed);
    EXPECT_EQ (sortPresetPaths (listed), expected);

    juce::StringArray reversed;

    // Counts down from the last entry to entry 1. Entry 0 is left out and put back in front
    // afterwards, because the sort would not return it to its place.
    for (int i = listed.size(); --i >= 1;)
        reversed.add (listed[i]);

    reversed.insert (0, listed[0]);
    EXPECT_EQ (sortPresetPaths (reversed), expected) << "the order does not depend on the listing's";
}

// Keys that are equal ignoring case keep the order of the listing, where the
// bubble sort would exchange them on every pass.
TEST (PresetList, KeysEqualIgnoringCaseKeepTheListingsOrder)
{
    // Three spellings of "warm" stand apart in the listing, with "a" between two of them, so the
    // sort has to move entries past equal keys without changing the order of those keys.
    EXPECT_EQ (sortPresetPaths (pathsInFolder ({ "Default.K72Preset", "b.K72Preset", "warm.K72Preset", "a.K72Preset", "WARM.K72Preset", "Warm.k72preset" })),
               pathsInFolder ({ "Default.K72Preset", "a.K72Preset", "b.K72Preset", "warm.K72Preset", "WARM.K72Preset", "Warm.k72preset" }));
}

// std::sort and std::stable_sort part ways only past 16 entries: 32
// spellings of one name, listed in a shuffled order among others.
TEST (PresetList, NamesEqualIgnoringCaseKeepTheListingsOrderPastSixteenPresets)
{
    juce::StringArray spellings;

    for (int shuffled = 0; shuffled < 32; ++shuffled)
    {
        // As 13 and 32 have no common factor, the products take each value from 0 to 31 exactly
        // once, beginning 0, 13, 26, 7. Each of the five low bits then chooses the case of one
        // letter: 13 is 01101 in binary, so letters 0, 2 and 3 are capitals and the name is
        // "WaRMx".
        const auto bits = shuffled * 13 % 32;
        juce::String name;

        for (int letter = 0; letter < 5; ++letter)
            name += juce::String::charToString ((bits >> letter & 1) != 0 ? juce::String ("WARMX")[letter] : juce::String ("warmx")[letter]);

        spellings.add (inFolder (name + presetExtension));
    }

    // "zz" starts right behind the Default and has to travel to the very end, past all the equal
    // keys.
    juce::StringArray listed { inFolder ("Default.K72Preset"), inFolder ("zz.K72Preset") };
    juce::StringArray expected { inFolder ("Default.K72Preset"), inFolder ("a.K72Preset") };

    for (int i = 0; i < spellings.size(); ++i)
    {
        listed.add (spellings[i]);

        // Puts "a" behind 21 of the spellings, at position 23, from where it has to move to
        // position 1. The equal keys are thus really shifted by the sort and not merely left
        // alone.
        if (i == 20)
            listed.add (inFolder ("a.K72Preset"));
    }

    expected.addArray (spellings);
    expected.add (inFolder ("zz.K72Preset"));
    // The Default, "zz", "a" and 32 spellings.
    ASSERT_EQ (listed.size(), 35);
    EXPECT_EQ (sortPresetPaths (listed), expected);
}

TEST (PresetList, BaseNameAndDefaultRule)
{
    struct Case
    {
        juce::String fileName;
        juce::String baseName;
        bool isDefault;
    };

    // The base name ends at the last point and keeps the spelling of the file. The Default rule
    // ignores case but compares the whole base name, so "MyDefault" does not count. A name that is
    // only the extension has an empty base name, unlike in the sort key above.
    const Case cases[] = {
        { "Mix.Live.K72Preset", "Mix.Live", false },
        { "X.k72preset", "X", false },
        { "DEFAULT.k72preset", "DEFAULT", true },
        { "MyDefault.K72Preset", "MyDefault", false },
        { ".K72Preset", "", false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (getPresetBaseName (inFolder (c.fileName)), c.baseName) << c.fileName;
        EXPECT_EQ (isDefaultPreset (inFolder (c.fileName)), c.isDefault) << c.fileName;
    }
}

// Each test works in a documents folder of its own.
class PresetFolder : public testing::Test
{
protected:
    // Returns the full path, the form in which lists of presets hold their entries, so that a test
    // can build its list from the calls.
    juce::String write (const juce::String& fileName, const juce::MemoryBlock& content) const
    {
        // Lets a test write at once, also after it has deleted the whole folder.
        presets.createDirectory();
        const auto file = presets.getChildFile (fileName);
        file.replaceWithData (content.getData(), content.getSize());

        // JUCE's replaceWithData deletes the target when it is given no bytes, so an empty file
        // has to be created separately.
        if (content.isEmpty())
            file.create();

        return file.getFullPathName();
    }

    juce::MemoryBlock bytes (const juce::String& fileName) const
    {
        return fileBytes (presets.getChildFile (fileName));
    }

    std::unique_ptr<juce::XmlElement> decode (const juce::String& fileName) const
    {
        return decodeFile (presets.getChildFile (fileName));
    }

    juce::StringArray fileNamesInFolder() const
    {
        juce::StringArray names;

        // Hidden files are included, since ignoreHiddenFiles is not asked for. A temporary file
        // left behind by a write therefore shows up in the names and fails the comparison.
        for (const auto& file : presets.findChildFiles (juce::File::findFiles, false, "*"))
            names.add (file.getFileName());

        // The file system may list in any order; sorting without regard to case gives the tests
        // one fixed order to compare with.
        names.sort (true);
        return names;
    }

    // Must be declared before the presets folder, whose initialiser asks it for the path: members
    // are initialised in the order of their declaration.
    const TemporaryDocumentsFolder documents;
    const juce::File presets { documents.getFolder().getChildFile ("Orvant Kesmir/K72 Dravon/Presets") };
};

// NTFS lists a folder by name, so a preset named before "Default" comes
// first; other systems list in any order. Default is put first whatever the
// order, and is the preset that a new instance loads.
TEST_F (PresetFolder, DefaultComesFirstWhateverTheListingsOrder)
{
    // Each preset holds a different mix value, so the parameter tells which of them was loaded:
    // 0.25 can only come from the Default.
    write ("A Bus.K72Preset", encode ("<K72><PARAM id=\"zr_k72_mix_sldr\" value=\"0.5\"/></K72>"));
    write ("Default.K72Preset", encode ("<K72><PARAM id=\"zr_k72_mix_sldr\" value=\"0.25\"/></K72>"));
    write ("Zed.K72Preset", encode ("<K72><PARAM id=\"zr_k72_mix_sldr\" value=\"0.75\"/></K72>"));
    const juce::StringArray ordered { presets.getChildFile ("Default.K72Preset").getFullPathName(),
                                      presets.getChildFile ("A Bus.K72Preset").getFullPathName(),
                                      presets.getChildFile ("Zed.K72Preset").getFullPathName() };

    struct ListingOrder
    {
        const char* what;
        // Changes the listed files in place, standing in for the order that a file system would
        // give.
        std::function<void (juce::Array<juce::File>&)> reorder;
    };

    const ListingOrder orders[] = {
        { "by name, as NTFS lists", [] (juce::Array<juce::File>& files)
          { files.sort(); } },
        { "by name backwards", [] (juce::Array<juce::File>& files)
          { files.sort();
            std::reverse (files.begin(), files.end()); } },
    };

    for (const auto& order : orders)
    {
        SCOPED_TRACE (order.what);
        // The order matters only while the constructor lists the folder, so the override is set
        // just before the processor is built and removed right after it.
        Platform::setListingOrderOverride (order.reorder);
        PluginProcessor processor;
        Platform::setListingOrderOverride (nullptr);

        EXPECT_EQ (processor.presetFiles, ordered);
        EXPECT_FLOAT_EQ (rawValue (processor, mixId), 0.25f);
        EXPECT_EQ (processor.getExtraProperty (presetNameKey, extraChildType).toString(), "Default");
    }
}

// The largest preset the module reads is exactly the size limit. A rewrite
// that would take a preset past it is not made: the file stays as it is.
TEST_F (PresetFolder, APresetOfExactlyTheSizeLimitLoadsAndOneByteMoreDoesNot)
{
    // The padding setting takes up whatever the size asks for.
    const auto presetOfSize = [] (std::size_t size, const juce::String& storedName)
    {
        const auto withPadding = [&storedName] (std::size_t padding)
        {
            return encode ("<K72><PARAM id=\"zr_k72_mix_sldr\" value=\"0.25\"/><EXTRA id=\"zr_k72_presetname\" value=\"" + storedName
                           + "\"/><EXTRA id=\"padding\" value=\"" + juce::String::repeatedString ("x", static_cast<int> (padding)) + "\"/></K72>");
        };

        // Each "x" adds exactly one byte to the block, so the block without padding is measured
        // first and the rest is filled up. If it took 200 bytes and 1000 were wanted, 800 would be
        // added. The wanted size must not be below the unpadded one, because the subtraction is
        // unsigned.
        return withPadding (size - withPadding (0).getSize());
    };

    const struct
    {
        std::size_t size;
        bool loads;
    } cases[] = { { maxStateBlockBytes, true }, { maxStateBlockBytes + 1, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        // Removes the previous case's files, so that each size starts with an empty folder.
        presets.deleteRecursively();
        const auto defaultPreset = presetOfSize (c.size, "Default");
        // The stored name "B" differs from the base name "Big". Correcting it would add two bytes
        // and push a block of exactly the limit over it, so this file is read but must not be
        // rewritten. The Default stores its right name already and needs no change.
        const auto unnamedPreset = presetOfSize (c.size, "B");
        ASSERT_EQ (defaultPreset.getSize(), c.size);
        ASSERT_EQ (unnamedPreset.getSize(), c.size);
        write ("Default.K72Preset", defaultPreset);
        write ("Big.K72Preset", unnamedPreset);

        PluginProcessor processor;

        // Without a loaded preset the mix parameter stays at 0, which keeps the two outcomes
        // apart.
        EXPECT_FLOAT_EQ (rawValue (processor, mixId), c.loads ? 0.25f : 0.0f);
        // A file over the limit gives an empty block, not a shortened one.
        EXPECT_EQ (readPresetFile (presets.getChildFile ("Big.K72Preset")).getSize(), c.loads ? c.size : 0u);
        EXPECT_EQ (bytes ("Default.K72Preset"), defaultPreset);
        EXPECT_EQ (bytes ("Big.K72Preset"), unnamedPreset) << "a rewrite past the limit would cost the preset";
    }
}

TEST_F (PresetFolder, FirstStartCreatesTheFolderAndLoadsANewDefault)
{
    // Start-up has to make the folder itself, so nothing may have created it beforehand.
    ASSERT_FALSE (presets.exists());

    PluginProcessor processor;

    EXPECT_EQ (processor.presetsFolder, presets);
    EXPECT_EQ (fileNamesInFolder(), juce::StringArray ("Default.K72Preset"));
    EXPECT_EQ (processor.presetFiles, juce::StringArray (presets.getChildFile ("Default.K72Preset").getFullPathName()));

    const auto xml = decode ("Default.K72Preset");
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), stateTreeType);
    // One element for each parameter and a single setting for the preset name, which the next
    // checks expect in last place.
    EXPECT_EQ (xml->getNumChildElements(), processor.parameterIds.size() + 1);
    const auto* last = xml->getChildElement (xml->getNumChildElements() - 1);
    EXPECT_EQ (last->getTagName(), extraChildType);
    EXPECT_EQ (last->getStringAttribute ("id"), presetNameKey);
    EXPECT_EQ (last->getStringAttribute ("value"), "Default");
    EXPECT_EQ (xml->getChildByAttribute ("id", mixId)->getDoubleAttribute ("value"), 0.0);

    EXPECT_EQ (processor.getExtraProperty (presetNameKey, extraChildType).toString(), "Default");
    // Slot A holds the state as it is after the load and slot B an equal copy, so switching
    // between them at this point changes nothing.
    EXPECT_EQ (processor.stateSlotA, stateOf (processor));
    EXPECT_EQ (processor.stateSlotB, processor.stateSlotA);
    EXPECT_EQ (processor.currentStateSlot, 0);
}

TEST_F (PresetFolder, StartupLoadsAnExistingDefaultInSmallLetters)
{
    write ("default.k72preset", encode ("<K72><PARAM id=\"zr_k72_mix_sldr\" value=\"0.25\"/></K72>"));
    write ("Warm.K72Preset", encode ("<K72/>"));

    PluginProcessor processor;

    // The Default is recognised without regard to case, so no second file named
    // "Default.K72Preset" may appear beside it.
    EXPECT_EQ (fileNamesInFolder(), juce::StringArray ("default.k72preset", "Warm.K72Preset"));
    EXPECT_EQ (processor.presetFiles.size(), 2);
    EXPECT_TRUE (processor.presetFiles[0].endsWith ("default.k72preset"));
    EXPECT_TRUE (processor.presetFiles[1].endsWith ("Warm.K72Preset"));

    EXPECT_FLOAT_EQ (rawValue (processor, mixId), 0.25f);
    EXPECT_FLOAT_EQ (processor.mirrors.mix.load(), 0.25f) << "the load reaches the parameter listener";
    // The name comes from the file as it is spelt, not from a fixed "Default".
    EXPECT_EQ (processor.getExtraProperty (presetNameKey, extraChildType).toString(), "default");
    EXPECT_EQ (processor.stateSlotA, stateOf (processor));
    EXPECT_EQ (processor.stateSlotB, processor.stateSlotA);
}

// Hidden files are never listed. Of them, only the temporary files of preset
// writes are deleted, and only once they are too old to be another
// instance's write in flight; whatever else a user or another program keeps
// in the folder stays, however old.
TEST_F (PresetFolder, StartUpDeletesOnlyTheLeftOversOfItsOwnWrites)
{
    write ("Warm.K72Preset", encode ("<K72/>"));
    // Older than any write in flight could be, so age alone does not protect the files that are
    // given this time.
    const auto anHourAgo = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1.0);
    // The form that start-up takes for its own: ".k72-", decimal digits, a hyphen, sixteen
    // hexadecimal digits in small letters and ".tmp".
    const auto leftOver = ".k72-4242-0123456789abcdef.tmp";
    // After the first entry, each name departs from that form: too few hexadecimal digits, no
    // number, a letter for the number, capitals, no leading point, or more text after ".tmp". The
    // others do not begin like it at all.
    const juce::StringArray kept {
        ".k72-4243-fedcba9876543210.tmp", // another instance's write in flight
        "._Warm.K72Preset",
        ".K72Preset",
        ".notes",
        ".Warm_temp1f2e.K72Preset",
        ".k72-42-0123.tmp",
        ".k72--0123456789abcdef.tmp",
        ".k72-x-0123456789abcdef.tmp",
        ".k72-42-0123456789ABCDEF.tmp",
        "k72-42-0123456789abcdef.tmp",
        ".k72-42-0123456789abcdef.tmp.K72Preset",
    };

    // The first entry has the full form of a left-over and is spared only for its age, so it must
    // keep a fresh modification time.
    for (const auto& name : kept)
        if (name != kept[0])
            presets.getChildFile (write (name, encode ("<K72/>"))).setLastModificationTime (anHourAgo);

    write (kept[0], encode ("<K72/>"));
    presets.getChildFile (write (leftOver, encode ("<K72/>"))).setLastModificationTime (anHourAgo);

    PluginProcessor processor;

    auto expected = kept;
    // The left-over is missing from the expected names, while the Default, which the test did not
    // write, is added by start-up.
    expected.addArray ({ "Default.K72Preset", "Warm.K72Preset" });
    expected.sort (true);
    EXPECT_EQ (fileNamesInFolder(), expected);
    EXPECT_EQ (processor.presetFiles, juce::StringArray (presets.getChildFile ("Default.K72Preset").getFullPathName(),
                                                         presets.getChildFile ("Warm.K72Preset").getFullPathName()));

    // Unchanged bytes show that the name pass did not touch these files either: "<K72/>" would
    // have gained a name setting.
    for (const auto& name : kept)
        EXPECT_EQ (bytes (name), encode ("<K72/>")) << name;
}

TEST_F (PresetFolder, NamePassAddsOneNameLastOrSetsEveryName)
{
    const juce::StringArray list {
        write ("NoName.K72Preset", encode ("<K72><PARAM id=\"zr_k72_mix_sldr\" value=\"0.5\"/><EXTRA id=\"zr_k72_width\" value=\"514\"/></K72>")),
        write ("Twice.K72Preset", encode ("<K72><EXTRA id=\"ZR_K72_PRESETNAME\" value=\"old\"/><PARAM id=\"zr_k72_mix_sldr\" value=\"0\"/>"
                                          "<extra id=\"zr_k72_presetname\" value=\"older\"/></K72>")),
        write ("Mix.Live.K72Preset", encode ("<k72/>")),
    };

    EXPECT_EQ (writePresetNamesAndIndices (list), list);

    const auto noName = decode ("NoName.K72Preset");
    // The parameter, the width setting and the new name, which is appended last so that the
    // elements before it keep their places.
    EXPECT_EQ (noName->getNumChildElements(), 3);
    EXPECT_EQ (noName->getChildElement (2)->getStringAttribute ("id"), presetNameKey);
    EXPECT_EQ (settingValues (*noName, presetNameKey), juce::StringArray ("NoName"));
    EXPECT_EQ (settingValues (*noName, widthKey), juce::StringArray ("514"));

    const auto twice = decode ("Twice.K72Preset");
    EXPECT_EQ (twice->getNumChildElements(), 3);
    // Both existing names are set, whatever the case of their tag or id, and no third one is
    // added.
    EXPECT_EQ (settingValues (*twice, presetNameKey), juce::StringArray ("Twice", "Twice"));

    // The root tag is matched without regard to case too, and only the last point ends the name.
    EXPECT_EQ (settingValues (*decode ("Mix.Live.K72Preset"), presetNameKey), juce::StringArray ("Mix.Live"));
}

TEST_F (PresetFolder, IndexPassSetsPositionsOnlyWhereTheFileHoldsOne)
{
    // The place in this list is the index to be written, so P0 gets 0 and P3 gets 3 in place of
    // the values they held. P1 and P2 hold no index and must not gain one.
    const juce::StringArray list {
        write ("P0.K72Preset", encode ("<K72><EXTRA id=\"zr_k72_presetindex\" value=\"7\"/></K72>")),
        write ("P1.K72Preset", encode ("<K72><EXTRA id=\"zr_k72_presetname\" value=\"P1\"/></K72>")),
        write ("P2.K72Preset", encode ("<K72/>")),
        write ("P3.K72Preset", encode ("<K72><Extra id=\"ZR_K72_PRESETINDEX\" value=\"0\"/></K72>")),
    };

    EXPECT_EQ (writePresetNamesAndIndices (list), list);

    // Indices are stored as decimal numbers with one digit after the point, so "0" would not
    // match.
    EXPECT_EQ (settingValues (*decode ("P0.K72Preset"), presetIndexKey), juce::StringArray ("0.0"));
    EXPECT_EQ (settingValues (*decode ("P1.K72Preset"), presetIndexKey), juce::StringArray());
    EXPECT_EQ (decode ("P1.K72Preset")->getNumChildElements(), 1);
    EXPECT_EQ (settingValues (*decode ("P2.K72Preset"), presetIndexKey), juce::StringArray());
    EXPECT_EQ (decode ("P2.K72Preset")->getNumChildElements(), 1) << "only the name";
    EXPECT_EQ (settingValues (*decode ("P3.K72Preset"), presetIndexKey), juce::StringArray ("3.0"));
}

// A name so long that "." + name + "_temp" + a number no longer fits in a file
// name: the passes still rewrite the file, and leave no temporary behind.
TEST_F (PresetFolder, PassesRewritePresetsWithTheLongestNames)
{
    // 61 times 4 letters are 244 bytes; the extension adds 10, which makes 254. Common file
    // systems allow 255 bytes in a name, so hardly anything can be added to this one.
    const auto baseName = juce::String::repeatedString ("Long", 61);
    const auto fileName = baseName + presetExtension;
    ASSERT_EQ (fileName.getNumBytesAsUTF8(), 254u);

    presets.createDirectory();
    const auto file = presets.getChildFile (fileName);
    const auto content = encode ("<K72><EXTRA id=\"zr_k72_presetindex\" value=\"7\"/></K72>");
    // Writes to the file directly. The fixture's write function uses replaceWithData, which goes
    // through a temporary file with a longer name derived from this one, and that name would not
    // fit.
    ASSERT_TRUE (file.appendData (content.getData(), content.getSize()));
    const juce::StringArray list { file.getFullPathName() };

    writePresetNamesAndIndices (list);

    const auto xml = decode (fileName);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (settingValues (*xml, presetNameKey), juce::StringArray (baseName));
    EXPECT_EQ (settingValues (*xml, presetIndexKey), juce::StringArray ("0.0"));
    // The folder holds the preset alone, so the rewrite has cleaned up whatever it wrote on the
    // way.
    EXPECT_EQ (fileNamesInFolder(), juce::StringArray (fileName));
}

// Damaged, foreign and hostile files that both passes meet before a good one.
struct BadFile
{
    const char* fileName;
    juce::MemoryBlock content;
    // False when the file gives no block at all, being empty or over the size limit. A processor
    // then leaves its state slots empty.
    bool read;
    // Whether the name and index passes write the file anew. This differs from being loadable: a
    // preset with "nan" as a value is rewritten but refused as a Default.
    bool rewritten;
};

std::vector<BadFile> badFiles()
{
    const auto otherRoot = juce::String ("<?xml version=\"1.0\"?>\n<Other>\n  <EXTRA id=\"zr_k72_presetname\" value=\"x\"/>\n</Other>");
    // The size is given explicitly because the literal contains zero bytes, at which a plain C
    // string would end: 4 bytes in front, 4 more and 6 of text make 14.
    juce::MemoryBlock otherMagic { "XXXX\x10\0\0\0<K72/>", 14 };
    auto truncated = encode ("<K72><PARAM id=\"zr_k72_mix_sldr\" value=\"0.25\"/><PARAM id=\"zr_k72_bypass_btn\" value=\"0\"/></K72>");
    // Cutting the end takes away the closing tag of the root, so the start of the block is intact
    // but its XML is incomplete.
    truncated.setSize (truncated.getSize() - 30);

    // Only the last entry is rewritten, since it is a well-formed tree with the expected root. The
    // one with another root stays as it is, although it contains a name setting that a careless
    // pass would change.
    return {
        { "Empty.K72Preset", {}, false, false },
        { "OtherMagic.K72Preset", otherMagic, true, false },
        { "Truncated.K72Preset", truncated, true, false },
        { "Deep.K72Preset", stateBlockAround (nestedElements (100000)), true, false },
        { "DocumentType.K72Preset", stateBlockAround ("<!DOCTYPE K72 [<!ENTITY n \"x\">]><K72><EXTRA id=\"zr_k72_presetname\" value=\"&n;\"/></K72>"), true, false },
        { "Huge.K72Preset", withTrailingBytes (stateBlockAround ("<K72/>"), juce::String::repeatedString (" ", 2 << 20)), false, false },
        { "OtherRoot.K72Preset", withTrailingBytes (stateBlockAround (otherRoot), "trailing bytes"), true, false },
        { "NotANumber.K72Preset", encode ("<K72><PARAM id=\"zr_k72_mix_sldr\" value=\"nan\"/></K72>"), true, true },
    };
}

TEST_F (PresetFolder, BadFilesAreSkippedWithoutStoppingThePasses)
{
    const auto bad = badFiles();
    juce::StringArray list;

    for (const auto& file : bad)
        list.add (write (file.fileName, file.content));

    // Comes last, so it is reached only if none of the files before it ends the passes.
    list.add (write ("Good.K72Preset", encode ("<K72><EXTRA id=\"zr_k72_presetindex\" value=\"0\"/></K72>")));

    writePresetNamesAndIndices (list);

    for (const auto& file : bad)
    {
        // A rewritten file has no fixed content to compare with. Encoding its own XML again must
        // give the same bytes, which shows that it is a complete block with nothing behind it.
        if (file.rewritten)
            EXPECT_EQ (bytes (file.fileName), stateBlockOf (*decodeFile (presets.getChildFile (file.fileName)))) << file.fileName;
        else
            EXPECT_EQ (bytes (file.fileName), file.content) << file.fileName;
    }

    EXPECT_EQ (settingValues (*decode ("OtherRoot.K72Preset"), presetNameKey), juce::StringArray ("x"));

    const auto good = decode ("Good.K72Preset");
    EXPECT_EQ (settingValues (*good, presetNameKey), juce::StringArray ("Good"));
    // Skipped files still count as positions: eight bad files come first, so the index is "8.0".
    EXPECT_EQ (settingValues (*good, presetIndexKey), juce::StringArray (juce::String (static_cast<double> (bad.size()), 1)));
}

TEST_F (PresetFolder, AnUnusableDefaultLeavesTheFreshTree)
{
    auto unusable = badFiles();

    // The description serves only as a label here, as the content is always written under the
    // Default's name. Whether a block counts as read depends on its size alone, and the last flag
    // is not used by this test.
    for (auto& hostile : hostileStateBlocks())
        unusable.push_back ({ hostile.description, hostile.bytes, hostile.bytes.getSize() <= maxStateBlockBytes, false });

    for (auto& file : unusable)
    {
        SCOPED_TRACE (file.fileName);
        presets.deleteRecursively();
        write ("Default.K72Preset", file.content);

        PluginProcessor processor;

        EXPECT_EQ (processor.getExtraProperty (presetNameKey, extraChildType).toString(), invalidTree);
        EXPECT_FLOAT_EQ (rawValue (processor, mixId), 0.0f);
        EXPECT_EQ (fileNamesInFolder(), juce::StringArray ("Default.K72Preset")) << "an existing Default is never replaced";

        // Two failures are told apart. A file that gives no block ends the load before the slots
        // are filled, while a block that is read and then refused still leaves the fresh state in
        // both slots.
        if (! file.read)
        {
            EXPECT_TRUE (processor.stateSlotA.isEmpty());
            EXPECT_TRUE (processor.stateSlotB.isEmpty());
        }
        else
        {
            EXPECT_EQ (processor.stateSlotA, stateOf (processor));
            EXPECT_EQ (processor.stateSlotB, processor.stateSlotA);
        }
    }
}

TEST_F (PresetFolder, TwoProcessorsBuiltAtOnceLeaveEveryFileAValidBlock)
{
    for (const auto* name : { "a", "B", "c", "Mix.Live" })
        write (juce::String (name) + presetExtension, encode ("<K72><EXTRA id=\"zr_k72_presetindex\" value=\"0\"/></K72>"));

    // Each thread builds one processor after another, so the two meet in every
    // phase: the first pair races to write the missing Default, later ones
    // list and clean the folder while the other rewrites its files.
    constexpr int processorsPerThread = 30;
    // A starting gate: each thread lowers the count from 2 and waits until it is 0, so neither
    // begins to build before the other is running.
    std::atomic<int> waiting { 2 };
    const auto buildProcessors = [&waiting]
    {
        waiting.fetch_sub (1);

        while (waiting.load() > 0)
            std::this_thread::yield();

        // Each round builds a processor and destroys it again before the next one starts.
        for (int i = 0; i < processorsPerThread; ++i)
            PluginProcessor processor;
    };

    std::thread first { buildProcessors };
    std::thread second { buildProcessors };
    // Both threads must end before the files are checked and before the counter, which they hold
    // by reference, goes out of scope.
    first.join();
    second.join();

    const auto names = fileNamesInFolder();
    // Exactly one Default exists, and as hidden files are listed too, no temporary file of either
    // thread is left.
    EXPECT_EQ (names, juce::StringArray ("a.K72Preset", "B.K72Preset", "c.K72Preset", "Default.K72Preset", "Mix.Live.K72Preset"));

    for (const auto& name : names)
    {
        const auto xml = decode (name);
        ASSERT_NE (xml, nullptr) << name;
        EXPECT_EQ (xml->getTagName(), stateTreeType) << name;
        EXPECT_EQ (settingValues (*xml, presetNameKey), juce::StringArray (getPresetBaseName (name))) << name;
    }
}
// Every hostile block as a preset file, beside good ones, through a whole
// start-up: the hostile files stay on disk as they are, the good ones are
// listed, named and indexed, and the Default loads.
TEST_F (PresetFolder, HostileFilesAreLeftAsTheyAreAndTheGoodOnesStillWork)
{
    write ("Default.K72Preset", encode ("<K72><PARAM id=\"zr_k72_mix_sldr\" value=\"0.25\"/></K72>"));
    write ("Good.K72Preset", encode ("<K72><EXTRA id=\"zr_k72_presetindex\" value=\"0\"/></K72>"));

    const auto hostile = hostileStateBlocks();

    for (size_t i = 0; i < hostile.size(); ++i)
        write ("Hostile" + juce::String (i) + presetExtension, hostile[i].bytes);

    PluginProcessor processor;

    // Listing goes by file name and not by content, so the hostile files are counted along with
    // the two good ones.
    EXPECT_EQ (processor.presetFiles.size(), static_cast<int> (hostile.size()) + 2);
    EXPECT_TRUE (processor.presetFiles[0].endsWith ("Default.K72Preset"));
    EXPECT_FLOAT_EQ (rawValue (processor, mixId), 0.25f);
    EXPECT_EQ (processor.getExtraProperty (presetNameKey, extraChildType).toString(), "Default");

    for (size_t i = 0; i < hostile.size(); ++i)
        EXPECT_EQ (bytes ("Hostile" + juce::String (i) + presetExtension), hostile[i].bytes) << hostile[i].description;

    const auto good = decode ("Good.K72Preset");
    ASSERT_NE (good, nullptr);
    EXPECT_EQ (settingValues (*good, presetNameKey), juce::StringArray ("Good"));
    // The expected index is looked up in the processor's own list, because it follows the sorted
    // order and not the order of writing. "Good" sorts after the Default and before every
    // "Hostile" name, which makes it "1.0".
    EXPECT_EQ (settingValues (*good, presetIndexKey), juce::StringArray (juce::String (static_cast<double> (processor.presetFiles.indexOf (presets.getChildFile ("Good.K72Preset").getFullPathName())), 1)));
}
} // namespace
