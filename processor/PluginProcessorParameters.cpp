/*
 * Builds the processor's float parameters, with their ranges, text conversions and defaults, as
 * one layout. createParameterLayout prepares the shared converters, then calls addFloatParameter
 * for each parameter, which records the id and adds the finished parameter to the layout. Defaults
 * are read from the atomics in mirrors during this, so those must hold their starting values, and
 * parameterIds must be constructed, before createParameterLayout runs.
 */
#include "processor/ParameterText.h"
#include "processor/PluginProcessor.h"

juce::AudioProcessorValueTreeState::ParameterLayout PluginProcessor::createParameterLayout()
{
    using namespace ParameterText;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    const auto number = leadingNumber();
    const auto onOffWords = twoStateWords ("ON", "OFF");
    const auto onOff = twoState (onOffWords);
    const auto onOffOrNumber = wordsOr (onOffWords, number);
    const auto osTypeWords = oversamplingTypeWords();
    const auto satPositionWords = twoStateWords ("INPUT", "OUTPUT");
    const auto routeWords = twoStateWords ("Post", "Pre");
    auto& m = mirrors;

    // With the range 0 to 1 and an interval of 1, a switch snaps to either end: 0.4 becomes 0 and
    // 0.6 becomes 1.
    addFloatParameter (layout, infoDumpId, "InfoDump", m.infoDump, 0.0f, 1.0f, 1.0f, 1.0f, blank(), number);
    addFloatParameter (layout, bypassId, "Bypass", m.bypass, 0.0f, 1.0f, 1.0f, 1.0f, onOff, onOffOrNumber);
    addFloatParameter (layout, phaseId, "Polarity Flip", m.polarityFlip, 0.0f, 1.0f, 1.0f, 1.0f, onOff, onOffOrNumber);
    addFloatParameter (layout, osTypeId, "OS Type", m.osType, 0.0f, 2.0f, 1.0f, 1.0f, namedSteps (osTypeWords), wordsOr (osTypeWords, number));
    addFloatParameter (layout, osId, "OS SW", m.osSwitch, 0.0f, 1.0f, 1.0f, 1.0f, onOff, onOffOrNumber);
    addFloatParameter (layout, deltaId, "Delta", m.delta, 0.0f, 1.0f, 1.0f, 1.0f, onOff, onOffOrNumber);
    addFloatParameter (layout, o2SwitchId, "O2 SW", m.o2Switch, 0.0f, 1.0f, 1.0f, 1.0f, onOff, onOffOrNumber);
    addFloatParameter (layout, oomphSwitchId, "Oomph SW", m.oomphSwitch, 0.0f, 1.0f, 1.0f, 1.0f, onOff, onOffOrNumber);
    addFloatParameter (layout, poomphSwitchId, "Poomph SW", m.poomphSwitch, 0.0f, 1.0f, 1.0f, 1.0f, onOff, onOffOrNumber);
    addFloatParameter (layout, satPositionId, "Sat. @ ", m.satPosition, 0.0f, 1.0f, 1.0f, 1.0f, twoState (satPositionWords), wordsOr (satPositionWords, number));
    addFloatParameter (layout, routeSwitchId, "Route SW", m.routeSwitch, 0.0f, 1.0f, 1.0f, 1.0f, twoState (routeWords), wordsOr (routeWords, number));
    addFloatParameter (layout, sweetSwitchId, "Sweet SW", m.sweetSwitch, 0.0f, 1.0f, 1.0f, 1.0f, onOff, onOffOrNumber);
    addFloatParameter (layout, modId, "MOD", m.mod, 0.0f, 1.0f, 1.0f, 1.0f, onOff, onOffOrNumber);
    // Kept as a fraction and shown times 100, so the top of 1.5 reads as 150 %. The skew below 1
    // gives low values more travel: a normalised 0.5 gives 1.5 * 0.5^(1/0.635), about 0.50, or 50
    // %.
    addFloatParameter (layout, saturationId, "Sat", m.sat, 0.0f, 1.5f, 0.00001f, 0.635f, oneDecimal (" %", 100.0f), percentToFraction());
    addFloatParameter (layout, oomphId, "Oomph", m.oomph, 10.0f, 45.0f, 0.1f, 1.0f, oneDecimal ("Hz"), number);
    addFloatParameter (layout, poomphId, "Poomph", m.poomph, 45.0f, 82.0f, 0.1f, 1.0f, oneDecimal ("Hz"), number);
    addFloatParameter (layout, gainInId, "IN Drive", m.inDrive, inDriveMinimum, inDriveMaximum, 0.01f, 0.425f, oneDecimal (" dB"), number);
    addFloatParameter (layout, mixId, "Mix", m.mix, 0.0f, 1.0f, 0.01f, 1.0f, oneDecimal (" %D", 100.0f), percentToFraction());
    // The skew above 1 gives the upper end more travel and puts unity gain near the middle: a
    // normalised 0.5 gives -24 + 30 * 0.5^(1/3.1), about 0 dB.
    addFloatParameter (layout, mainOutId, "Main Out", m.mainOut, -24.0f, 6.0f, 0.01f, 3.1f, oneDecimal (" dB"), number);
    // Held in percent already, unlike Sat and Mix, so typed text goes through the plain number
    // parser and not through percentToFraction.
    addFloatParameter (layout, o2Id, "O2", m.o2, 0.0f, 100.0f, 0.1f, 1.0f, oneDecimal ("%"), number);
    addFloatParameter (layout, clipperId, "Clip", m.clip, -18.0f, 0.0f, 0.1f, 1.0f, oneDecimal ("dB"), ceilingDecibels());
    addFloatParameter (layout, sweetId, "Sweet", m.sweet, 0.0f, 100.0f, 0.1f, 1.0f, oneDecimal ("%"), number);
    addFloatParameter (layout, sweetFineId, "Sweet FT", m.sweetFine, -5.0f, 5.0f, 0.1f, 1.0f, oneDecimal ("dB"), number);
    addFloatParameter (layout, clipperSwitchId, "Clip SW", m.clipSwitch, 0.0f, 1.0f, 0.1f, 1.0f, onOff, onOffOrNumber);
    addFloatParameter (layout, clipperOutGainId, "Clip Out", m.clipOut, -18.0f, 9.0f, 0.1f, 1.0f, oneDecimal (" dB"), number);
    addFloatParameter (layout, dualMonoId, "Dual Mono", m.dualMono, 0.0f, 1.0f, 0.1f, 1.0f, onOff, onOffOrNumber);
    addFloatParameter (layout, oomphSmoothingId, "Oomph Attn", m.oomphAttn, 0.0f, 100.0f, 1.0f, 1.0f, general (" %"), number);
    addFloatParameter (layout, poomphSmoothingId, "Poomph Attn", m.poomphAttn, 0.0f, 100.0f, 1.0f, 1.0f, general (" %"), number);
    addFloatParameter (layout, clipKneeId, "Clip Knee", m.clipKnee, 0.0f, 8.5f, 0.1f, 1.0f, general (" dB"), number);

    // Only the AAX build publishes the clipper's gain reduction to the host.
    if (juce::String (getWrapperTypeDescription (wrapperType)).equalsIgnoreCase ("AAX"))
        addFloatParameter (layout, gainReductionId, "GR", m.gainReduction, 0.0f, 1.0f, 0.001f, 1.0f, general (""), number);

    return layout;
}

