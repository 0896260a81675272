#include "processor/PresetFiles.h"

#include "processor/Identifiers.h"
#include "processor/Platform.h"
#include "processor/StateBlockGate.h"

#include <algorithm>
#include <atomic>

namespace
{
const juce::String defaultPresetFileName { "Default" + presetExtension };
const juce::Identifier settingIdAttribute { "id" };
const juce::Identifier settingValueAttribute { "value" };

juce::File presetsFolderLocation() { return Platform::getProductFolder ("Presets"); }

// JUCE's replaceWithData writes through "." + the file's name + "_temp" + a
// number, which passes the 255-byte limit of a file name for a long preset
// name, and then fails. This writes through a short hidden name instead,
// unique within the process by its counter and across processes by the clock.
// Windows' ReplaceFile, when another instance holds the preset, can fail after
// it has taken the old file away (ERROR_UNABLE_TO_MOVE_REPLACEMENT); JUCE
// retries, but after its last try the temporary file would go with the only
// copy, so where the preset is then missing the temporary file becomes it.
bool replaceWithData (const juce::File& file, const juce::MemoryBlock& data)
{
    static std::atomic<juce::uint32> writeCount { 0 };
    const auto name = "." + juce::String::toHexString (juce::Time::getHighResolutionTicks()) + "-" + juce::String::toHexString (static_cast<int> (++writeCount));
    juce::TemporaryFile temporary (file, file.getParentDirectory().getNonexistentChildFile (name, ".tmp", false));

    if (! temporary.getFile().appendData (data.getData(), data.getSize()))
        return false;

    return temporary.overwriteTargetFileWithTemporary() || (! file.exists() && temporary.getFile().moveFileTo (file));
}

// Names beginning with "." are the temporary files through which every
// preset is replaced; no preset is ever listed under such a name.
bool isTemporaryFile (const juce::File& file) { return file.getFileName().startsWithChar ('.'); }

// Another instance may be writing a temporary file right now; deleting it
// would make JUCE fall back to copying the missing file over the preset,
// leaving the preset empty. Only files that have sat for a while are the
// left-overs of a write that never finished.
const juce::RelativeTime leftOverAge = juce::RelativeTime::minutes (1.0);

bool isLeftOverFile (const juce::File& file)
{
    return isTemporaryFile (file) && juce::Time::getCurrentTime() - file.getLastModificationTime() > leftOverAge;
}

// Matched ignoring case on every system, as on Windows, so a preset named in
// small letters is found wherever the folder lives.
juce::Array<juce::File> listPresetFiles (const juce::File& folder)
{
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*");
    files.removeIf ([] (const juce::File& file)
                    { return ! file.getFileName().endsWithIgnoreCase (presetExtension); });
    return files;
}

// The file name up to its last point; the whole name when the only point is
// its first character or there is none.
juce::String getSortKey (const juce::String& path)
{
    const auto fileName = Platform::getFileName (path);
    const auto lastPoint = fileName.lastIndexOfChar ('.');
    return lastPoint > 0 ? fileName.substring (0, lastPoint) : fileName;
}

// Calls assign on every setting element of the root with the given key and
// tells whether there was one.
template <typename Assign>
bool forEachSetting (juce::XmlElement& root, const juce::String& key, Assign&& assign)
{
    auto found = false;

    for (auto* child : root.getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase (extraChildType)
            && child->getStringAttribute (settingIdAttribute).equalsIgnoreCase (key))
        {
            assign (*child);
            found = true;
        }
    }

    return found;
}

void storePresetName (juce::XmlElement& root, const juce::String& name)
{
    const auto stored = forEachSetting (root, presetNameKey, [&name] (juce::XmlElement& setting)
                                        { setting.setAttribute (settingValueAttribute, name); });

    if (stored)
        return;

    auto* setting = root.createNewChildElement (extraChildType);
    setting->setAttribute (settingIdAttribute, presetNameKey);
    setting->setAttribute (settingValueAttribute, name);
}

// Only where the file already holds an index; written as a number, so a whole
// position reads 3.0.
void storePresetIndex (juce::XmlElement& root, int position)
{
    forEachSetting (root, presetIndexKey, [position] (juce::XmlElement& setting)
                    { setting.setAttribute (settingValueAttribute, static_cast<double> (position)); });
}

// Re-encodes every listed file that decodes, after editState has changed the
// ones whose root is a state tree. Each file is replaced through a temporary
// file, so a reader never sees half of it.
template <typename EditState>
void rewritePresetFiles (const juce::StringArray& list, EditState&& editState)
{
    for (int position = 0; position < list.size(); ++position)
    {
        const juce::File file { list[position] };
        const auto xml = decodeStateBlock (readPresetFile (file));

        if (xml == nullptr)
            continue;

        if (xml->getTagName().equalsIgnoreCase (stateTreeType))
            editState (*xml, position);

        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        replaceWithData (file, block);
    }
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
    for (const auto& file : listPresetFiles (folder))
        if (isLeftOverFile (file))
            file.deleteFile();

    for (const auto& file : listPresetFiles (folder))
        if (! isTemporaryFile (file))
            list.add (file.getFullPathName());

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
    replaceWithData (file, state);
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

// A bubble sort over positions 1 and up. Keys that are equal ignoring case
// change places on every pass.
juce::StringArray sortPresetPaths (juce::StringArray list)
{
    const auto size = list.size();

    for (int pass = 0; pass < size - 2; ++pass)
        for (int j = 2; j < size; ++j)
            if (getSortKey (list[j - 1]).compareIgnoreCase (getSortKey (list[j])) >= 0)
                list.getReference (j - 1).swapWith (list.getReference (j));

    return list;
}

juce::StringArray writePresetNames (juce::StringArray list)
{
    rewritePresetFiles (list, [&list] (juce::XmlElement& root, int position)
                        { storePresetName (root, getPresetBaseName (list[position])); });
    return list;
}

juce::StringArray writePresetIndices (juce::StringArray list)
{
    rewritePresetFiles (list, storePresetIndex);
    return list;
}

juce::String getPresetBaseName (const juce::String& path)
{
    return Platform::getFileName (path).dropLastCharacters (presetExtensionLength);
}

bool isDefaultPreset (const juce::String& path)
{
    return Platform::getFileName (path).equalsIgnoreCase (defaultPresetFileName);
}

juce::MemoryBlock readPresetFile (const juce::File& file)
{
    juce::MemoryBlock data;

    if (file.getSize() > static_cast<juce::int64> (maxStateBlockBytes) || ! file.loadFileAsData (data))
        data.reset();

    return data;
}
