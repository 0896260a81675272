/*
 * Loads a VST3 module through JUCE's hosting and does the offline host's work on it: setting
 * parameters, moving state to and from files, preparing, and printing what the module reports.
 * Parameters pass through describe, which pairs the module's own object with its twin in the
 * host's reference processor; the twin supplies the readable id and the range, the module the
 * value and text. State is nested, a JUCE wrapper around the component's own block, and the
 * helpers at the top peel it layer by layer. The precision given to prepare must match the sample
 * type rendered later.
 */
#include "tools/k72host/HostedPlugin.h"

#include "tools/common/TextFormat.h"
#include "tools/common/ToolOptions.h"

#include "processor/Platform.h"
#include "processor/StateBlockGate.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <iostream>
#include <optional>

namespace
{
// Passed as getName's length limit, so that a long parameter name is printed whole.
constexpr int unlimitedLength = std::numeric_limits<int>::max();

// JUCE's VST3 hosting saves a module's state as XML holding the component's
// own state, base64-encoded, in this child.
const juce::String componentStateTag { "IComponent" };

// The component's own state block in the host's; nothing when the host's
// holds none.
std::optional<juce::MemoryBlock> findComponentState (const juce::MemoryBlock& hostState)
{
    // Null when the bytes lack the header that JUCE puts before XML stored as binary; the result
    // is then nullopt, as for a missing element.
    const auto hostXml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));
    const auto* component = hostXml != nullptr ? hostXml->getChildByName (componentStateTag) : nullptr;
    juce::MemoryBlock componentState;

    // fromBase64Encoding reads JUCE's own form, a byte count, a dot and then the characters, not
    // standard base64. The decoding has to happen here, since component points into hostXml, which
    // dies with this function.
    if (component == nullptr || ! componentState.fromBase64Encoding (component->getAllSubText()))
        return std::nullopt;

    return componentState;
}

// Opens both layers: the host's XML gives the component's bytes, and those must again be XML in
// JUCE's binary form. Null covers either failure, so a caller cannot tell a missing element from a
// block that is not XML.
std::unique_ptr<juce::XmlElement> decodeModuleStateBlock (const juce::MemoryBlock& hostState)
{
    const auto componentState = findComponentState (hostState);

    if (! componentState.has_value())
        return nullptr;

    return juce::AudioProcessor::getXmlFromBinary (componentState->getData(), static_cast<int> (componentState->getSize()));
}

// What keeps a state file from JUCE's VST3 hosting, which decodes it with
// JUCE's XML reader before the module sees anything, and from the module:
// empty when nothing does.
juce::String findStateFileFault (const juce::MemoryBlock& hostState, HostedPlugin::ComponentCheck componentCheck)
{
    // This gate has to come first, because findComponentState below already hands the bytes to
    // JUCE's XML reader. The texts returned are clauses that loadState appends after the file's
    // name and a colon.
    if (! passesWrappedStateGate (hostState.getData(), hostState.getSize()))
        return "it is not a state block that this host reads";

    // Only the wrapper has been judged by this point, so the file may still lack a component
    // element or hold a block that the module rejects.
    if (componentCheck == HostedPlugin::ComponentCheck::leftToTheModule)
        return {};

    const auto componentState = findComponentState (hostState);

    if (! componentState.has_value())
        return "it holds no " + componentStateTag + " element with a module's state";

    if (! passesStateBlockGate (componentState->getData(), componentState->getSize()))
        return "its " + componentStateTag + " element holds no state block that the module reads";

    return {};
}

void printBuses (const juce::AudioProcessor& processor, bool isInput)
{
    for (int index = 0; index < processor.getBusCount (isInput); ++index)
    {
        const auto* bus = processor.getBus (isInput, index);
        std::cout << "bus " << (isInput ? "input " : "output ") << index << ' ' << TextFormat::quoted (bus->getName())
                  << " channels " << bus->getNumberOfChannels()
                  << " layout " << TextFormat::quoted (bus->getCurrentLayout().getDescription())
                  << (bus->isEnabled() ? "" : " disabled") << '\n';
    }
}
} // namespace

// Only the first type found in the bundle is instantiated. fail throws, so a failed load leaves no
// object behind, and the other methods may take instance as non-null.
HostedPlugin::HostedPlugin (const juce::File& bundle, double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;

    // A path that does not exist leaves types empty and ends in the same message as a bundle
    // without a plug-in.
    if (bundle.exists())
        format.findAllTypesForFile (types, bundle.getFullPathName());

    if (types.isEmpty())
        juce::ConsoleApplication::fail ("no VST3 plug-in found in " + bundle.getFullPathName());

    juce::String error;
    instance = format.createInstanceFromDescription (*types.getFirst(), sampleRate, blockSize, error);

    if (instance == nullptr)
        juce::ConsoleApplication::fail ("cannot load " + bundle.getFullPathName() + ": " + error);
}

