/*
 * Drives one plug-in module through its whole life from the command line: open, start up,
 * describe, create an instance, set and print parameters, optionally render, destroy, shut down.
 * run holds that order and passes the component description, the class factory and the instance to
 * the helpers, which print as they go. Calls that return a result code go through
 * AaxModule::check, so the first failure ends the run with a message. The exception is
 * canUnloadNow, whose result is printed as a state.
 */
#include "tools/common/BlockRendering.h"
#include "tools/common/SignalLevels.h"
#include "tools/common/TextFormat.h"
#include "tools/common/ToolOptions.h"
#include "tools/k72aaxload/AaxModule.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

namespace
{
// The defaults named here are the fallbacks passed in run, so a change to one needs the other.
const char* const helpText = R"(k72aaxload: opens K72 Dravon's AAX stand-in module and calls its entry points.

Usage: k72aaxload [options] "K72 Dravon.aaxplugin"

Accepts the bundle folder or the module file inside it. Calls ACFGetSDKVersion,
ACFStartup, ACFRegisterPlugin, ACFRegisterComponent and ACFGetClassFactory,
prints what they describe, creates one instance through the class factory,
sets the parameters given, prints them, optionally renders a test signal through it in 32-bit
float, then destroys it and calls ACFCanUnloadNow and ACFShutdown.
Every option is written --name=value.

  --set=ID=VALUE       set a parameter (ID as printed) to a normalised VALUE,
                       0 to 1, before the render; may be given several times
  --rate=HZ            sample rate of the render (default 44100)
  --block=N            block size announced to the instance (default 512)
  --host-blocks=N,...  sizes of the blocks then delivered, taken in turn (default
                       the announced size); hosts may deliver longer blocks
)";

const char* const helpTail = R"(
Output lines:
  entry NAME                      (each entry point found)
  interface-version N
  plugin "NAME" manufacturer "MAKER" version "V" version-code 0xHEX
         manufacturer-code CODE product-code CODE categories MASK NAME...
  component INDEX effect-id "ID" wrapper "TYPE" inputs N outputs N parameters N
  parameter INDEX ID "NAME" default=V steps=N category=NAME value=V text="TEXT"
  latency SAMPLES, then input|output peak DB dBFS rms DB dBFS  (with --signal)
  can-unload ok|busy, shutdown ok
Values are normalised (0 to 1); a failure prints its reason to stderr
and exits with status 1.
)";

// Category bits in the order JUCE's build numbers them.
constexpr std::array<const char*, 14> categoryNames {
    "EQ", "Dynamics", "PitchShift", "Reverb", "Delay", "Modulation", "Harmonic",
    "NoiseReduction", "Dither", "SoundField", "HWGenerators", "SWGenerators", "WrappedPlugin", "Effect"
};

// The enum's values are not consecutive, so each is paired with its name instead of serving as an
// index.
constexpr std::array<std::pair<juce::AudioProcessorParameter::Category, const char*>, 9> parameterCategoryNames { {
    { juce::AudioProcessorParameter::genericParameter, "genericParameter" },
    { juce::AudioProcessorParameter::inputGain, "inputGain" },
    { juce::AudioProcessorParameter::outputGain, "outputGain" },
    { juce::AudioProcessorParameter::inputMeter, "inputMeter" },
    { juce::AudioProcessorParameter::outputMeter, "outputMeter" },
    { juce::AudioProcessorParameter::compressorLimiterGainReductionMeter, "compressorLimiterGainReductionMeter" },
    { juce::AudioProcessorParameter::expanderGateGainReductionMeter, "expanderGateGainReductionMeter" },
    { juce::AudioProcessorParameter::analysisMeter, "analysisMeter" },
    { juce::AudioProcessorParameter::otherMeter, "otherMeter" },
} };

// Sizes the text buffer and is also the capacity told to getParameterText, so the two cannot drift
// apart.
constexpr int textCapacity = 256;

// Prints the mask as a decimal number, then a name for each set bit: 5 has bits 0 and 2, which
// gives "5 EQ PitchShift". A bit beyond the table shows in the number alone.
juce::String describeCategories (std::uint32_t categories)
{
    juce::String names;

    for (size_t bit = 0; bit < categoryNames.size(); ++bit)
        if ((categories & (1u << bit)) != 0)
            names << ' ' << categoryNames[bit];

    return juce::String (categories) + names;
}

juce::String describeParameterCategory (std::int32_t category)
{
    for (const auto& [value, name] : parameterCategoryNames)
        if (static_cast<std::int32_t> (value) == category)
            return name;

    // A category outside the table is still printed, as its plain number.
    return juce::String (category);
}

