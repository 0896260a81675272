#pragma once

#include "builds/aax/AaxStandInInterface.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// What the stand-in module tells its host about the plug-in and its one effect
// component, read once from a processor created with the AAX wrapper type.
// The texts live here, so the descriptions stay valid as long as this object.
class AaxEffectDescription
{
public:
    explicit AaxEffectDescription (const juce::AudioProcessor& processor);

    const K72AaxPluginDescription& getPlugin() const { return plugin; }
    const K72AaxComponentDescription& getComponent() const { return component; }

    static const char* getEffectId();

private:
    struct ParameterTexts
    {
        juce::String id, name, defaultText;
    };

    juce::String wrapperType;
    std::vector<ParameterTexts> parameterTexts;
    std::vector<K72AaxParameterDescription> parameters;
    K72AaxPluginDescription plugin {};
    K72AaxComponentDescription component {};

    JUCE_DECLARE_NON_COPYABLE (AaxEffectDescription)
};
