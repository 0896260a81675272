/*
 * Runs the built module in the offline host tool and checks what the host prints and writes:
 * buses, parameters, saved state, rendered audio and preset files. Each run is a separate process
 * with a new instance, so state passes from one run to the next only through files. Most tests
 * turn a run's parameter lines into a map with parameterValues and compare it with the map of
 * another run, often one without arguments that gives the defaults. Audio tests switch the
 * module's bypass on, so the output can be compared with the generated signal.
 */
#include "ToolRun.h"
#include "tools/common/AudioFiles.h"
#include "unit/support/HostileStateBlocks.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <functional>

namespace
{
// One row of the parameter table; defaultText is the text shown for the default value, not the
// value itself.
struct ExpectedParameter
{
    const char* id;
    const char* name;
    const char* defaultText;
};

// The module's parameters as a host sees them, in order, with their texts at
// the defaults: Poomph's default of 10 lies below its range and shows as 45.
constexpr std::array<ExpectedParameter, 29> expectedParameters { {
    { "zr_k72_infodump_btn", "InfoDump", " " },
    { "zr_k72_bypass_btn", "Bypass", "OFF" },
    { "zr_k72_phase_btn", "Polarity Flip", "OFF" },
    { "zr_k72_ostype_btn", "OS Type", "VINT." },
    { "zr_k72_os_btn", "OS SW", "ON" },
    { "zr_k72_delta_Btn", "Delta", "OFF" },
    { "zr_k72_o2_btn", "O2 SW", "OFF" },
    { "zr_k72_oomph_btn", "Oomph SW", "OFF" },
    { "zr_k72_poomph_btn", "Poomph SW", "OFF" },
    { "zr_k72_satpos_btn", "Sat. @ ", "OUTPUT" },
    { "zr_k72_routswitch_btn", "Route SW", "Pre" },
    { "zr_k72_sweet_btn", "Sweet SW", "OFF" },
    { "zr_k72_mod_sldr", "MOD", "OFF" },
    { "zr_k72_saturation_sldr", "Sat", "0.0 %" },
    { "zr_k72_oomph_sldr", "Oomph", "10.0Hz" },
    { "zr_k72_poomph_sldr", "Poomph", "45.0Hz" },
    { "zr_k72_gainin_sldr", "IN Drive", "0.0 dB" },
    { "zr_k72_mix_sldr", "Mix", "0.0 %D" },
    { "zr_k72_mainout_sldr", "Main Out", "0.0 dB" },
    { "zr_k72_o2_sldr", "O2", "0.0%" },
    { "zr_k72_clipper_sldr", "Clip", "0.0dB" },
    { "zr_k72_sweet_sldr", "Sweet", "0.0%" },
    { "zr_k72_sweetfine_sldr", "Sweet FT", "0.0dB" },
    { "zr_k72_clipper_btn", "Clip SW", "OFF" },
    { "zr_k72_clipperoutgain_sldr", "Clip Out", "0.0 dB" },
    { "zr_k72_dualmono_btn", "Dual Mono", "OFF" },
    { "zr_k72_oomphsmoothing_sldr", "Oomph Attn", "0 %" },
    { "zr_k72_poomphsmoothing_sldr", "Poomph Attn", "0 %" },
    { "zr_k72_clip_knee_sldr", "Clip Knee", "0 dB" },
} };

// Settings spread over the table: a switch, a selector, a skewed slider, and
// the two parameters that parse typed text in their own way.
const juce::StringArray someSettings { "--set=zr_k72_phase_btn=1",
                                       "--set=zr_k72_ostype_btn=2",
                                       "--set=zr_k72_gainin_sldr=12.5",
                                       "--set-text=zr_k72_saturation_sldr=50 %",
                                       "--set-text=zr_k72_clipper_sldr=3" };

// Wraps the host tool for the tests below. GoogleTest builds a new fixture for each test, so each
// has a stateFile of its own, which a test may overwrite as often as it likes.
class Vst3Module : public testing::Test
{
protected:
    static ToolRun host (const juce::StringArray& arguments)
    {
        return ToolRun::of (BuiltFiles::host(), BuiltFiles::vst3Bundle(), arguments);
    }

