#include "processor/PluginProcessor.h"
#include "processor/StateBlockGate.h"

#include <cmath>
#include <limits>

namespace
{
// Parameter and setting children alike carry these two properties.
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };
const juce::String missingSettingText { "Invalid Tree!!" };
const juce::Identifier parameterChildType { "PARAM" };

// A value such as "nan" would pass through JUCE's clamping unchanged and reach
// the parameter, its mirror and the signal chain, so it refuses the block.
// Infinities and finite values beyond float's range (narrowing those to float
// is undefined) take the end of the range they exceed, as JUCE clamps others.
bool limitParameterValues (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& parameters)
{
    constexpr auto largest = static_cast<double> (std::numeric_limits<float>::max());

    for (auto child : tree)
    {
        const auto* parameter = parameters.getParameter (child[idProperty].toString());

        if (parameter == nullptr)
            continue;

        const auto value = static_cast<double> (child.getProperty (valueProperty, 0.0));

        if (std::isnan (value))
            return false;

        if (std::abs (value) > largest)
        {
            const auto& range = parameter->getNormalisableRange();
            child.setProperty (valueProperty, value > 0.0 ? range.end : range.start, nullptr);
        }
    }

    return true;
}

// JUCE writes a parameter's value into the tree only once it has changed, so
// after a block that left parameters out, their children carry no value.
void addMissingParameterValues (juce::ValueTree& state, const juce::AudioProcessorValueTreeState& parameters)
{
    for (auto child : state)
        if (child.hasType (parameterChildType) && ! child.hasProperty (valueProperty))
            if (const auto* value = parameters.getRawParameterValue (child[idProperty].toString()))
                child.setProperty (valueProperty, value->load(), nullptr);
}

bool isSettingChild (const juce::ValueTree& child, const juce::String& key, const juce::String& childType)
{
    return child.getType().toString().equalsIgnoreCase (childType)
           && child[idProperty].toString().equalsIgnoreCase (key);
}
} // namespace

void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = valueTreeState.copyState();
    addMissingParameterValues (state, valueTreeState);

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

    auto tree = juce::ValueTree::fromXml (*xml);

    if (limitParameterValues (tree, valueTreeState))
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
