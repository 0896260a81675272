#include "processor/PluginProcessor.h"
#include "processor/StateBlockGate.h"

#include <cmath>

namespace
{
// Parameter and setting children alike carry these two properties.
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };
const juce::String missingSettingText { "Invalid Tree!!" };

// A value such as "nan" would pass through JUCE's clamping unchanged and reach
// the parameter, its mirror and the signal chain.
bool holdsOnlyNumericParameterValues (const juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& parameters)
{
    for (const auto& child : tree)
    {
        const auto namesParameter = parameters.getParameter (child[idProperty].toString()) != nullptr;

        if (namesParameter && ! std::isfinite (static_cast<float> (child.getProperty (valueProperty, 0.0f))))
            return false;
    }

    return true;
}

bool isSettingChild (const juce::ValueTree& child, const juce::String& key, const juce::String& childType)
{
    return child.getType().toString().equalsIgnoreCase (childType)
           && child[idProperty].toString().equalsIgnoreCase (key);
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
    if (sizeInBytes <= 0)
        return;

    const auto xml = decodeStateBlock (data, static_cast<size_t> (sizeInBytes));

    if (xml == nullptr || ! xml->hasTagName (valueTreeState.state.getType().toString()))
        return;

    const auto tree = juce::ValueTree::fromXml (*xml);

    if (holdsOnlyNumericParameterValues (tree, valueTreeState))
        valueTreeState.replaceState (tree);
}

void PluginProcessor::setExtraProperty (juce::var value, juce::String key, juce::String childType)
{
    auto& tree = valueTreeState.state;
    auto matched = false;

    for (auto child : tree)
    {
        if (isSettingChild (child, key, childType))
        {
            child.setProperty (valueProperty, value, &undoManager);
            matched = true;
        }
    }

    if (matched)
        return;

    juce::ValueTree setting { juce::Identifier (childType) };
    setting.setProperty (idProperty, key, &undoManager);
    setting.setProperty (valueProperty, value, &undoManager);
    tree.appendChild (setting, &undoManager);
}

juce::var PluginProcessor::getExtraProperty (juce::String key, juce::String childType)
{
    const auto& tree = valueTreeState.state;

    if (! tree.getChildWithName (childType).isValid())
        return missingSettingText;

    for (const auto& child : tree)
        if (isSettingChild (child, key, childType))
            return child[valueProperty];

    return missingSettingText;
}
