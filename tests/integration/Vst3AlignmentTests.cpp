// Dry and wet in line, measured through the built VST3 as a user would: the
// wet path's delay against the latency the module reports, what Delta leaves
// of a sine, and the host's bypass against the same latency.

#include "ToolRun.h"
#include "tools/common/AudioFiles.h"
#include "unit/support/AudioChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
struct Mode
{
    const char* name;
    int osSwitch, osType;
};

const Mode modes[] = { { "off", 0, 0 }, { "VINT.", 1, 0 }, { "INT.", 1, 1 }, { "HD", 1, 2 } };

juce::StringArray modeSettings (const Mode& mode, bool clipper)
{
    return { "--set=zr_k72_os_btn=" + juce::String (mode.osSwitch),
             "--set=zr_k72_ostype_btn=" + juce::String (mode.osType),
             "--set=zr_k72_clipper_btn=" + juce::String (clipper ? 1 : 0) };
}

// A render of the input file into the output file in the mode.
juce::StringArray renderSettings (const Mode& mode, bool clipper, const juce::File& input, const juce::File& output)
{
    auto arguments = modeSettings (mode, clipper);
    arguments.addArray ({ "--input=" + input.getFullPathName(), "--output=" + output.getFullPathName() });
    return arguments;
}

juce::String describe (const Mode& mode, bool clipper, double sampleRate)
{
    return juce::String (mode.name) + (clipper ? " with the clipper" : "") + " at " + juce::String (sampleRate) + " Hz";
}

// Stereo white noise of the given peak, written to the file for a render to read.
juce::AudioBuffer<float> writeNoise (const juce::File& file, double sampleRate, double seconds, float peak, int seed)
{
    juce::AudioBuffer<float> noise (2, static_cast<int> (sampleRate * seconds));
    juce::Random random (seed);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < noise.getNumSamples(); ++i)
            noise.setSample (channel, i, peak * (2.0f * random.nextFloat() - 1.0f));

    AudioFiles::writeWav (file, noise, sampleRate, 32);
    return noise;
}

int reportedLatency (const ToolRun& run)
{
    return run.linesStartingWith ("latency")[0].fromFirstOccurrenceOf (" ", false, false).getIntValue();
}

// The wet path's delay in samples: the peak of its impulse response, taken as
// the cross-correlation of the output with the white input around the
// reported latency, and refined with a parabola through the three top values.
double measuredDelay (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output, int around)
{
    constexpr int searched = 8;
    const auto from = around + searched + 1;
    const auto to = input.getNumSamples() - searched - 1;
    std::vector<double> correlation;

    for (int lag = around - searched; lag <= around + searched; ++lag)
    {
        double sum = 0.0;

        for (int channel = 0; channel < 2; ++channel)
            for (int i = from; i < to; ++i)
                sum += static_cast<double> (output.getSample (channel, i)) * input.getSample (channel, i - lag);

        correlation.push_back (sum);
    }

    const auto peak = static_cast<int> (std::distance (correlation.begin(), std::max_element (correlation.begin() + 1, correlation.end() - 1)));
    const auto left = correlation[static_cast<size_t> (peak - 1)];
    const auto centre = correlation[static_cast<size_t> (peak)];
    const auto right = correlation[static_cast<size_t> (peak + 1)];
    return around - searched + peak + 0.5 * (left - right) / (left - 2.0 * centre + right);
}

// The whole-sample shift by which the output repeats the input exactly over
// the window, or -1 when no shift up to `longest` does.
int exactShift (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output, juce::Range<int> window, int longest)
{
    const auto repeatsAt = [&] (int shift)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (auto i = window.getStart(); i < window.getEnd(); ++i)
                if (output.getSample (channel, i) != input.getSample (channel, i - shift))
                    return false;

        return true;
    };

    for (int shift = 0; shift <= longest; ++shift)
        if (repeatsAt (shift))
            return shift;

    return -1;
}

// The RMS of the second half of a render, once every glide has ended.
double settledRmsDb (const juce::AudioBuffer<float>& audio)
{
    return juce::Decibels::gainToDecibels (rmsFrom (audio, audio.getNumSamples() / 2), -200.0);
}
} // namespace