HostedPlugin::~HostedPlugin()
{
    // Skipped for instances that were loaded but not prepared, such as the extra ones opened just
    // for their editors.
    if (prepared)
        instance->releaseResources();
}

// Module and twin are joined by the number VST3 knows a parameter by, as text. ReferenceParameters
// derives it from the text id as a hash with the top bit cleared, so a hash of 0x80000005 becomes
// "5". Without a match the reference stays null and the number itself serves as the id. The twin
// belongs to this object's reference member, so a Parameter must not outlive the HostedPlugin.
HostedPlugin::Parameter HostedPlugin::describe (juce::AudioProcessorParameter& hosted) const
{
    const auto vst3Id = instance->getHostedParameter (hosted.getParameterIndex())->getParameterID();
    const auto* ours = reference.findByVst3Id (vst3Id);
    return { &hosted, ours, ours != nullptr ? ours->getParameterID() : vst3Id };
}

HostedPlugin::Parameter HostedPlugin::findParameter (const juce::String& id) const
{
    // Compares the id as printed, so a parameter with a twin answers to its text id and not to its
    // VST3 number.
    for (auto* hosted : instance->getParameters())
        if (const auto parameter = describe (*hosted); parameter.id == id)
            return parameter;

    juce::ConsoleApplication::fail ("the plug-in has no parameter " + id);
    // Not reached, as fail throws; it only gives this path a value.
    return {};
}

std::pair<juce::String, juce::String> HostedPlugin::splitAssignment (const juce::String& assignment)
{
    const auto split = ToolOptions::splitAssignment (assignment);

    if (! split.has_value())
        juce::ConsoleApplication::fail ("expected ID=VALUE, got " + assignment);

    return *split;
}

void HostedPlugin::setParameter (const juce::String& assignment)
{
    const auto [id, valueText] = splitAssignment (assignment);
    const auto parameter = findParameter (id);
    const auto value = ToolOptions::parseNumber (valueText);

    if (! value.has_value())
        juce::ConsoleApplication::fail (id + ": " + valueText + " is not a number (--set-text sets a parameter from text)");

    // Without a twin the real range is unknown, and VALUE is taken as VST3's normalised 0 to 1.
    const auto range = parameter.reference != nullptr ? parameter.reference->getNormalisableRange()
                                                      : juce::NormalisableRange<float> (0.0f, 1.0f);

    // Checked before the conversion, because convertTo0to1 snaps its argument to a legal value: 30
    // given to a range that ends at 24 would otherwise quietly become 24.
    if (*value < range.start || *value > range.end)
        juce::ConsoleApplication::fail (id + ": " + valueText + " is outside " + TextFormat::number (range.start)
                                        + " to " + TextFormat::number (range.end));

    // In an unskewed range of -24 to 24, a VALUE of 12 becomes (12 + 24) / 48 = 0.75; without a
    // twin the number goes through as it is.
    const auto normalised = parameter.reference != nullptr ? parameter.reference->convertTo0to1 (static_cast<float> (*value))
                                                           : static_cast<float> (*value);
    parameter.hosted->setValueNotifyingHost (normalised);
    printParameterLine ("set", parameter);
}

void HostedPlugin::setParameterFromText (const juce::String& assignment)
{
    const auto [id, text] = splitAssignment (assignment);
    const auto parameter = findParameter (id);
    // The module's own conversion already yields a normalised value, so no range check is made and
    // the twin plays no part until the line is printed.
    parameter.hosted->setValueNotifyingHost (parameter.hosted->getValueForText (text));
    printParameterLine ("set", parameter);
}

void HostedPlugin::loadState (const juce::File& file, ComponentCheck componentCheck)
{
    juce::MemoryBlock state;

    if (! Platform::readRegularFile (file, maxWrappedStateBlockBytes, state))
        juce::ConsoleApplication::fail ("cannot read state file " + file.getFullPathName() + " (it must be a regular file of at most "
                                        + juce::String (maxWrappedStateBlockBytes) + " bytes)");

    if (const auto fault = findStateFileFault (state, componentCheck); fault.isNotEmpty())
        juce::ConsoleApplication::fail ("refusing state file " + file.getFullPathName() + ": " + fault);

    instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    std::cout << "loaded-state " << TextFormat::quoted (file.getFullPathName()) << " bytes " << state.getSize() << '\n';
}

void HostedPlugin::saveState (const juce::File& file)
{
    juce::MemoryBlock state;
    instance->getStateInformation (state);

    // replaceWithData writes a temporary file and then swaps it in, so an older state file
    // survives a failed write.
    if (! file.replaceWithData (state.getData(), state.getSize()))
        juce::ConsoleApplication::fail ("cannot write state file " + file.getFullPathName());

    std::cout << "saved-state " << TextFormat::quoted (file.getFullPathName()) << " bytes " << state.getSize() << '\n';
}

