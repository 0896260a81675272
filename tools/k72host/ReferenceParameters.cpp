#include "tools/k72host/ReferenceParameters.h"

ReferenceParameters::ReferenceParameters() :
    processor (createPluginFilter())
{
    for (const auto* parameter : processor->getParameters())
        if (const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter))
            byVst3Id[vst3IdFor (ranged->getParameterID())] = ranged;
}

const juce::RangedAudioParameter* ReferenceParameters::findByVst3Id (const juce::String& vst3Id) const
{
    const auto found = byVst3Id.find (vst3Id);
    return found != byVst3Id.end() ? found->second : nullptr;
}

juce::String ReferenceParameters::vst3IdFor (const juce::String& parameterId)
{
    constexpr juce::uint32 withoutSignBit = 0x7fffffff;
    return juce::String (static_cast<juce::uint32> (parameterId.hashCode()) & withoutSignBit);
}