    // Maps each parameter id to its value and its shown text joined by a space, such as "2 HD".
    // Comparing two maps therefore catches a difference in the number, in the text or in the set
    // of ids.
    static std::map<juce::String, juce::String> parameterValues (const ToolRun& run)
    {
        std::map<juce::String, juce::String> values;

        for (const auto& line : run.linesStartingWith ("parameter"))
        {
            const auto parameter = ParameterLine::parse (line);
            values[parameter.id] = parameter.fields.at ("value") + " " + parameter.text;
        }

        return values;
    }

    // Needs well-formed XML: parseXML returns null for anything else, and the result is
    // dereferenced at once.
    static juce::MemoryBlock goodBlock (const juce::String& xml)
    {
        return stateBlockOf (*juce::parseXML (xml));
    }

    // Hands the module a component state the way a VST3 host does, past the
    // offline host's own check, and reads back the parameter values.
    std::map<juce::String, juce::String> loadComponentState (const juce::MemoryBlock& block)
    {
        // The block under test travels as text inside an intact outer block, so damage to it
        // reaches the module instead of stopping the outer block from being read.
        juce::XmlElement hostState ("VST3PluginState");
        hostState.createNewChildElement ("IComponent")->addTextElement (block.toBase64Encoding());
        const auto hostBlock = stateBlockOf (hostState);
        // EXPECT rather than ASSERT, here and for the exit code: ASSERT returns without a value,
        // which a function that returns a map can't do.
        EXPECT_TRUE (stateFile.getFile().replaceWithData (hostBlock.getData(), hostBlock.getSize()));
        const auto run = host ({ "--load-state-unchecked=" + stateFile.getFile().getFullPathName() });
        EXPECT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");
        return parameterValues (run);
    }

