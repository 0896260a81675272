#include "processor/PluginProcessor.h"

void PluginProcessor::runPresetStartup()
{
    // Names do not depend on the order and positions are those of the ordered
    // list, so one reading of each file stores both.
    presetFiles = findPresetFiles (presetsFolder, presetFiles);
    presetFiles = installDefaultPreset (*this, presetFiles);
    presetFiles = moveDefaultPresetFirst (presetFiles);
    presetFiles = sortPresetPaths (presetFiles);
    presetFiles = writePresetNamesAndIndices (presetFiles);

    // The fresh tree holds no settings yet, so this reads position 0.
    const auto position = static_cast<int> (getExtraProperty (presetIndexKey, extraChildType));
    const auto data = readPresetFile (juce::File (presetFiles[position]));

    if (data.isEmpty())
        return;

    // Installed as a host's state is, so a damaged or hostile Default meets
    // the same gate and checks.
    setStateInformation (data.getData(), static_cast<int> (data.getSize()));

    // The slots receive the state even when the file held no usable block.
    getStateInformation (stateSlotA);
    getStateInformation (stateSlotB);
    currentStateSlot = 0;
}
