#include "processor/PresetFiles.h"

#include "processor/Identifiers.h"
#include "processor/Platform.h"
#include "processor/StateBlockGate.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
const juce::String defaultPresetFileName { "Default" + presetExtension };
const juce::Identifier settingIdAttribute { "id" };
const juce::Identifier settingValueAttribute { "value" };

juce::File presetsFolderLocation() { return Platform::getProductFolder ("Presets"); }

// Another instance may be writing a temporary file right now; deleting it
// would fail its save. Only files that have sat for a while are the
// left-overs of a write that never finished.
const juce::RelativeTime leftOverAge = juce::RelativeTime::minutes (1.0);

bool isLeftOverFile (const juce::File& file)
{
    return Platform::isTemporaryFileName (file.getFileName()) && juce::Time::getCurrentTime() - file.getLastModificationTime() > leftOverAge;
}

// Matched ignoring case on every system, as on Windows, so a preset named in
// small letters is found wherever the folder lives. A hidden file is never
// listed, whoever put it there.
bool isPresetFileName (const juce::String& fileName)
{
    return fileName.endsWithIgnoreCase (presetExtension) && ! fileName.startsWithChar ('.');
}

// The file name up to its last point; the whole name when the only point is
// its first character or there is none.
juce::String getSortKey (const juce::String& path)
{
    const auto fileName = Platform::getFileName (path);
    const auto lastPoint = fileName.lastIndexOfChar ('.');
    return lastPoint > 0 ? fileName.substring (0, lastPoint) : fileName;
}

// A setting that a pass stores in a file: every setting element with the key
// gets the value; where there is none, a new one is added last only when
// asked for.
struct SettingWrite
{
    juce::String key;
    juce::String value;
    bool addWhenMissing;
};

using SettingWrites = std::vector<SettingWrite>;

bool equalsIgnoringCase (const char* utf8, const juce::String& text)
{
    return juce::CharacterFunctions::compareIgnoreCase (juce::CharPointer_UTF8 (utf8), text.getCharPointer()) == 0;
}

// Whether the file is a state tree that the writes would change, told from
// the gate's reading alone, so that a preset that is up to date costs no
// decoding. A block the gate refuses, and a tree of another type, are never
// written.
bool needsWrites (const juce::MemoryBlock& data, const SettingWrites& writes)
{
    auto isStateTree = false;
    auto changes = false;
    std::vector<bool> found (writes.size(), false);

    const auto visitSetting = [&] (int depth, const char* name, const char* const* attributes)
    {
        if (depth == 1)
            isStateTree = equalsIgnoringCase (name, stateTreeType);

        if (depth != 2 || ! equalsIgnoringCase (name, extraChildType))
            return;

        const char* id = "";
        const char* value = nullptr;

        for (auto* const* attribute = attributes; *attribute != nullptr; attribute += 2)
        {
            if (std::strcmp (attribute[0], settingIdAttribute.getCharPointer().getAddress()) == 0)
                id = attribute[1];
            else if (std::strcmp (attribute[0], settingValueAttribute.getCharPointer().getAddress()) == 0)
                value = attribute[1];
        }

        for (size_t i = 0; i < writes.size(); ++i)
        {
            if (equalsIgnoringCase (id, writes[i].key))
            {
                found[i] = true;
                changes = changes || value == nullptr || writes[i].value != juce::CharPointer_UTF8 (value);
            }
        }
    };

    if (! passesStateBlockGate (data.getData(), data.getSize(), visitSetting) || ! isStateTree)
        return false;

    for (size_t i = 0; i < writes.size(); ++i)
        changes = changes || (writes[i].addWhenMissing && ! found[i]);

    return changes;
}

void applyWrites (juce::XmlElement& root, const SettingWrites& writes)
{
    for (const auto& write : writes)
    {
        auto found = false;

        for (auto* child : root.getChildIterator())
        {
            if (child->getTagName().equalsIgnoreCase (extraChildType)
                && child->getStringAttribute (settingIdAttribute).equalsIgnoreCase (write.key))
            {
                child->setAttribute (settingValueAttribute, write.value);
                found = true;
            }
        }

        if (! found && write.addWhenMissing)
        {
            auto* setting = root.createNewChildElement (extraChildType);
            setting->setAttribute (settingIdAttribute, write.key);
            setting->setAttribute (settingValueAttribute, write.value);
        }
    }
}

// The file's base name, added when the file holds none.
SettingWrite nameWrite (const juce::String& path) { return { presetNameKey, getPresetBaseName (path), true }; }

