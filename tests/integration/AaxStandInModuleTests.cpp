#include "ToolRun.h"

#include <gtest/gtest.h>

namespace
{
class AaxStandInModule : public testing::Test
{
protected:
    static ToolRun load (const juce::StringArray& arguments)
    {
        return ToolRun::of (BuiltFiles::aaxLoader(), BuiltFiles::aaxBundle(), arguments);
    }
};

TEST_F (AaxStandInModule, EntryPointsAnswerAndDescribeThePlugin)
{
    const auto run = load ({});
    ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");

    EXPECT_EQ (run.linesStartingWith ("entry"),
               juce::StringArray ({ "entry ACFRegisterPlugin", "entry ACFRegisterComponent", "entry ACFGetClassFactory",
                                    "entry ACFCanUnloadNow", "entry ACFStartup", "entry ACFShutdown", "entry ACFGetSDKVersion" }));
    EXPECT_TRUE (run.contains ("interface-version 1"));
    EXPECT_TRUE (run.contains (R"(plugin "K72 Dravon" manufacturer "Orvant Kesmir" version "1.1.2" version-code 0x10102 )"
                               R"(manufacturer-code Orvt product-code D7vq categories 65 EQ Harmonic)"));
    EXPECT_TRUE (run.contains (R"(component 0 effect-id "com.orvantkesmir.k72dravon" wrapper "AAX" inputs 2 outputs 2 parameters 30)"));

    // The instance counts while it lives; the module unloads once it is gone.
    EXPECT_EQ (run.linesStartingWith ("can-unload"), juce::StringArray ({ "can-unload busy", "can-unload ok" }));
    EXPECT_TRUE (run.contains ("shutdown ok"));
}

TEST_F (AaxStandInModule, HasTheGainReductionMeterAsThirtiethParameter)
{
    const auto run = load ({});
    const auto lines = run.linesStartingWith ("parameter");
    ASSERT_EQ (lines.size(), 30) << run.lines.joinIntoString ("\n");

    for (int index = 0; index < lines.size(); ++index)
    {
        const auto parameter = ParameterLine::parse (lines[index]);
        const auto isLast = index == lines.size() - 1;
        EXPECT_EQ (parameter.index, index);
        EXPECT_EQ (parameter.fields.at ("category") == "compressorLimiterGainReductionMeter", isLast) << parameter.id;
    }

    const auto gainReduction = ParameterLine::parse (lines[29]);
    EXPECT_EQ (gainReduction.id, "zr_k755_gainreduction_val");
    EXPECT_EQ (gainReduction.name, "GR");
    // Its default of 5 lies above the range and is clamped to the top.
    EXPECT_EQ (gainReduction.fields.at ("default"), "1");
    EXPECT_EQ (gainReduction.text, "1");
}

// A -12 dBFS sine rendered through an instance, with the output's peak level
// the processor's chain gives it: Main Out reaches the dry part of the mix only
// before the mix, and the first saturation pair's make-up gain brings a quiet
// sine back to about its input level.
TEST_F (AaxStandInModule, InstanceRendersATestSignal)
{
    struct RenderCase
    {
        const char* name;
        juce::StringArray settings; // normalised values
        double outputPeakDb;
        double tolerance;
    };

    const RenderCase cases[] = {
        { "defaults", {}, -12.02, 0.05 },
        { "Mix 100 %, Main Out -24 dB, Route SW Pre", { "--set=zr_k72_mix_sldr=1", "--set=zr_k72_mainout_sldr=0" }, -36.0, 0.005 },
        { "Mix 100 %, Main Out -24 dB, Route SW Post", { "--set=zr_k72_mix_sldr=1", "--set=zr_k72_mainout_sldr=0", "--set=zr_k72_routswitch_btn=1" }, -12.0, 0.005 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto arguments = c.settings;
        arguments.addArray ({ "--signal=sine", "--level=-12", "--seconds=0.25", "--block=100" });
        const auto run = load (arguments);
        ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");

        const auto input = run.linesStartingWith ("input");
        const auto output = run.linesStartingWith ("output");
        ASSERT_EQ (input.size(), 1);
        ASSERT_EQ (output.size(), 1);
        EXPECT_TRUE (input[0].startsWith ("input peak -12.00 dBFS")) << input[0];
        ASSERT_TRUE (output[0].startsWith ("output peak ")) << output[0];
        const auto peakDb = output[0].fromFirstOccurrenceOf ("output peak ", false, false).upToFirstOccurrenceOf (" ", false, false);
        EXPECT_TRUE (peakDb.containsOnly ("-.0123456789")) << output[0];
        EXPECT_NEAR (peakDb.getDoubleValue(), c.outputPeakDb, c.tolerance) << output[0];
    }
}
} // namespace
