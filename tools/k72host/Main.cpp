/*
 * Runs the offline host's command line: reads the options, checks their combinations, then takes
 * one plug-in through state, parameters, prepare, printing, rendering, screenshot and saving. The
 * order is fixed, whatever the order of the options, and later steps work on what earlier ones
 * left in the plug-in. Outside the plug-in audio is held as 32-bit float; renderAt converts it to
 * the chosen sample type and back. The same unprocessed input serves the render and the playback
 * behind open editors. A failure leaves run as an exception, which main turns into the exit
 * status.
 */
#include "tools/common/AudioFiles.h"
#include "tools/common/RenderTiming.h"
#include "tools/common/SignalLevels.h"
#include "tools/common/TextFormat.h"
#include "tools/common/ToolOptions.h"
#include "tools/k72host/BackgroundRenderer.h"
#include "tools/k72host/EditorScreenshot.h"
#include "tools/k72host/HostedPlugin.h"

#include <iostream>

namespace
{
// Stops after --input because run prints ToolOptions::testSignalHelp next and helpTail after it;
// the three read as one text, with the test signal's options inside the rendering section.
const char* const helpText = R"(k72host: an offline VST3 host for K72 Dravon.

Usage: k72host [options] PLUGIN.vst3

Loads the VST3 bundle, prints its description, buses, latency and parameters,
and optionally renders audio through it. Every option is written --name=value.
The steps run in this order: load the state, set parameters, prepare, print,
render, open the editor, save the state.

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
  --load-state=FILE    restore the module's state from FILE (see --save-state);
                       a file that JUCE's hosting or the module would not read
                       safely is refused with a message and exit code 1
  --load-state-unchecked=FILE
                       as --load-state, but the module's own state block inside
                       FILE reaches the module unchecked, to try the module's
                       own guard (the file around it is still checked)
  --save-state=FILE    save the module's state to FILE after rendering
  --show-state         print the parameters and settings held in the module's
                       own state block

Rendering (needs --input or --signal):
  --input=FILE         render an audio file (WAV, AIFF, FLAC, Ogg; mono or stereo)
)";

// The list of output lines in this text describes what run, its helpers and HostedPlugin print, so
// a change to a printed line needs a change here too.
const char* const helpTail = R"(  --output=FILE        write the rendered output as a WAV file
  --bits=32|24         output sample format: 32-bit float (default) or 24-bit

Editor (needs a display; on a machine without one run the host under xvfb-run):
  --screenshot=FILE    open the plug-in's editor in a window, let it paint, save
                       a PNG of the window and close it; with --input or
                       --signal the signal keeps playing in a loop on an audio
                       thread while the window is open, so the meters move
  --editor-size=WxH    resize the editor to W x H pixels first (default: the
                       size the editor opens at)
  --editor-wait=MS     how long the window stays open before the picture is
                       taken (default 1500)
  --editor-click=X,Y   click the editor at X,Y (editor pixels) once it has
                       painted, and wait half a second; may be given several
                       times, the clicks follow in order (a menu opened by one
                       click can be chosen from by the next)
  --editor-cycles=N    open and close the editor N times, the picture taken on
                       the last (default 1)
  --editor-instances=N load N instances of the module and open all N editors
                       at once, side by side; the picture shows the first
                       (default 1)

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
  processing MS ms                   (the render's time in the module's processing)
  wrote "FILE" ...,  loaded-state / saved-state "FILE" bytes N
  screenshot "FILE" width W height H     (the editor's size when taken)
Values are in the parameter's own range; a failure prints its reason to
stderr and exits with status 1.
)";

// Renders in place on a copy, so input stays unprocessed for run, which may play it again behind
// the editor. Sample must match the precision given to prepare, since it selects the processBlock
// overload that the plug-in receives.
template <typename Sample>
juce::AudioBuffer<float> renderAt (HostedPlugin& plugin, const juce::AudioBuffer<float>& input, int blockSize)
{
    juce::AudioBuffer<Sample> audio;
    // makeCopyOf also converts the sample type, so this widens the audio when Sample is double.
    audio.makeCopyOf (input);
    const auto milliseconds = renderMilliseconds ([&] { plugin.render (audio, blockSize); });
    // Measured before the conversion below, so the levels of a 64-bit render are those of its
    // double samples.
    std::cout << SignalLevels::measure (audio).describe ("output") << '\n'
              << "processing " << TextFormat::number (milliseconds) << " ms\n";

    // The result is float in both cases: a 64-bit render is rounded to 32-bit float here, before
    // any WAV file is written.
    juce::AudioBuffer<float> output;
    output.makeCopyOf (audio);
    return output;
}

