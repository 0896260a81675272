/*
 * Measures a VST3 plug-in from the command line: for each sample rate and oversampling mode it
 * prints two lines, one on delay and one on level and speed. Both measurements go through load,
 * which builds and prepares a new instance, so the sine never meets state left by the impulse.
 * Audio is rendered in place, and peakPosition then finds where the impulse ended up. A failed
 * option check leaves run by exception and is turned into an exit code in main.
 */
#include "tools/common/RenderTiming.h"
#include "tools/common/SignalLevels.h"
#include "tools/common/TextFormat.h"
#include "tools/common/ToolOptions.h"
#include "tools/k72host/HostedPlugin.h"

#include "processor/Identifiers.h"

#include <iostream>
#include <limits>
#include <optional>

namespace
{
const char* const helpText = R"(k72winhost: the Windows module's console host (run it under Wine).

Usage: k72winhost [options] PLUGIN.vst3

Loads the VST3 module through its factory, and at each sample rate and in each
oversampling mode prepares a fresh instance and prints the latency it reports
and how late a unit impulse comes out of it fully dry (half a second into a
second of silence, once the mixer has settled), then renders a sine through a
fresh instance at its defaults and prints the output's levels and the time
spent processing that render (the fastest of several, the least disturbed by
the rest of the machine).

  --rates=HZ,HZ...     sample rates (default 44100,48000,96000)
  --block=N            block size (default 512)
  --repeats=N          renders of the sine timed, the fastest printed (default 5)
)";

const char* const helpTail = R"(
Output lines, per rate and mode (off, vint, int, hd):
  mode NAME rate HZ latency SAMPLES impulse-delay SAMPLES
  mode NAME rate HZ output peak DB dBFS rms DB dBFS processing MS ms
)";

struct Mode
{
    const char* name;
    float oversampling, oversamplingType;
};

// The numbers are sent as parameter text in the parameters' own units: hd sets osId to 1 and
// osTypeId to 2. off still sets the type, to 0, so no mode depends on a default.
const Mode modes[] = { { "off", 0, 0 }, { "vint", 1, 0 }, { "int", 1, 1 }, { "hd", 1, 2 } };

// A fresh instance in the mode, prepared at the rate, as a host loads one.
std::unique_ptr<HostedPlugin> load (const juce::File& bundle, const Mode& mode, double sampleRate, int blockSize, bool dry)
{
    auto plugin = std::make_unique<HostedPlugin> (bundle, sampleRate, blockSize);
    plugin->setParameter (osId + "=" + juce::String (mode.oversampling));
    plugin->setParameter (osTypeId + "=" + juce::String (mode.oversamplingType));

    if (dry)
        plugin->setParameter (mixId + "=1");

    // Comes after the parameters, so that the instance is prepared with the mode already chosen.
    plugin->prepare (juce::AudioProcessor::singlePrecision, sampleRate, blockSize);
    return plugin;
}

// Where the loudest sample lies.
int peakPosition (const juce::AudioBuffer<float>& audio)
{
    int position = 0;
    float peak = 0.0f;

    // The comparison is strict, so among equal peaks the first found wins, channel 0 before
    // channel 1. Silence leaves the position at 0.
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (std::abs (audio.getSample (channel, i)) > peak)
            {
                peak = std::abs (audio.getSample (channel, i));
                position = i;
            }

    return position;
}

int run (juce::ArgumentList args)
{
    if (ToolOptions::takeFlag (args, "--help"))
    {
        std::cout << helpText << ToolOptions::testSignalHelp << helpTail;
        return 0;
    }

    const auto rates = ToolOptions::takeIntegerList (args, "--rates", { 44100, 48000, 96000 }, 8000, 384000);
    const auto blockSize = ToolOptions::takeInteger (args, "--block", 512, 1, 1 << 16);
    const auto repeats = ToolOptions::takeInteger (args, "--repeats", 5, 1, 100);
    auto sine = ToolOptions::takeTestSignal (args).value_or (TestSignal {});
    // Taken last, once the options have been removed from args and only the bundle path should
    // remain.
    const auto bundle = juce::File::getCurrentWorkingDirectory().getChildFile (ToolOptions::takeOnlyPositional (args, "plug-in bundle"));

    if (sine.kind != TestSignal::Kind::sine)
        juce::ConsoleApplication::fail ("--signal must be sine");

    // Declared before any plug-in is loaded and outlives them all, since JUCE's message manager
    // must exist while they do.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    for (const auto rate : rates)
        for (const auto& mode : modes)
        {
            const auto prefix = juce::String ("mode ") + mode.name + " rate " + juce::String (rate);
            // At 48000 the impulse sits at sample 24000 of 48000, so delays up to 23999 samples
            // can be seen. A silent output would print -24000.
            const auto impulseAt = rate / 2;
            juce::AudioBuffer<float> impulse (2, rate);
            impulse.clear();
            impulse.setSample (0, impulseAt, 1.0f);
            impulse.setSample (1, impulseAt, 1.0f);
            auto plugin = load (bundle, mode, rate, blockSize, true);
            plugin->render (impulse, blockSize);
            std::cout << prefix << " latency " << plugin->getLatencySamples() << " impulse-delay "
                      << peakPosition (impulse) - impulseAt << '\n';

            const auto sineInput = sine.render (rate, 2);
            juce::AudioBuffer<float> sineAudio;
            std::optional<SignalLevels> levels;
            auto fastest = std::numeric_limits<double>::max();
            // The new instance is loaded before the assignment destroys the old one, so two exist
            // for a moment.
            plugin = load (bundle, mode, rate, blockSize, false);

            for (int i = 0; i < repeats; ++i)
            {
                // Rendering overwrites the buffer, so each pass starts from a new copy of the
                // sine, made outside the timed call.
                sineAudio.makeCopyOf (sineInput);
                fastest = juce::jmin (fastest, renderMilliseconds ([&]
                                                                   { plugin->render (sineAudio, blockSize); }));
                // Keeps the first pass's levels, the only ones from a fresh instance; later passes
                // carry on from its state. Since repeats is at least 1, levels is set before it is
                // printed.
                levels = levels.value_or (SignalLevels::measure (sineAudio));
            }

            std::cout << prefix << ' ' << levels->describe ("output") << " processing " << TextFormat::number (fastest)
                      << " ms" << std::endl;
        }

    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    return juce::ConsoleApplication::invokeCatchingFailures ([&]
                                                             { return run (juce::ArgumentList (argc, argv)); });
}