    juce::TemporaryFile stateFile { ".state" };
};

TEST_F (Vst3Module, ShowsTwoStereoBusesAndTheParameterTable)
{
    const auto run = host ({});
    ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");

    EXPECT_TRUE (run.contains (R"(bus input 0 "Input" channels 2 layout "Stereo")"));
    EXPECT_TRUE (run.contains (R"(bus output 0 "Output" channels 2 layout "Stereo")"));
    EXPECT_EQ (run.linesStartingWith ("bus").size(), 2);
    ASSERT_EQ (run.linesStartingWith ("latency").size(), 1);
    // The figure itself is left open here; the line must just be a whole number without sign or
    // fraction, as in "latency 40".
    EXPECT_TRUE (run.linesStartingWith ("latency")[0].fromFirstOccurrenceOf (" ", false, false).containsOnly ("0123456789"));
    EXPECT_TRUE (run.contains ("parameters 29"));

    const auto lines = run.linesStartingWith ("parameter");
    // ASSERT, because the loop below indexes lines by the table's size. The summary line
    // "parameters 29" must not count among them, or there would be 30.
    ASSERT_EQ (lines.size(), static_cast<int> (expectedParameters.size()));

    for (size_t index = 0; index < expectedParameters.size(); ++index)
    {
        const auto parameter = ParameterLine::parse (lines[static_cast<int> (index)]);
        const auto& expected = expectedParameters[index];
        EXPECT_EQ (parameter.index, static_cast<int> (index));
        // The table's order is checked too, since row and line are paired by index.
        EXPECT_EQ (parameter.id, expected.id);
        EXPECT_EQ (parameter.name, expected.name);
        EXPECT_EQ (parameter.text, expected.defaultText) << expected.id;
    }
}

TEST_F (Vst3Module, ParametersSetByTheHostReachTheProcessorState)
{
    auto arguments = someSettings;
    arguments.add ("--show-state");
    const auto run = host (arguments);
    ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");

    EXPECT_TRUE (run.contains ("state-block K72"));

    // The state holds plain values, not the typed text: "50 %" is stored as 0.5, and "3" typed
    // into the clipper becomes -3.0.
    for (const auto* expected : { R"(state PARAM zr_k72_phase_btn "1.0")",
                                  R"(state PARAM zr_k72_ostype_btn "2.0")",
                                  R"(state PARAM zr_k72_gainin_sldr "12.5")",
                                  R"(state PARAM zr_k72_saturation_sldr "0.5")",
                                  R"(state PARAM zr_k72_clipper_sldr "-3.0")" })
        EXPECT_TRUE (run.contains (expected)) << expected;

    const auto values = parameterValues (run);
    // The same settings as the host reads them back. at() throws for an id that is missing, which
    // fails the test instead of adding an empty entry.
    EXPECT_EQ (values.at ("zr_k72_ostype_btn"), "2 HD");
    EXPECT_EQ (values.at ("zr_k72_gainin_sldr"), "12.5 12.5 dB");
    EXPECT_EQ (values.at ("zr_k72_clipper_sldr"), "-3 -3.0dB");
}

TEST_F (Vst3Module, SavedStateRestoresTheSameValuesInAFreshInstance)
{
    auto arguments = someSettings;
    arguments.add ("--save-state=" + stateFile.getFile().getFullPathName());
    const auto saving = host (arguments);
    ASSERT_EQ (saving.exitCode, 0) << saving.lines.joinIntoString ("\n");

    const auto restoring = host ({ "--load-state=" + stateFile.getFile().getFullPathName() });
    ASSERT_EQ (restoring.exitCode, 0) << restoring.lines.joinIntoString ("\n");

    const auto fresh = host ({});
    EXPECT_EQ (parameterValues (restoring), parameterValues (saving));
    // Without this the comparison above would also pass if the settings had never been applied and
    // both runs showed the defaults.
    EXPECT_NE (parameterValues (restoring), parameterValues (fresh));
}

// Hostile component states handed to the module through the VST3 wrapper.
TEST_F (Vst3Module, MalformedStateBlocksChangeNothing)
{
    const auto defaults = parameterValues (host ({}));

    // 12.5 differs from the default of 0 dB, so a block that is wrongly accepted shows up in the
    // comparison with the defaults.
    const auto changed = goodBlock (R"(<K72><PARAM id="zr_k72_gainin_sldr" value="12.5"/></K72>)");
    const std::array<juce::MemoryBlock, 4> blocks {
        juce::MemoryBlock (changed.getData(), 8), // cut short
        juce::MemoryBlock (changed.getData(), changed.getSize() - 20), // length past the data
        goodBlock (R"(<NOTK72><PARAM id="zr_k72_gainin_sldr" value="12.5"/></NOTK72>)"), // other root
        juce::MemoryBlock (1024, true), // zeros
    };

    // The well-formed block does arrive, so the others are refused by the module.
    ASSERT_EQ (loadComponentState (changed).at ("zr_k72_gainin_sldr"), "12.5 12.5 dB");

    // The whole map is compared, so a refused block may not disturb the other parameters either.
    // The size tells the cases apart in a failure message, for example 8 or 1024 bytes.
    for (const auto& block : blocks)
        EXPECT_EQ (loadComponentState (block), defaults) << block.getSize() << " bytes";
}

// Values beyond float's range and infinities clamp into the range; only NaN
// refuses the block.
TEST_F (Vst3Module, StateValuesBeyondTheRangeClampAndNaNRefuses)
{
    // 1e40 is above the largest float, about 3.4e38, and must still end at the upper limit of 24
    // rather than be dropped; -inf ends at -24.
    const auto loaded = loadComponentState (goodBlock (R"(<K72><PARAM id="zr_k72_gainin_sldr" value="1e40"/><PARAM id="zr_k72_mainout_sldr" value="-inf"/></K72>)"));
    EXPECT_EQ (loaded.at ("zr_k72_gainin_sldr"), "24 24.0 dB");
    EXPECT_EQ (loaded.at ("zr_k72_mainout_sldr"), "-24 -24.0 dB");

    // The valid 12.5 stands before the NaN on purpose: a module that applied values while reading
    // would keep it, so matching the defaults shows that the block is refused as a whole.
    const auto refused = loadComponentState (goodBlock (R"(<K72><PARAM id="zr_k72_gainin_sldr" value="12.5"/><PARAM id="zr_k72_mainout_sldr" value="nan"/></K72>)"));
    EXPECT_EQ (refused, parameterValues (host ({})));
}

// With the processor's own bypass on, the module passes audio through
// unchanged at either precision, so the levels stay those of the input.
TEST_F (Vst3Module, RendersAGeneratedSineAtBothPrecisions)
{
    for (const auto* precision : { "32", "64" })
    {
        const juce::TemporaryFile output (".wav");
        // Half a second at 44100 Hz is 22050 samples, which blocks of 300 don't divide evenly: 73
        // full blocks leave 150 samples over.
        const auto run = host ({ "--set=zr_k72_bypass_btn=1", "--signal=sine", "--frequency=997", "--level=-6",
                                 "--seconds=0.5", "--rate=44100", "--block=300", juce::String ("--precision=") + precision,
                                 "--output=" + output.getFile().getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");

        EXPECT_TRUE (run.contains (juce::String ("precision ") + precision));
        EXPECT_TRUE (run.contains (juce::String ("render sine samples 22050 rate 44100 block 300 precision ") + precision));
        const auto input = run.linesStartingWith ("input");
        ASSERT_EQ (input.size(), 1);
        // A sine's RMS lies 3.01 dB below its peak, so -6 gives about -9.01; the prefix leaves the
        // last digit open.
        EXPECT_TRUE (input[0].startsWith ("input peak -6.00 dBFS rms -9.0")) << input[0];
        // Bypass must keep the levels, so the output line has to equal the input line but for its
        // first word.
        EXPECT_TRUE (run.contains (input[0].replace ("input", "output")));

        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        // createReaderFor hands over ownership of the reader and returns null if no registered
        // format can read the file.
        const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (output.getFile()));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->numChannels, 2u);
        EXPECT_EQ (reader->lengthInSamples, 22050);
        // The file holds floating-point samples at both processing precisions.
        EXPECT_TRUE (reader->usesFloatingPointData);
    }
}
// With the processor's own bypass on the module hands back what it was given,
// so the written file holds the generated signal itself: -6 dBFS peaks, the
// impulse on the first sample, the same signal on both channels.
TEST_F (Vst3Module, GeneratedSignalsAreWhatTheirOptionsAsk)
{
    constexpr double sampleRate = 48000.0;
    constexpr double frequency = 1000.0;
    constexpr int numSamples = 4800; // 0.1 s
    // About 0.501, the linear value of -6 dBFS.
    const auto amplitude = std::pow (10.0, -6.0 / 20.0);

    // Each kind comes with a formula for sample i, and an empty function marks noise, which has
    // none and is judged by its statistics. The sine has 48 samples per cycle, so sample 12 is its
    // first peak, at the full amplitude.
    const std::pair<const char*, std::function<double (int)>> exactSignals[] = {
        { "impulse", [&] (int i)
          { return i == 0 ? amplitude : 0.0; } },
        { "sine", [&] (int i)
          { return amplitude * std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate); } },
        { "silence", [] (int)
          { return 0.0; } },
        { "noise", nullptr },
    };