// Only where the file already holds an index; written as JUCE writes a
// number, so a whole position reads 3.0.
SettingWrite indexWrite (int position) { return { presetIndexKey, juce::var (static_cast<double> (position)).toString(), false }; }

// A rewrite that the gate would refuse, the size limit included, would cost
// the preset. One that fails leaves the file as it was, to be written by the
// next start-up.
void storeRewrite (const juce::File& file, const juce::XmlElement& root)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (root, block);

    if (passesStateBlockGate (block.getData(), block.getSize()))
        Platform::replaceFileContent (file, block);
}

// Stores the writes for each position in the listed file there, where they
// change it.
template <typename WritesFor>
void rewritePresetFiles (const juce::StringArray& list, WritesFor&& writesFor)
{
    for (int position = 0; position < list.size(); ++position)
    {
        const juce::File file { list[position] };
        const auto data = readPresetFile (file);
        const SettingWrites writes = writesFor (position);

        if (! needsWrites (data, writes))
            continue;

        if (const auto xml = decodeStateBlock (data))
        {
            applyWrites (*xml, writes);
            storeRewrite (file, *xml);
        }
    }
}

// XML 1.0 holds no other characters, not even as references.
bool isXmlCharacter (juce::juce_wchar c)
{
    return c == 0x9 || c == 0xa || c == 0xd || (c >= 0x20 && c <= 0xd7ff) || (c >= 0xe000 && c <= 0xfffd) || (c >= 0x10000 && c <= 0x10ffff);
}
} // namespace

juce::File getPresetsFolder()
{
    const auto folder = presetsFolderLocation();

    if (folder != juce::File())
        folder.createDirectory();

    return folder;
}

juce::StringArray findPresetFiles (const juce::File& folder, juce::StringArray list)
{
    // Only files that hold data are presets: a folder, pipe, socket or device
    // named like one is passed by.
    for (const auto& file : Platform::findRegularFiles (folder))
    {
        if (isPresetFileName (file.getFileName()))
            list.add (file.getFullPathName());
        else if (isLeftOverFile (file))
            file.deleteFile();
    }

    return list;
}

juce::StringArray installDefaultPreset (juce::AudioProcessor& processor, juce::StringArray list)
{
    const auto folder = presetsFolderLocation();

    if (folder == juce::File() || std::any_of (list.begin(), list.end(), isDefaultPreset))
        return list;

    // Only the folders are made beforehand: an empty placeholder file would be
    // taken for a broken Default by every later instance if this one stopped
    // before writing it.
    folder.createDirectory();

    juce::MemoryBlock state;
    processor.getStateInformation (state);

    const auto file = folder.getChildFile (defaultPresetFileName);
    Platform::replaceFileContent (file, state);
    list.add (file.getFullPathName());
    return list;
}

juce::StringArray moveDefaultPresetFirst (juce::StringArray list)
{
    const auto defaultPreset = std::find_if (list.begin(), list.end(), isDefaultPreset);

    if (defaultPreset != list.end())
        std::iter_swap (list.begin(), defaultPreset);

    return list;
}

// Each key is made once, in capitals, and compared code point by code point,
// as comparing ignoring case does. Keys that are equal ignoring case keep the
// order of the listing.
juce::StringArray sortPresetPaths (juce::StringArray list)
{
    if (list.size() <= 2)
        return list;

    struct Entry
    {
        juce::String key, path;
    };

    std::vector<Entry> entries;
    entries.reserve (static_cast<size_t> (list.size() - 1));

    for (int i = 1; i < list.size(); ++i)
        entries.push_back ({ getSortKey (list[i]).toUpperCase(), list[i] });

    std::stable_sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b)
                      { return a.key.compare (b.key) < 0; });

    for (size_t i = 0; i < entries.size(); ++i)
        list.set (static_cast<int> (i) + 1, entries[i].path);

    return list;
}

juce::StringArray writePresetNamesAndIndices (juce::StringArray list)
{
    rewritePresetFiles (list, [&list] (int position) { return SettingWrites { nameWrite (list[position]), indexWrite (position) }; });
    return list;
}

juce::String getPresetBaseName (const juce::String& path)
{
    juce::String name;

    for (auto c : Platform::getFileName (path).dropLastCharacters (presetExtensionLength))
        name += isXmlCharacter (c) ? c : juce::juce_wchar { 0xfffd };

    return name;
}

bool isDefaultPreset (const juce::String& path)
{
    return Platform::getFileName (path).equalsIgnoreCase (defaultPresetFileName);
}

juce::MemoryBlock readPresetFile (const juce::File& file)
{
    juce::MemoryBlock data;
    Platform::readRegularFile (file, maxStateBlockBytes, data);
    return data;
}
