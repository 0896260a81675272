#include "processor/PluginProcessor.h"

namespace
{
const juce::Identifier settingIdProperty { "id" };
const juce::Identifier settingValueProperty { "value" };
const juce::String missingSettingText { "Invalid Tree!!" };

bool isSettingChild (const juce::ValueTree& child, const juce::String& key, const juce::String& childType)
{
    return child.getType().toString().equalsIgnoreCase (childType)
           && child[settingIdProperty].toString().equalsIgnoreCase (key);
}
} // namespace

void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = valueTreeState.copyState();

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (valueTreeState.state.getType().toString()))
        return;

    valueTreeState.replaceState (juce::ValueTree::fromXml (*xml));
}

void PluginProcessor::setExtraProperty (juce::var value, juce::String key, juce::String childType)
{
    auto& tree = valueTreeState.state;
    auto matched = false;

    for (auto child : tree)
    {
        if (isSettingChild (child, key, childType))
        {
            child.setProperty (settingValueProperty, value, &undoManager);
            matched = true;
        }
    }

    if (matched)
        return;

    juce::ValueTree setting { juce::Identifier (childType) };
    setting.setProperty (settingIdProperty, key, &undoManager);
    setting.setProperty (settingValueProperty, value, &undoManager);
    tree.appendChild (setting, &undoManager);
}

juce::var PluginProcessor::getExtraProperty (juce::String key, juce::String childType)
{
    const auto& tree = valueTreeState.state;

    if (! tree.getChildWithName (childType).isValid())
        return missingSettingText;

    for (const auto& child : tree)
        if (isSettingChild (child, key, childType))
            return child[settingValueProperty];

    return missingSettingText;
}