// "WxH"; "0x0" keeps the editor's own size.
juce::Rectangle<int> parseSize (const juce::String& text)
{
    // The last argument ignores case, so 514X552 reads like 514x552.
    const auto width = ToolOptions::parseNumber (text.upToFirstOccurrenceOf ("x", false, true));
    const auto height = ToolOptions::parseNumber (text.fromFirstOccurrenceOf ("x", false, true));

    // The upper bound also keeps the casts below well inside the range of int.
    if (! width.has_value() || ! height.has_value() || *width < 0.0 || *height < 0.0 || *width > 16384.0 || *height > 16384.0)
        juce::ConsoleApplication::fail ("--editor-size must be WIDTHxHEIGHT in pixels, e.g. 514x552");

    // The casts cut fractions instead of rounding: 514.9x552 gives 514 by 552.
    return { static_cast<int> (*width), static_cast<int> (*height) };
}

// The first processor is the one prepared and rendered; only it plays the
// signal while the windows are open.
std::vector<juce::Point<int>> parsePoints (const juce::StringArray& texts)
{
    // Keeps the order of the texts and any repeats, because a later click may depend on what an
    // earlier one opened.
    std::vector<juce::Point<int>> points;

    for (const auto& text : texts)
    {
        const auto x = ToolOptions::parseNumber (text.upToFirstOccurrenceOf (",", false, false));
        const auto y = ToolOptions::parseNumber (text.fromFirstOccurrenceOf (",", false, false));

        // The comma is looked for explicitly because upToFirstOccurrenceOf returns the whole text
        // when there is none, so a lone 978 would pass as X.
        if (! text.containsChar (',') || ! x.has_value() || ! y.has_value())
            juce::ConsoleApplication::fail ("--editor-click must be X,Y in editor pixels, e.g. 978,20");

        points.emplace_back (static_cast<int> (*x), static_cast<int> (*y));
    }

    return points;
}

// processors must not be empty when there is a signal, as front() receives it. cycles must be at
// least 1, which run's option limits ensure; otherwise no editor would open and the size would
// print as 0 by 0.
void takeScreenshot (const std::vector<juce::AudioProcessor*>& processors, const juce::AudioBuffer<float>& signal,
                     double sampleRate, int blockSize, const juce::File& file, juce::Rectangle<int> size,
                     const std::vector<juce::Point<int>>& clicks, int waitMilliseconds, int cycles)
{
    std::optional<BackgroundRenderer> audio;

    // An empty signal means that neither --input nor --signal was given, and then nothing is
    // played. The renderer is created once, outside the loop, so it spans all the cycles while
    // editors close and reopen.
    if (signal.getNumSamples() > 0)
        audio.emplace (*processors.front(), signal, sampleRate, blockSize);

    EditorScreenshot::Result shown;

    for (int cycle = 1; cycle <= cycles; ++cycle)
    {
        // Only the last cycle gets the clicks and the full wait: with 3 cycles and a wait of 1500,
        // the first two pass no clicks and 100, the third the clicks and 1500. Each cycle is given
        // the same file, so the last picture is the one that stays, and shown ends up with its
        // size.
        const auto last = cycle == cycles;
        shown = EditorScreenshot::take (processors, file, size, last ? clicks : std::vector<juce::Point<int>>(),
                                        last ? waitMilliseconds : 100);
    }

    // Destroys the renderer before the result is printed and, above all, while the processor it
    // was given still exists.
    audio.reset();
    std::cout << "screenshot " << TextFormat::quoted (file.getFullPathName()) << " width " << shown.width
              << " height " << shown.height << '\n';
}

