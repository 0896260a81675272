// The built modules under what real hosts hand over: blocks longer than
// announced, and samples that no signal should hold.

#include "ToolRun.h"
#include "tools/common/AudioFiles.h"
#include "unit/support/AudioChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct Mode
{
    const char* name;
    const char* osSwitch;
    const char* osType; // normalised: VINT. 0, INT. 0.5, HD 1
    const char* clipSwitch;
};

const Mode modes[] = {
    { "off", "0", "0", "0" },
    { "VINT.", "1", "0", "0" },
    { "INT.", "1", "0.5", "0" },
    { "HD", "1", "1", "0" },
    { "off, clipper", "0", "0", "1" },
    { "VINT., clipper", "1", "0", "1" },
    { "INT., clipper", "1", "0.5", "1" },
    { "HD, clipper", "1", "1", "1" },
};

juce::StringArray normalisedSettings (const Mode& mode)
{
    return { juce::String ("--set=zr_k72_os_btn=") + mode.osSwitch,
             juce::String ("--set=zr_k72_ostype_btn=") + mode.osType,
             juce::String ("--set=zr_k72_clipper_btn=") + mode.clipSwitch,
             "--set=zr_k72_gainin_sldr=0.8" };
}
} // namespace

// "output peak P dBFS rms R dBFS": P and R.
static std::pair<double, double> outputLevels (const ToolRun& run)
{
    const auto fields = juce::StringArray::fromTokens (run.linesStartingWith ("output").joinIntoString (" "), " ", "");
    return { fields[2].getDoubleValue(), fields[5].getDoubleValue() };
}

// The AAX stand-in passes the host's blocks on as they come. Prepared for 64
// samples and handed blocks of up to 8192, every mode gives the levels that
// 64-sample blocks give (the filters' random drift keeps two renders from
// matching bit for bit), and the clipper's 0 dB ceiling holds.
TEST (HostBlocks, BlocksLongerThanAnnouncedGiveTheOutputOfAnnouncedOnes)
{
    for (const auto& mode : modes)
    {
        SCOPED_TRACE (mode.name);
        auto arguments = normalisedSettings (mode);
        arguments.addArray ({ "--signal=noise", "--seconds=2", "--block=64" });
        const auto announced = ToolRun::of (BuiltFiles::aaxLoader(), BuiltFiles::aaxBundle(), arguments);
        arguments.add ("--host-blocks=4096,64,8192,1024,513");
        const auto longer = ToolRun::of (BuiltFiles::aaxLoader(), BuiltFiles::aaxBundle(), arguments);

        ASSERT_EQ (announced.exitCode, 0) << announced.lines.joinIntoString ("\n");
        ASSERT_EQ (longer.exitCode, 0) << longer.lines.joinIntoString ("\n");
        const auto [announcedPeak, announcedRms] = outputLevels (announced);
        const auto [longerPeak, longerRms] = outputLevels (longer);
        EXPECT_NEAR (longerPeak, announcedPeak, 0.05);
        EXPECT_NEAR (longerRms, announcedRms, 0.05);

        if (juce::String (mode.clipSwitch) == "1")
        {
            EXPECT_LT (longerPeak, 0.1);
        }
    }
}

// Bursts of NaN, infinities and the largest floats at IN Drive +24 dB, in both
// precisions: the output stays finite, and once the filters have forgotten
// the bursts it is as loud as a render that never had them.
TEST (HostBlocks, NonFiniteAndHugeInputLeavesTheVst3Finite)
{
    constexpr double sampleRate = 44100.0;
    const auto length = static_cast<int> (3 * sampleRate);
    const auto comparedFrom = static_cast<int> (2 * sampleRate);
    const juce::TemporaryFile cleanFile (".wav"), burstFile (".wav"), outputFile (".wav");

    juce::AudioBuffer<float> clean (2, length);
    juce::Random random (21);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
            clean.setSample (channel, i, 0.25f * (2.0f * random.nextFloat() - 1.0f));

    auto bursts = clean;
    const float values[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 3.0e38f, -3.0e38f };

    for (int burst = 0; burst < 5; ++burst)
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 300; ++i)
                bursts.setSample (channel, 4000 + 6000 * burst + i, values[burst]);

    AudioFiles::writeWav (cleanFile.getFile(), clean, sampleRate, 32);
    AudioFiles::writeWav (burstFile.getFile(), bursts, sampleRate, 32);

    const auto render = [&outputFile] (const juce::StringArray& settings, const juce::File& input)
    {
        auto arguments = settings;
        arguments.addArray ({ "--set=zr_k72_gainin_sldr=24", "--input=" + input.getFullPathName(), "--output=" + outputFile.getFile().getFullPathName() });
        const auto run = ToolRun::of (BuiltFiles::host(), BuiltFiles::vst3Bundle(), arguments);
        EXPECT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");
        return AudioFiles::read (outputFile.getFile(), 2).samples;
    };

    for (const auto& mode : modes)
    {
        for (const auto* precision : { "--precision=32", "--precision=64" })
        {
            SCOPED_TRACE (juce::String (mode.name) + " " + precision);
            const juce::StringArray settings { juce::String ("--set=zr_k72_os_btn=") + mode.osSwitch,
                                               juce::String ("--set=zr_k72_ostype_btn=") + juce::String (juce::String (mode.osType).getDoubleValue() * 2.0),
                                               juce::String ("--set=zr_k72_clipper_btn=") + mode.clipSwitch,
                                               precision };
            const auto output = render (settings, burstFile.getFile());
            ASSERT_TRUE (allFinite (output));
            const auto expected = render (settings, cleanFile.getFile());
            EXPECT_NEAR (juce::Decibels::gainToDecibels (rmsFrom (output, comparedFrom)), juce::Decibels::gainToDecibels (rmsFrom (expected, comparedFrom)), 0.05);
        }
    }
}