void HostedPlugin::prepare (juce::AudioProcessor::ProcessingPrecision precision, double sampleRate, int blockSize)
{
    if (precision == juce::AudioProcessor::doublePrecision && ! instance->supportsDoublePrecisionProcessing())
        juce::ConsoleApplication::fail ("the plug-in does not process 64-bit audio");

    // The precision has to be settled before prepareToPlay, which sets the module up for it.
    instance->setProcessingPrecision (precision);
    instance->prepareToPlay (sampleRate, blockSize);
    prepared = true;
}

int HostedPlugin::getLatencySamples() const
{
    // getExtensions calls the visitor back before it returns, so query can live on the stack and
    // be read right afterwards.
    struct LatencyQuery : public juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override
        {
            auto* component = static_cast<Steinberg::Vst::IComponent*> (client.getIComponentPtr());
            Steinberg::Vst::IAudioProcessor* processor = nullptr;

            // A successful queryInterface hands over a counted reference, which the release below
            // gives back; without that the count would never fall to zero.
            if (component != nullptr && component->queryInterface (Steinberg::Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor)) == Steinberg::kResultOk && processor != nullptr)
            {
                latency = static_cast<int> (processor->getLatencySamples());
                processor->release();
            }
        }

        // Stays empty when the interface cannot be had, which selects JUCE's own figure; a plain
        // int could not tell that from a reported latency of 0.
        std::optional<int> latency;
    } query;

    instance->getExtensions (query);
    return query.latency.value_or (instance->getLatencySamples());
}

int HostedPlugin::getNumChannels() const
{
    // processBlock uses one buffer for both directions, so it needs the larger count: one input
    // and two outputs give 2.
    return std::max (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels());
}

void HostedPlugin::printDescription() const
{
    const auto description = instance->getPluginDescription();
    std::cout << "plugin " << TextFormat::quoted (description.name)
              << " manufacturer " << TextFormat::quoted (description.manufacturerName)
              << " version " << TextFormat::quoted (description.version)
              << " format " << description.pluginFormatName
              << " category " << TextFormat::quoted (description.category) << '\n';
    printBuses (*instance, true);
    printBuses (*instance, false);
    std::cout << "precision " << (instance->isUsingDoublePrecision() ? 64 : 32) << '\n'
              << "latency " << getLatencySamples() << '\n';
}

// Name and text come from the module, while the numbers go through the twin's range: a normalised
// 0.75 prints as 12 for an unskewed -24 to 24, and as 0.75 without a twin.
void HostedPlugin::printParameterLine (const juce::String& keyword, const Parameter& parameter) const
{
    const auto& hosted = *parameter.hosted;
    const auto shown = [&parameter] (float normalised)
    {
        return TextFormat::number (parameter.reference != nullptr ? parameter.reference->convertFrom0to1 (normalised)
                                                                  : normalised);
    };

    std::cout << keyword << ' ' << hosted.getParameterIndex() << ' ' << parameter.id
              << ' ' << TextFormat::quoted (hosted.getName (unlimitedLength))
              << " default=" << shown (hosted.getDefaultValue())
              << " value=" << shown (hosted.getValue())
              << " text=" << TextFormat::quoted (hosted.getCurrentValueAsText()) << '\n';
}

void HostedPlugin::printParameters() const
{
    auto* bypass = instance->getBypassParameter();
    const auto& parameters = instance->getParameters();
    // The bypass is one of the entries, so 12 entries with a bypass print as 11, with the bypass
    // on a line of its own at the end.
    std::cout << "parameters " << (parameters.size() - (bypass != nullptr ? 1 : 0)) << '\n';

    for (auto* hosted : parameters)
        if (hosted != bypass)
            printParameterLine ("parameter", describe (*hosted));

    // VST3 requires a bypass parameter; JUCE's wrapper adds one when the
    // plug-in has none of its own.
    if (bypass != nullptr)
        printParameterLine ("bypass-parameter", describe (*bypass));
}

void HostedPlugin::printStateBlock()
{
    juce::MemoryBlock hostState;
    // Asks the module for its present state instead of rereading a loaded file, so parameters set
    // since then are included.
    instance->getStateInformation (hostState);
    const auto block = decodeModuleStateBlock (hostState);

    if (block == nullptr)
        juce::ConsoleApplication::fail ("the module's state is not an XML state block");

    std::cout << "state-block " << block->getTagName() << '\n';

    for (const auto* child : block->getChildIterator())
        std::cout << "state " << child->getTagName() << ' ' << child->getStringAttribute ("id")
                  << ' ' << TextFormat::quoted (child->getStringAttribute ("value")) << '\n';
}