juce::String fourCharacterCode (std::uint32_t code)
{
    juce::String text;

    // The highest byte comes first, so 0x41424344 reads "ABCD".
    for (int shift = 24; shift >= 0; shift -= 8)
        text << static_cast<char> ((code >> shift) & 0xff);

    return text;
}

juce::File findModuleFile (const juce::File& path)
{
    // A path that does not exist is no directory either, so it is returned unchanged and AaxModule
    // reports that it cannot be opened.
    if (! path.isDirectory())
        return path;

    // A bundle folder: the module sits under Contents, in the folder for this machine.
    const auto modules = path.getChildFile ("Contents").findChildFiles (juce::File::findFiles, true, "*.aaxplugin");

    if (modules.isEmpty())
        juce::ConsoleApplication::fail ("no module inside " + path.getFullPathName());

    // If the bundle holds several modules, the first one the search returned is used, whichever
    // machine its folder is for.
    return modules.getFirst();
}

void printPlugin (const AaxModule& module)
{
    // The module fills in this pointer; the description is read in place and not freed here.
    const K72AaxPluginDescription* plugin = nullptr;
    AaxModule::check (module.call().registerPlugin (&plugin), "ACFRegisterPlugin");

    std::cout << "plugin " << TextFormat::quoted (plugin->name)
              << " manufacturer " << TextFormat::quoted (plugin->manufacturer)
              << " version " << TextFormat::quoted (plugin->version)
              << " version-code 0x" << juce::String::toHexString (static_cast<int> (plugin->versionCode))
              << " manufacturer-code " << fourCharacterCode (plugin->manufacturerCode)
              << " product-code " << fourCharacterCode (plugin->productCode)
              << " categories " << describeCategories (plugin->categories) << '\n';
}

// Prints the component at index 0, the one the rest of the run works with. The result refers to
// the description the module handed out, not to a copy, so it must not be used after the AaxModule
// in run has gone.
const K72AaxComponentDescription& printComponent (const AaxModule& module)
{
    const K72AaxComponentDescription* component = nullptr;
    AaxModule::check (module.call().registerComponent (0, &component), "ACFRegisterComponent");

    std::cout << "component 0 effect-id " << TextFormat::quoted (component->effectId)
              << " wrapper " << TextFormat::quoted (component->wrapperType)
              << " inputs " << component->numInputChannels
              << " outputs " << component->numOutputChannels
              << " parameters " << component->numParameters << '\n';
    return *component;
}

void printParameters (const K72AaxComponentDescription& component, const K72AaxClassFactory& factory, K72AaxInstance* instance)
{
    for (std::int32_t index = 0; index < component.numParameters; ++index)
    {
        // One index serves both sides: the position in the component's parameter array is also the
        // number the factory calls take.
        const auto& parameter = component.parameters[index];
        float value = 0.0f;
        std::array<char, textCapacity> text {};
        AaxModule::check (factory.getParameter (instance, index, &value), "getParameter");
        AaxModule::check (factory.getParameterText (instance, index, text.data(), textCapacity), "getParameterText");

        std::cout << "parameter " << index << ' ' << parameter.id << ' ' << TextFormat::quoted (parameter.name)
                  << " default=" << TextFormat::number (parameter.defaultValue)
                  << " steps=" << parameter.numSteps
                  << " category=" << describeParameterCategory (parameter.category)
                  << " value=" << TextFormat::number (value)
                  << " text=" << TextFormat::quoted (juce::String::fromUTF8 (text.data())) << '\n';
    }
}

// Applies the settings in the order given. Each is checked and looked up just before it is set, so
// a bad one ends the tool after the earlier ones have already been applied.
void setParameters (const juce::StringArray& settings, const K72AaxComponentDescription& component,
                    const K72AaxClassFactory& factory, K72AaxInstance* instance)
{
    for (const auto& setting : settings)
    {
        const auto assignment = ToolOptions::splitAssignment (setting);
        // Text without '=' takes the nullopt branch, so assignment is never read while empty. A
        // value that passes the next check therefore also proves that assignment holds a pair.
        const auto value = assignment.has_value() ? ToolOptions::parseNumber (assignment->second) : std::nullopt;

        if (! value.has_value() || *value < 0.0 || *value > 1.0)
            juce::ConsoleApplication::fail ("--set=" + setting + ": expected ID=VALUE with VALUE from 0 to 1");

        const auto& id = assignment->first;

        std::int32_t index = 0;

        // The search stops at the first matching ID; running through to numParameters means there
        // was none.
        while (index < component.numParameters && id != component.parameters[index].id)
            ++index;

        if (index == component.numParameters)
            juce::ConsoleApplication::fail ("no parameter " + id);

        AaxModule::check (factory.setParameter (instance, index, static_cast<float> (*value)), "setParameter");
    }
}

