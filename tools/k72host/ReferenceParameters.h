#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

// K72 Dravon's own parameter table, read from a processor built from the same
// shared code as the modules. VST3 hands a host only numeric parameter ids and
// normalised values; this table gives the hosted parameters back their text
// ids and ranges, so values can be shown and set in the parameters' own units.
class ReferenceParameters
{
public:
    ReferenceParameters();

    // The parameter behind a hosted VST3 parameter id; null if it is not ours.
    const juce::RangedAudioParameter* findByVst3Id (const juce::String& vst3Id) const;

    // JUCE's VST3 wrapper numbers each parameter by the hash of its text id,
    // without the sign bit.
    static juce::String vst3IdFor (const juce::String& parameterId);

private:
    std::unique_ptr<juce::AudioProcessor> processor;
    std::map<juce::String, const juce::RangedAudioParameter*> byVst3Id;

    JUCE_DECLARE_NON_COPYABLE (ReferenceParameters)
};