int run (juce::ArgumentList args)
{
    if (ToolOptions::takeFlag (args, "--help"))
    {
        std::cout << helpText << ToolOptions::testSignalHelp << helpTail;
        return 0;
    }

    // The options are read before JUCE starts or a module is loaded, so a value rejected here ends
    // the run before any plug-in code executes.
    const auto inputFile = ToolOptions::takeText (args, "--input");
    const auto signal = ToolOptions::takeTestSignal (args);
    const auto outputFile = ToolOptions::takeText (args, "--output");
    // The limits 24 and 32 admit the numbers between them too: 28 passes here and is turned away
    // by the check further down. --precision works the same way, for example with 48.
    const auto bits = ToolOptions::takeInteger (args, "--bits", 32, 24, 32);
    const auto precisionBits = ToolOptions::takeInteger (args, "--precision", 32, 32, 64);
    const auto blockSize = ToolOptions::takeInteger (args, "--block", 512, 1, 1 << 16);
    // Remembers that a rate was typed, because sampleRate alone cannot tell a typed 44100 from the
    // default; the comparison with the input file's rate depends on it.
    const auto rateGiven = args.containsOption ("--rate");
    auto sampleRate = ToolOptions::takeNumber (args, "--rate", 44100.0, 1000.0, 768000.0);
    const auto numericSettings = ToolOptions::takeAll (args, "--set");
    const auto textSettings = ToolOptions::takeAll (args, "--set-text");
    const auto loadStateFile = ToolOptions::takeText (args, "--load-state");
    const auto uncheckedStateFile = ToolOptions::takeText (args, "--load-state-unchecked");
    const auto saveStateFile = ToolOptions::takeText (args, "--save-state");
    const auto showState = ToolOptions::takeFlag (args, "--show-state");
    const auto screenshotFile = ToolOptions::takeText (args, "--screenshot");
    const auto editorSize = parseSize (ToolOptions::takeText (args, "--editor-size", "0x0"));
    const auto editorWait = ToolOptions::takeInteger (args, "--editor-wait", 1500, 0, 600000);
    const auto editorClicks = parsePoints (ToolOptions::takeAll (args, "--editor-click"));
    const auto editorCycles = ToolOptions::takeInteger (args, "--editor-cycles", 1, 1, 1000);
    const auto editorInstances = ToolOptions::takeInteger (args, "--editor-instances", 1, 1, 8);
    const auto bundlePath = ToolOptions::takeOnlyPositional (args, "plug-in bundle");

    if (bits != 24 && bits != 32)
        juce::ConsoleApplication::fail ("--bits must be 32 or 24");

    if (precisionBits != 32 && precisionBits != 64)
        juce::ConsoleApplication::fail ("--precision must be 32 or 64");

    // Past this check at most one source of audio is given, which the choices between fileInput
    // and signal below rely on.
    if (inputFile.isNotEmpty() && signal.has_value())
        juce::ConsoleApplication::fail ("give either --input or --signal, not both");

    if (outputFile.isNotEmpty() && inputFile.isEmpty() && ! signal.has_value())
        juce::ConsoleApplication::fail ("--output needs --input or --signal");

    // Declared before plugin so that it is destroyed after it: JUCE's message manager has to exist
    // for as long as the module does.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    // getChildFile leaves an absolute path as it is, so the path options accept both relative and
    // absolute ones.
    const auto cwd = juce::File::getCurrentWorkingDirectory();

    // Our connection to the display comes first: a loaded plug-in opens its own
    // from another thread, and the two swapping X error handlers at once can
    // leave Xlib's fatal default in place.
    if (screenshotFile.isNotEmpty())
        EditorScreenshot::connectToDisplay();

    // With an input file the rate used here is provisional. Reading the file needs the plug-in's
    // channel count, so the module has to be loaded first; prepare then gets the final rate.
    HostedPlugin plugin (cwd.getChildFile (bundlePath), sampleRate, blockSize);
    std::optional<AudioFiles::Audio> fileInput;

    if (inputFile.isNotEmpty())
    {
        fileInput = AudioFiles::read (cwd.getChildFile (inputFile), plugin.getNumChannels());

        // A file at 96000 without --rate simply sets the rate to 96000; with --rate=48000 the run
        // ends here.
        if (rateGiven && ! juce::approximatelyEqual (sampleRate, fileInput->sampleRate))
            juce::ConsoleApplication::fail ("--rate differs from the input file's rate " + TextFormat::number (fileInput->sampleRate));

        sampleRate = fileInput->sampleRate;
    }

    if (loadStateFile.isNotEmpty())
        plugin.loadState (cwd.getChildFile (loadStateFile), HostedPlugin::ComponentCheck::byTheHost);

    // When both load options are given, this file is applied second, on top of the first.
    if (uncheckedStateFile.isNotEmpty())
        plugin.loadState (cwd.getChildFile (uncheckedStateFile), HostedPlugin::ComponentCheck::leftToTheModule);

    // Parameters follow the state, so that single settings override what a file restored.
    for (const auto& setting : numericSettings)
        plugin.setParameter (setting);

    // All --set values are applied before all --set-text ones, whatever their order on the command
    // line; for a parameter named in both, the text wins.
    for (const auto& setting : textSettings)
        plugin.setParameterFromText (setting);

    const auto precision = precisionBits == 64 ? juce::AudioProcessor::doublePrecision : juce::AudioProcessor::singlePrecision;
    // The printing below reads precision and latency from the live plug-in, so it has to follow
    // this call.
    plugin.prepare (precision, sampleRate, blockSize);
    plugin.printDescription();
    plugin.printParameters();

    if (showState)
        plugin.printStateBlock();

    // Stays empty without a source of audio, which takeScreenshot takes to mean no playback.
    juce::AudioBuffer<float> input;

    if (fileInput.has_value() || signal.has_value())
    {
        input = fileInput.has_value() ? fileInput->samples : signal->render (sampleRate, plugin.getNumChannels());
        std::cout << "render " << (fileInput.has_value() ? TextFormat::quoted (inputFile) : TestSignal::nameOf (signal->kind))
                  << " samples " << input.getNumSamples() << " rate " << TextFormat::number (sampleRate)
                  << " block " << blockSize << " precision " << precisionBits << '\n'
                  << SignalLevels::measure (input).describe ("input") << '\n';

        // Sample is chosen from the same precision value that prepare received, so the buffers
        // match what the plug-in was set up for.
        const auto output = precision == juce::AudioProcessor::doublePrecision ? renderAt<double> (plugin, input, blockSize)
                                                                               : renderAt<float> (plugin, input, blockSize);

        if (outputFile.isNotEmpty())
        {
            AudioFiles::writeWav (cwd.getChildFile (outputFile), output, sampleRate, bits);
            std::cout << "wrote " << TextFormat::quoted (outputFile) << " bits " << bits << " channels "
                      << output.getNumChannels() << " samples " << output.getNumSamples() << '\n';
        }
    }

    if (screenshotFile.isNotEmpty())
    {
        // The extra instances stay as loaded: no state, settings or prepare call reaches them.
        // They have to outlive takeScreenshot, because processors holds bare pointers to what they
        // own.
        std::vector<std::unique_ptr<HostedPlugin>> others;

        // Starts at 1 because plugin itself is the first instance: --editor-instances=3 loads two
        // more here, and the default loads none.
        for (int i = 1; i < editorInstances; ++i)
            others.push_back (std::make_unique<HostedPlugin> (cwd.getChildFile (bundlePath), sampleRate, blockSize));

        // plugin has to stand first, since takeScreenshot plays the signal through front() and the
        // picture shows the first editor.
        std::vector<juce::AudioProcessor*> processors { &plugin.getProcessor() };

        for (auto& other : others)
            processors.push_back (&other->getProcessor());

        takeScreenshot (processors, input, sampleRate, blockSize, cwd.getChildFile (screenshotFile), editorSize, editorClicks, editorWait, editorCycles);
    }

    // Comes last, so the file can also hold what rendering or clicks in the editor changed.
    if (saveStateFile.isNotEmpty())
        plugin.saveState (cwd.getChildFile (saveStateFile));

    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    // ConsoleApplication::fail throws; invokeCatchingFailures catches that, prints the message to
    // stderr and returns the failure's code, 1 unless another was given. As the exception unwinds
    // run, the plug-in and JUCE are still torn down in the usual order.
    return juce::ConsoleApplication::invokeCatchingFailures ([&]
                                                             { return run (juce::ArgumentList (argc, argv)); });
}