// The range and skew are in the parameter's own units, not normalised. defaultSource is read once,
// so later changes to that atomic leave the default alone.
void PluginProcessor::addFloatParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                                         const juce::String& id,
                                         const juce::String& name,
                                         const std::atomic<float>& defaultSource,
                                         float minimum,
                                         float maximum,
                                         float interval,
                                         float skew,
                                         std::function<juce::String (float, int)> valueToText,
                                         std::function<float (const juce::String&)> textToValue)
{
    // Runs for every parameter added, so the gain reduction id is listed only where that parameter
    // exists.
    parameterIds.add (id);

    // Marks the gain reduction value as a meter, which lets a host show it as a reading and not as
    // a control.
    const auto category = id == gainReductionId
                              ? juce::AudioProcessorParameter::compressorLimiterGainReductionMeter
                              : juce::AudioProcessorParameter::genericParameter;

    const auto attributes = juce::AudioParameterFloatAttributes()
                                .withCategory (category)
                                .withStringFromValueFunction (std::move (valueToText))
                                .withValueFromStringFunction (std::move (textToValue));

    // The last argument turns symmetric skew off, so the curve runs from minimum to maximum and
    // not outwards from the centre.
    const juce::NormalisableRange<float> range (minimum, maximum, interval, skew, false);

    // The name is translated but the id is not, so saved state finds its parameter in any
    // language. The 1 is JUCE's version hint, which Audio Units use to keep parameter order stable
    // when parameters are added later.
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 },
                                                             juce::translate (name),
                                                             range,
                                                             defaultSource.load(),
                                                             attributes));
}
