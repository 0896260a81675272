#include "tools/k72host/ReferenceParameters.h"

#include "processor/Platform.h"

namespace
{
// Built from the host's own copy of the shared code, this processor would run
// the preset start-up over the user's preset folder before the loaded module
// does, and what a run shows of the module's presets would be the host's
// work. It meets an empty throw-away folder instead, named apart from every
// other run's, since hosts may start together.
std::unique_ptr<juce::AudioProcessor> createReferenceProcessor()
{
    const auto documents = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("k72host-reference-" + juce::Uuid().toString());
    Platform::setCommonDocumentsFolderOverride (documents);
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    Platform::setCommonDocumentsFolderOverride ({});
    documents.deleteRecursively();
    return processor;
}
} // namespace

ReferenceParameters::ReferenceParameters() :
    processor (createReferenceProcessor())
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
