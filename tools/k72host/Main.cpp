#include "tools/common/AudioFiles.h"
#include "tools/common/SignalLevels.h"
#include "tools/common/TextFormat.h"
#include "tools/common/ToolOptions.h"
#include "tools/k72host/HostedPlugin.h"

#include <iostream>

namespace
{
const char* const helpText = R"(k72host: an offline VST3 host for K72 Dravon.

Usage: k72host [options] PLUGIN.vst3

Loads the VST3 bundle, prints its description, buses, latency and parameters,
and optionally renders audio through it. Every option is written --name=value.
The steps run in this order: load the state, set parameters, prepare, print,
render, save the state.

Module:
  --rate=HZ            sample rate to prepare and render at (default 44100, or
                       the rate of the --input file)
  --block=N            block size (default 512)
  --precision=32|64    process 32-bit float or 64-bit double audio (default 32)

Parameters (ID is a parameter id as printed, e.g. zr_k72_gainin_sldr):
  --set=ID=VALUE       set a parameter to VALUE in its own range, e.g. dB or Hz
                       (normalised 0 to 1 for parameters the host does not know)
  --set-text=ID=TEXT   set a parameter from text, through the plug-in's own
                       text-to-value conversion (e.g. --set-text=zr_k72_clipper_sldr=3)
                       Both may be given several times.

State:
  --load-state=FILE    restore the module's state from FILE (see --save-state)
  --save-state=FILE    save the module's state to FILE after rendering
  --show-state         print the parameters and settings held in the module's
                       own state block

Rendering (needs --input or --signal):
  --input=FILE         render an audio file (WAV, AIFF, FLAC, Ogg; mono or stereo)
)";

const char* const helpTail = R"(  --output=FILE        write the rendered output as a WAV file
  --bits=32|24         output sample format: 32-bit float (default) or 24-bit

Output lines:
  plugin "NAME" manufacturer "MAKER" version "V" format VST3 category "C"
  bus input|output INDEX "NAME" channels N layout "LAYOUT"
  precision 32|64
  latency SAMPLES
  parameters COUNT
  parameter INDEX ID "NAME" default=V value=V text="TEXT"
  bypass-parameter INDEX ID "NAME" default=V value=V text="TEXT"  (VST3's own)
  set INDEX ID "NAME" default=V value=V text="TEXT"  (after each --set)
  state-block TAG, then state CHILDTAG ID "VALUE"   (with --show-state)
  input|output peak DB dBFS rms DB dBFS              (RMS: plain mean square)
  wrote "FILE" ...,  loaded-state / saved-state "FILE" bytes N
Values are in the parameter's own range; a failure prints its reason to
stderr and exits with status 1.
)";

template <typename Sample>
juce::AudioBuffer<float> renderAt (HostedPlugin& plugin, const juce::AudioBuffer<float>& input, int blockSize)
{
    juce::AudioBuffer<Sample> audio;
    audio.makeCopyOf (input);
    plugin.render (audio, blockSize);
    std::cout << SignalLevels::measure (audio).describe ("output") << '\n';

    juce::AudioBuffer<float> output;
    output.makeCopyOf (audio);
    return output;
}

int run (juce::ArgumentList args)
{
    if (ToolOptions::takeFlag (args, "--help"))
    {
        std::cout << helpText << ToolOptions::testSignalHelp << helpTail;
        return 0;
    }

    const auto inputFile = ToolOptions::takeText (args, "--input");
    const auto signal = ToolOptions::takeTestSignal (args);
    const auto outputFile = ToolOptions::takeText (args, "--output");
    const auto bits = ToolOptions::takeInteger (args, "--bits", 32, 24, 32);
    const auto precisionBits = ToolOptions::takeInteger (args, "--precision", 32, 32, 64);
    const auto blockSize = ToolOptions::takeInteger (args, "--block", 512, 1, 1 << 16);
    const auto rateGiven = args.containsOption ("--rate");
    auto sampleRate = ToolOptions::takeNumber (args, "--rate", 44100.0, 1000.0, 768000.0);
    const auto numericSettings = ToolOptions::takeAll (args, "--set");
    const auto textSettings = ToolOptions::takeAll (args, "--set-text");
    const auto loadStateFile = ToolOptions::takeText (args, "--load-state");
    const auto saveStateFile = ToolOptions::takeText (args, "--save-state");
    const auto showState = ToolOptions::takeFlag (args, "--show-state");
    const auto bundlePath = ToolOptions::takeOnlyPositional (args, "plug-in bundle");

    if (bits != 24 && bits != 32)
        juce::ConsoleApplication::fail ("--bits must be 32 or 24");

    if (precisionBits != 32 && precisionBits != 64)
        juce::ConsoleApplication::fail ("--precision must be 32 or 64");

    if (inputFile.isNotEmpty() && signal.has_value())
        juce::ConsoleApplication::fail ("give either --input or --signal, not both");

    if (outputFile.isNotEmpty() && inputFile.isEmpty() && ! signal.has_value())
        juce::ConsoleApplication::fail ("--output needs --input or --signal");

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    HostedPlugin plugin (cwd.getChildFile (bundlePath), sampleRate, blockSize);
    std::optional<AudioFiles::Audio> fileInput;

    if (inputFile.isNotEmpty())
    {
        fileInput = AudioFiles::read (cwd.getChildFile (inputFile), plugin.getNumChannels());

        if (rateGiven && ! juce::approximatelyEqual (sampleRate, fileInput->sampleRate))
            juce::ConsoleApplication::fail ("--rate differs from the input file's rate " + TextFormat::number (fileInput->sampleRate));

        sampleRate = fileInput->sampleRate;
    }

    if (loadStateFile.isNotEmpty())
        plugin.loadState (cwd.getChildFile (loadStateFile));

    for (const auto& setting : numericSettings)
        plugin.setParameter (setting);

    for (const auto& setting : textSettings)
        plugin.setParameterFromText (setting);

    const auto precision = precisionBits == 64 ? juce::AudioProcessor::doublePrecision : juce::AudioProcessor::singlePrecision;
    plugin.prepare (precision, sampleRate, blockSize);
    plugin.printDescription();
    plugin.printParameters();

    if (showState)
        plugin.printStateBlock();

    if (fileInput.has_value() || signal.has_value())
    {
        const auto input = fileInput.has_value() ? fileInput->samples : signal->render (sampleRate, plugin.getNumChannels());
        std::cout << "render " << (fileInput.has_value() ? TextFormat::quoted (inputFile) : TestSignal::nameOf (signal->kind))
                  << " samples " << input.getNumSamples() << " rate " << TextFormat::number (sampleRate)
                  << " block " << blockSize << " precision " << precisionBits << '\n'
                  << SignalLevels::measure (input).describe ("input") << '\n';

        const auto output = precision == juce::AudioProcessor::doublePrecision ? renderAt<double> (plugin, input, blockSize)
                                                                               : renderAt<float> (plugin, input, blockSize);

        if (outputFile.isNotEmpty())
        {
            AudioFiles::writeWav (cwd.getChildFile (outputFile), output, sampleRate, bits);
            std::cout << "wrote " << TextFormat::quoted (outputFile) << " bits " << bits << " channels "
                      << output.getNumChannels() << " samples " << output.getNumSamples() << '\n';
        }
    }

    if (saveStateFile.isNotEmpty())
        plugin.saveState (cwd.getChildFile (saveStateFile));

    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    return juce::ConsoleApplication::invokeCatchingFailures ([&]
                                                             { return run (juce::ArgumentList (argc, argv)); });
}
