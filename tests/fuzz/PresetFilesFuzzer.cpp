#include "FuzzSupport.h"
#include "processor/Platform.h"
#include "processor/PresetFiles.h"
#include "processor/StateBlockGate.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

// Any bytes as the Default preset and as one more preset file, beside a good
// one, and the first of them as the file name of another good one: a
// processor's start-up, then the preset bar's list passes. A file that the
// gate refuses must be left exactly as it was, and a good one must stay good
// whatever its name.
namespace
{
juce::MemoryBlock contentOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

juce::MemoryBlock goodPreset()
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement (stateTreeType), block);
    return block;
}

// Up to the first 0 byte or separator, as a name on disk can be, not
// necessarily UTF-8; written by raw bytes, since JUCE's text may not carry them.
std::string fileNameFrom (const uint8_t* data, size_t size)
{
    std::string name { reinterpret_cast<const char*> (data), std::min<size_t> (size, 64) };
    name = name.substr (0, name.find_first_of (std::string ("/\0", 2)));
    return name + "Named" + presetExtension.toStdString();
}

bool writeRaw (const std::string& path, const juce::MemoryBlock& content)
{
    auto* const file = std::fopen (path.c_str(), "wb");

    if (file == nullptr)
        return false;

    const auto written = std::fwrite (content.getData(), 1, content.getSize(), file) == content.getSize();
    return std::fclose (file) == 0 && written;
}

juce::MemoryBlock readRaw (const std::string& path)
{
    juce::MemoryBlock data;

    if (auto* const file = std::fopen (path.c_str(), "rb"))
    {
        char buffer[4096];

        for (size_t got; (got = std::fread (buffer, 1, sizeof (buffer), file)) > 0;)
            data.append (buffer, got);

        std::fclose (file);
    }

    return data;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Emptied by the standard library: the last input may have left a name
    // that is not UTF-8, which JUCE's listing cannot read.
    const auto folder = getPresetsFolder();
    std::error_code ignored;
    std::filesystem::remove_all (folder.getFullPathName().toStdString(), ignored);
    folder.createDirectory();

    const juce::MemoryBlock fuzzed { data, size };
    const auto refused = ! passesStateBlockGate (data, size);
    const juce::File files[] = { folder.getChildFile ("Default" + presetExtension), folder.getChildFile ("Fuzzed" + presetExtension) };

    for (const auto& file : files)
        file.replaceWithData (data, size);

    folder.getChildFile ("Good" + presetExtension).replaceWithData (goodPreset().getData(), goodPreset().getSize());
    const auto namedFile = fileNameFrom (data, size);
    const auto namedPath = folder.getFullPathName().toStdString() + "/" + namedFile;
    FuzzSupport::require (writeRaw (namedPath, goodPreset()), "the named preset is written");
    // Hidden names and names that are not UTF-8 are passed by.
    const auto namedIsListed = namedFile[0] != '.' && Platform::isWellFormedUtf8 (namedFile);

    {
        PluginProcessor processor;
        auto list = findPresetFiles (processor.presetsFolder, {});
        list = moveDefaultPresetFirst (list);
        list = sortPresetPaths (list);
        list = writePresetNamesAndIndices (list);
        // An empty file is no file: writing 0 bytes removes it.
        FuzzSupport::require (list.size() == (size > 0 ? 3 : 2) + (namedIsListed ? 1 : 0), "every file is still listed");
    }

    const auto kept = readRaw (namedPath);
    FuzzSupport::require (passesStateBlockGate (kept.getData(), kept.getSize()), "a good preset stays good under any name");

    if (refused && size > 0)
        for (const auto& file : files)
            FuzzSupport::require (contentOf (file) == fuzzed, "a refused file is left as it was");

    return 0;
}