TEST (Vst3Alignment, WetPathIsDelayedByExactlyTheReportedLatency)
{
    const juce::TemporaryFile inputFile (".wav"), outputFile (".wav");

    for (const auto sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        // Quiet white noise, so the saturation stays all but linear.
        const auto input = writeNoise (inputFile.getFile(), sampleRate, 0.5, 0.03f, 3);

        for (const auto& mode : modes)
        {
            for (const auto clipper : { false, true })
            {
                SCOPED_TRACE (describe (mode, clipper, sampleRate));
                const auto run = ToolRun::of (BuiltFiles::host(), BuiltFiles::vst3Bundle(), renderSettings (mode, clipper, inputFile.getFile(), outputFile.getFile()));
                ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");

                const auto latency = reportedLatency (run);
                const auto delay = measuredDelay (input, AudioFiles::read (outputFile.getFile(), 2).samples, latency);
                EXPECT_NEAR (delay, latency, 0.05);
            }
        }
    }
}

// Delta plays the wet path minus the aligned dry path. Half a sample out of
// line leaves about -32 dBFS of a -6 dBFS sine at the defaults; in line, every
// mode leaves close to what OS off leaves (-58.6 dBFS). What remains above it
// in VINT. and HD (up to 3.6 dB at 44.1 kHz) is at the fundamental and does
// not shrink with any other alignment: the oversampled saturation itself.
TEST (Vst3Alignment, DeltaLeavesTheSameResidueInEveryMode)
{
    for (const auto sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        std::map<juce::String, double> residues;
        const juce::TemporaryFile outputFile (".wav");

        for (const auto& mode : modes)
        {
            auto arguments = modeSettings (mode, false);
            arguments.addArray ({ "--set=zr_k72_delta_Btn=1", "--signal=sine", "--frequency=1000", "--level=-6", "--rate=" + juce::String (sampleRate),
                                  "--output=" + outputFile.getFile().getFullPathName() });
            const auto run = ToolRun::of (BuiltFiles::host(), BuiltFiles::vst3Bundle(), arguments);
            ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");
            residues[mode.name] = settledRmsDb (AudioFiles::read (outputFile.getFile(), 2).samples);
        }

        for (const auto& mode : modes)
        {
            EXPECT_LT (residues[mode.name], residues["off"] + 4.0) << mode.name << " at " << sampleRate << " Hz";
        }
    }
}

// A host that bypasses the module keeps compensating the latency the module
// reports, so the bypassed audio must come out exactly that late, or a
// bypassed track runs ahead of its neighbours. The bypass path glides to its
// delay over the first second after the first prepare; it is compared after that.
TEST (Vst3Alignment, HostBypassIsDelayedByExactlyTheReportedLatency)
{
    // The bypass parameter JUCE's VST3 wrapper adds ('byps').
    const juce::String hostBypass { "--set=1652125811=1" };
    const juce::TemporaryFile inputFile (".wav"), outputFile (".wav");

    for (const auto sampleRate : { 44100.0, 96000.0 })
    {
        const auto input = writeNoise (inputFile.getFile(), sampleRate, 1.5, 0.5f, 5);
        const juce::Range<int> afterTheGlide { static_cast<int> (sampleRate * 1.1), input.getNumSamples() };

        for (const auto& mode : modes)
        {
            for (const auto clipper : { false, true })
            {
                SCOPED_TRACE (describe (mode, clipper, sampleRate));
                auto arguments = renderSettings (mode, clipper, inputFile.getFile(), outputFile.getFile());
                const auto playing = ToolRun::of (BuiltFiles::host(), BuiltFiles::vst3Bundle(), arguments);
                arguments.add (hostBypass);
                const auto bypassed = ToolRun::of (BuiltFiles::host(), BuiltFiles::vst3Bundle(), arguments);
                ASSERT_EQ (bypassed.exitCode, 0) << bypassed.lines.joinIntoString ("\n");

                const auto latency = reportedLatency (playing);
                EXPECT_EQ (reportedLatency (bypassed), latency);
                EXPECT_EQ (exactShift (input, AudioFiles::read (outputFile.getFile(), 2).samples, afterTheGlide, 500), latency);
            }
        }
    }
}