// Renders the signal through the instance in place, in one buffer that starts as the input and
// ends as the output. blockSize is what the instance is told to expect, while hostBlocks are the
// sizes handed to the block loop, so --block=512 --host-blocks=2048 tests blocks longer than
// announced.
void render (const TestSignal& signal, const K72AaxComponentDescription& component, const K72AaxClassFactory& factory,
             K72AaxInstance* instance, double sampleRate, int blockSize, const std::vector<int>& hostBlocks)
{
    AaxModule::check (factory.prepare (instance, sampleRate, blockSize), "prepare");
    // Asked for after prepare, so that the figure belongs to this sample rate and block size.
    std::cout << "latency " << factory.getLatencySamples (instance) << '\n';

    auto audio = signal.render (sampleRate, component.numOutputChannels);
    // The input has to be measured before the blocks run, because processing overwrites the same
    // buffer.
    std::cout << SignalLevels::measure (audio).describe ("input") << '\n';

    processInBlocks (audio, hostBlocks, [&] (juce::AudioBuffer<float>& block)
                     { AaxModule::check (factory.process (instance, block.getArrayOfWritePointers(), block.getNumChannels(), block.getNumSamples()), "process"); });

    std::cout << SignalLevels::measure (audio).describe ("output") << '\n';
}

// Any result other than k72AaxOk counts as busy and not as an error, so this does not go through
// check.
const char* unloadState (const AaxModule& module)
{
    return module.call().canUnloadNow() == k72AaxOk ? "ok" : "busy";
}

int run (juce::ArgumentList args)
{
    // Handled before the other options, so help needs no module path and is not blocked by a bad
    // value elsewhere.
    if (ToolOptions::takeFlag (args, "--help"))
    {
        std::cout << helpText << ToolOptions::testSignalHelp << helpTail;
        return 0;
    }

    const auto signal = ToolOptions::takeTestSignal (args);
    const auto settings = ToolOptions::takeAll (args, "--set");
    const auto sampleRate = ToolOptions::takeNumber (args, "--rate", 44100.0, 1000.0, 768000.0);
    const auto blockSize = ToolOptions::takeInteger (args, "--block", 512, 1, 1 << 16);
    // Without --host-blocks the list is the single announced size, so blockSize has to be read
    // first.
    const auto hostBlocks = ToolOptions::takeIntegerList (args, "--host-blocks", { blockSize }, 1, 1 << 16);
    // The options above must be gone by now, or they would be reported as unknown. getChildFile
    // keeps an absolute path as it is and resolves a relative one against the working directory.
    const auto path = juce::File::getCurrentWorkingDirectory().getChildFile (ToolOptions::takeOnlyPositional (args, "module"));

    // Stays open until run returns, which keeps the descriptions, the factory and the instance's
    // code usable throughout.
    AaxModule module (findModuleFile (path));

    std::uint64_t version = 0;
    AaxModule::check (module.call().getSdkVersion (&version), "ACFGetSDKVersion");
    std::cout << "interface-version " << version << '\n';

    AaxModule::check (module.call().startup(), "ACFStartup");
    printPlugin (module);
    const auto& component = printComponent (module);

    const K72AaxClassFactory* factory = nullptr;
    AaxModule::check (module.call().getClassFactory (component.effectId, &factory), "ACFGetClassFactory");
    auto* instance = factory->createInstance();

    if (instance == nullptr)
        juce::ConsoleApplication::fail ("the class factory created no instance");

    // Settings go in before the printout, so the listed values and texts show their effect, and
    // before the render uses them.
    setParameters (settings, component, *factory, instance);
    printParameters (component, *factory, instance);

    if (signal.has_value())
        render (*signal, component, *factory, instance, sampleRate, blockSize, hostBlocks);

    // Asked once with the instance alive and once after it is destroyed, so the output shows
    // whether the module's answer follows its instances. A "busy" is only printed and does not
    // change the exit status.
    std::cout << "can-unload " << unloadState (module) << '\n';
    factory->destroyInstance (instance);
    std::cout << "can-unload " << unloadState (module) << '\n';

    AaxModule::check (module.call().shutdown(), "ACFShutdown");
    std::cout << "shutdown ok\n";
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    // fail throws; this wrapper catches it, prints the message and turns it into the exit status.
    // The argument list is built inside the lambda, so that step is covered as well.
    return juce::ConsoleApplication::invokeCatchingFailures ([&]
                                                             { return run (juce::ArgumentList (argc, argv)); });
}
