/*
 * Reads a processor's parameters, channel counts and wrapper type once and lays them out as plain
 * structs of numbers and char pointers. The constructor does all the work: it stores the texts,
 * fills the parameter array from them, and last links the component to that array. Nothing refers
 * back to the processor afterwards, so the caller may destroy it at once.
 */
#include "builds/aax/AaxEffectDescription.h"

namespace
{
// Gives the parameter's own ID when its class carries one, otherwise its index as decimal text, so
// a parameter without an ID at index 3 becomes "3".
juce::String getParameterId (const juce::AudioProcessorParameter& parameter)
{
    if (const auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (&parameter))
        return withId->getParameterID();

    return juce::String (parameter.getParameterIndex());
}
} // namespace

AaxEffectDescription::AaxEffectDescription (const juce::AudioProcessor& processor) :
    wrapperType (juce::AudioProcessor::getWrapperTypeDescription (processor.wrapperType))
{
    const auto& processorParameters = processor.getParameters();
    constexpr auto unlimitedLength = std::numeric_limits<int>::max();

    // Reserved up front: the descriptions point into these texts.
    parameterTexts.reserve (static_cast<size_t> (processorParameters.size()));

    for (const auto* parameter : processorParameters)
    {
        const auto& texts = parameterTexts.emplace_back (ParameterTexts { getParameterId (*parameter),
                                                                          parameter->getName (unlimitedLength),
                                                                          parameter->getText (parameter->getDefaultValue(), unlimitedLength) });
        parameters.push_back ({ texts.id.toRawUTF8(),
                                texts.name.toRawUTF8(),
                                parameter->getDefaultValue(),
                                parameter->getNumSteps(),
                                static_cast<std::int32_t> (parameter->getCategory()),
                                texts.defaultText.toRawUTF8() });
    }

    plugin.name = JucePlugin_Name;
    plugin.manufacturer = JucePlugin_Manufacturer;
    plugin.version = JucePlugin_VersionString;
    plugin.versionCode = JucePlugin_VersionCode;
    plugin.manufacturerCode = JucePlugin_AAXManufacturerCode;
    plugin.productCode = JucePlugin_AAXProductId;
    plugin.categories = JucePlugin_AAXCategory;
    plugin.numComponents = 1;

    component.effectId = getEffectId();
    component.wrapperType = wrapperType.toRawUTF8();
    // Totals over all buses, so a side-chain bus counts towards the inputs.
    component.numInputChannels = processor.getTotalNumInputChannels();
    component.numOutputChannels = processor.getTotalNumOutputChannels();
    component.numParameters = static_cast<std::int32_t> (parameters.size());
    // Taken after the loop, because push_back may move the array while it grows.
    component.parameters = parameters.data();
}

const char* AaxEffectDescription::getEffectId()
{
    // The macro expands the identifier before quoting it, which gives a string literal that
    // outlives every object of this class.
    return JUCE_STRINGIFY (JucePlugin_AAXIdentifier);
}
