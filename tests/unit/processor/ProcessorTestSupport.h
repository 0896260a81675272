#pragma once

#include "processor/PluginProcessor.h"

#include <memory>
#include <stdexcept>

namespace ProcessorTestSupport
{
// The wrapper type is read by the processor's constructor; it is reset at once
// so that later processors in the same run are built as plain ones again.
inline std::unique_ptr<PluginProcessor> makeProcessor (juce::AudioProcessor::WrapperType type = juce::AudioProcessor::wrapperType_Undefined)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto processor = std::make_unique<PluginProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

inline juce::RangedAudioParameter& parameter (PluginProcessor& processor, const juce::String& id)
{
    auto* found = processor.getValueTreeState().getParameter (id);

    if (found == nullptr)
        throw std::invalid_argument ("no parameter " + id.toStdString());

    return *found;
}

// Sets a parameter the way a host does, from an unnormalised value.
inline void setParameter (PluginProcessor& processor, const juce::String& id, float value)
{
    auto& p = parameter (processor, id);
    p.setValueNotifyingHost (p.convertTo0to1 (value));
}

inline float rawValue (PluginProcessor& processor, const juce::String& id)
{
    parameter (processor, id);
    return processor.getValueTreeState().getRawParameterValue (id)->load();
}

inline juce::MemoryBlock stateBlock (PluginProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

inline void loadState (PluginProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

// Parameters and settings together, as the next state block would hold them.
inline juce::String treeSnapshot (PluginProcessor& processor)
{
    return processor.getValueTreeState().copyState().toXmlString();
}
} // namespace ProcessorTestSupport
