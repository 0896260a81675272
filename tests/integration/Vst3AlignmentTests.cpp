// Dry and wet in line, measured through the built VST3 as a user would: the
// wet path's delay against the latency the module reports, and what Delta
// leaves of a sine.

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
        juce::AudioBuffer<float> input (2, static_cast<int> (sampleRate / 2));
        juce::Random random (3);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < input.getNumSamples(); ++i)
                input.setSample (channel, i, 0.03f * (2.0f * random.nextFloat() - 1.0f));

        AudioFiles::writeWav (inputFile.getFile(), input, sampleRate, 32);

        for (const auto& mode : modes)
        {
            for (const auto clipper : { false, true })
            {
                SCOPED_TRACE (juce::String (mode.name) + (clipper ? " with the clipper" : "") + " at " + juce::String (sampleRate) + " Hz");
                auto arguments = modeSettings (mode, clipper);
                arguments.addArray ({ "--input=" + inputFile.getFile().getFullPathName(), "--output=" + outputFile.getFile().getFullPathName() });
                const auto run = ToolRun::of (BuiltFiles::host(), BuiltFiles::vst3Bundle(), arguments);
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
