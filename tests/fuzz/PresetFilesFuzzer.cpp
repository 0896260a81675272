#include "FuzzSupport.h"
#include "processor/PresetFiles.h"
#include "processor/StateBlockGate.h"

// Any bytes as the Default preset and as one more preset file, beside a good
// one: a processor's start-up, then the preset bar's list passes. A file that
// the gate refuses must be left exactly as it was.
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
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto folder = getPresetsFolder();
    folder.deleteRecursively();
    folder.createDirectory();

    const juce::MemoryBlock fuzzed { data, size };
    const auto refused = ! passesStateBlockGate (data, size);
    const juce::File files[] = { folder.getChildFile ("Default" + presetExtension), folder.getChildFile ("Fuzzed" + presetExtension) };

    for (const auto& file : files)
        file.replaceWithData (data, size);

    folder.getChildFile ("Good" + presetExtension).replaceWithData (goodPreset().getData(), goodPreset().getSize());

    {
        PluginProcessor processor;
        auto list = findPresetFiles (processor.presetsFolder, {});
        list = moveDefaultPresetFirst (list);
        list = sortPresetPaths (list);
        list = writePresetIndices (list);
        list = writePresetNames (list);
        // An empty file is no file: writing 0 bytes removes it.
        FuzzSupport::require (list.size() == (size > 0 ? 3 : 2), "every file is still listed");
    }

    if (refused && size > 0)
        for (const auto& file : files)
            FuzzSupport::require (contentOf (file) == fuzzed, "a refused file is left as it was");

    return 0;
}