    for (const auto& [kind, expected] : exactSignals)
    {
        SCOPED_TRACE (kind);
        const juce::TemporaryFile output (".wav");
        const auto run = host ({ "--set=zr_k72_bypass_btn=1", juce::String ("--signal=") + kind, "--frequency=1000", "--level=-6",
                                 "--seconds=0.1", "--rate=48000", "--output=" + output.getFile().getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");

        const auto audio = AudioFiles::read (output.getFile(), 2).samples;
        ASSERT_EQ (audio.getNumChannels(), 2);
        ASSERT_EQ (audio.getNumSamples(), numSamples);

        for (int i = 0; i < numSamples; ++i)
        {
            // ASSERT stops at the first wrong sample; EXPECT could report up to 4800 of them.
            ASSERT_EQ (audio.getSample (1, i), audio.getSample (0, i)) << "sample " << i;

            if (expected != nullptr)
            {
                // The formula is computed in double and the file read as float. Rounding near 0.5
                // costs about 3e-8, which the tolerance of 1e-7 covers.
                ASSERT_NEAR (audio.getSample (0, i), expected (i), 1e-7) << "sample " << i;
            }
        }

        if (expected == nullptr)
        {
            // Uniform white noise: within the peak level, nearly reaching it,
            // about 4.8 dB of crest factor and no offset.
            const auto peak = static_cast<double> (audio.getMagnitude (0, 0, numSamples));
            const auto rms = static_cast<double> (audio.getRMSLevel (0, 0, numSamples));
            double sum = 0.0;

            for (int i = 0; i < numSamples; ++i)
                sum += audio.getSample (0, i);

            // The small allowance is for the amplitude itself being rounded up when stored as a
            // float.
            EXPECT_LE (peak, amplitude * (1.0 + 1e-7));
            // With 4800 uniform samples, the chance that none passes 99 % of the peak is
            // 0.99^4800, about 1e-21.
            EXPECT_GT (peak, 0.99 * amplitude);
            // Uniform noise has an RMS of its peak over the square root of 3, here about 0.289,
            // with 0.015 allowed either way.
            EXPECT_NEAR (rms, amplitude / std::sqrt (3.0), 0.03 * amplitude);
            // The mean of 4800 such samples strays by about 0.289 / sqrt (4800) = 0.004, so the
            // limit of 0.015 leaves more than three times that.
            EXPECT_NEAR (sum / numSamples, 0.0, 0.03 * amplitude);
        }
    }
}
} // namespace

// What a host's text field sends: the words the parameters show, in any
// letter case and with spaces around them.
TEST_F (Vst3Module, TypedWordsSetTheValuesTheyShow)
{
    struct TypedWord
    {
        const char* id;
        const char* typed;
        const char* shown;
    };

    // Every word asks for something other than the parameter's default, so text that was ignored
    // would show: the OS switch starts ON and gets "off", the others start at the opposite choice.
    const TypedWord words[] = {
        { "zr_k72_bypass_btn", " on ", "ON" },
        { "zr_k72_phase_btn", "ON", "ON" },
        { "zr_k72_os_btn", "off", "OFF" },
        { "zr_k72_ostype_btn", "hd", "HD" },
        { "zr_k72_delta_Btn", "On", "ON" },
        { "zr_k72_satpos_btn", "INPUT ", "INPUT" },
        { "zr_k72_routswitch_btn", "post", "Post" },
        { "zr_k72_mod_sldr", "on", "ON" },
        { "zr_k72_clipper_btn", "ON", "ON" },
        { "zr_k72_dualmono_btn", "on", "ON" },
    };

    juce::StringArray arguments;

    for (const auto& word : words)
        arguments.add (juce::String ("--set-text=") + word.id + "=" + word.typed);

    const auto run = host (arguments);
    ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");
    const auto lines = run.linesStartingWith ("set");
    // Each --set-text gives one "set" line, in the order of the arguments, which lets the loop
    // pair lines with words by index.
    ASSERT_EQ (lines.size(), static_cast<int> (std::size (words)));

    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ (ParameterLine::parse (lines[i]).text, words[i].shown) << "typed \"" << words[i].typed << "\" into " << words[i].id;

    // A run of its own, as the table already uses this parameter for HD. "INT." is also the end of
    // "VINT.", the default, so matching on part of a name could pick the wrong type.
    const auto intType = host ({ "--set-text=zr_k72_ostype_btn= int. " });
    EXPECT_EQ (ParameterLine::parse (intType.linesStartingWith ("set")[0]).text, "INT.");
}

// Loading the module names every preset in the folder, also one whose name
// leaves no room for JUCE's own temporary file name.
TEST_F (Vst3Module, LoadingNamesAPresetWithTheLongestName)
{
    const auto presets = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Orvant Kesmir/K72 Dravon/Presets");
    ASSERT_TRUE (presets.createDirectory());
    // 61 times "Long" is 244 characters, and ".K72Preset" makes 254, one short of the 255 that
    // common file systems allow for a name.
    const auto baseName = juce::String::repeatedString ("Long", 61);
    const auto file = presets.getChildFile (baseName + ".K72Preset");
    const auto block = goodBlock (R"(<K72><PARAM id="zr_k72_gainin_sldr" value="3"/></K72>)");
    // replaceWithData writes through a temporary file with a longer name, which wouldn't fit here.
    // appendData writes to the file directly, creating it if needed, but would add to an existing
    // one, so the preset must not be there beforehand.
    ASSERT_TRUE (file.appendData (block.getData(), block.getSize()));

    const auto run = host ({});
    ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");

    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    const auto xml = juce::AudioProcessor::getXmlFromBinary (written.getData(), static_cast<int> (written.getSize()));
    ASSERT_NE (xml, nullptr);
    const auto* name = xml->getChildByAttribute ("id", "zr_k72_presetname");
    // The block written above had no such element, so finding one shows that the module rewrote
    // the file.
    ASSERT_NE (name, nullptr);
    EXPECT_EQ (name->getStringAttribute ("value"), baseName);
    // Every later instance would list this preset, so it is removed again.
    EXPECT_TRUE (file.deleteFile());
}
