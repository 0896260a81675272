/*
 * Renders an impulse through the built module once per oversampling mode at 44.1 and 96 kHz, and
 * checks that the dry signal comes out later by exactly the latency the module reports.
 * writeImpulse makes the input once per rate, the host tool renders it with the mode's two
 * parameters set, and samplesAbove finds where the impulse landed. The figures in expectedLatency
 * are constants, so the report and the measured delay are each held against a value the module has
 * no part in.
 */
#include "ToolRun.h"
#include "tools/common/AudioFiles.h"

#include <gtest/gtest.h>

namespace
{
struct OversamplingMode
{
    const char* name;
    int osSwitch, osType;
};

constexpr int vintageType = 0;
constexpr int integerType = 1;

const OversamplingMode modes[] = {
    { "off", 0, vintageType },
    { "VINT.", 1, vintageType },
    { "INT.", 1, integerType },
    { "HD", 1, 2 },
};

// The latency the module should report: the two saturation stages'
// oversamplers made whole together (2x 49 + 49, 4x 59.5 + 59.5, 8x 64.25 +
// 64.25), or the vintage oversampler's 19.75 + 19.75 made whole.
int expectedLatency (const OversamplingMode& mode, double sampleRate)
{
    // The switch is tested before the type: with oversampling off the type plays no part.
    if (mode.osSwitch == 0)
        return 0;

    if (mode.osType == vintageType)
        return 40;

    if (mode.osType == integerType)
        return 98;

    // Up to 48 kHz the 8x figure applies, 64.25 + 64.25 = 128.5, rounded up to 129; above that the
    // 4x one, 59.5 + 59.5 = 119.
    return sampleRate <= 48000.0 ? 129 : 119;
}

// One second of stereo silence with a unit impulse half-way, late enough for
// the mixer and the dry delay to have settled after the start.
void writeImpulse (const juce::File& file, double sampleRate, int at)
{
    juce::AudioBuffer<float> audio (2, static_cast<int> (sampleRate));
    audio.clear();
    audio.setSample (0, at, 1.0f);
    audio.setSample (1, at, 1.0f);
    AudioFiles::writeWav (file, audio, sampleRate, 32);
}

// Samples of a channel whose magnitude passes the threshold.
std::vector<int> samplesAbove (const juce::AudioBuffer<float>& audio, int channel, float threshold)
{
    std::vector<int> found;

    for (int i = 0; i < audio.getNumSamples(); ++i)
        if (std::abs (audio.getSample (channel, i)) > threshold)
            found.push_back (i);

    return found;
}

TEST (Vst3Latency, FullyDryImpulseArrivesExactlyTheReportedLatencyLate)
{
    const juce::TemporaryFile input (".wav");
    const juce::TemporaryFile output (".wav");

    for (const auto sampleRate : { 44100.0, 96000.0 })
    {
        const auto impulseAt = static_cast<int> (sampleRate / 2);
        writeImpulse (input.getFile(), sampleRate, impulseAt);

        for (const auto& mode : modes)
        {
            SCOPED_TRACE (juce::String (mode.name) + " at " + juce::String (sampleRate) + " Hz");
            const auto run = ToolRun::of (BuiltFiles::host(), BuiltFiles::vst3Bundle(),
                                          { "--set=zr_k72_os_btn=" + juce::String (mode.osSwitch),
                                            "--set=zr_k72_ostype_btn=" + juce::String (mode.osType),
                                            "--set=zr_k72_mix_sldr=1",
                                            "--input=" + input.getFile().getFullPathName(),
                                            "--output=" + output.getFile().getFullPathName() });
            ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");

            const auto latency = expectedLatency (mode, sampleRate);
            EXPECT_TRUE (run.contains ("latency " + juce::String (latency))) << run.linesStartingWith ("latency").joinIntoString (", ");

            const auto rendered = AudioFiles::read (output.getFile(), 2).samples;

            for (int channel = 0; channel < 2; ++channel)
            {
                // One sample may pass the threshold, and at one place: at 44.1 kHz with INT. that
                // is 22050 + 98 = 22148. A delay that was off by a fraction of a sample would
                // spread the impulse over its neighbours and fail here.
                EXPECT_EQ (samplesAbove (rendered, channel, 1e-6f), std::vector<int> { impulseAt + latency }) << "channel " << channel;
                EXPECT_EQ (rendered.getSample (channel, impulseAt + latency), 1.0f) << "channel " << channel;
            }
        }
    }
}
} // namespace
