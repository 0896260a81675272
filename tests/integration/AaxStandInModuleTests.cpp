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

TEST_F (AaxStandInModule, InstanceRendersATestSignal)
{
    const auto run = load ({ "--signal=sine", "--level=-12", "--seconds=0.25", "--block=100" });
    ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");

    const auto input = run.linesStartingWith ("input");
    const auto output = run.linesStartingWith ("output");
    ASSERT_EQ (input.size(), 1);
    ASSERT_EQ (output.size(), 1);
    EXPECT_TRUE (input[0].startsWith ("input peak -12.00 dBFS")) << input[0];
    EXPECT_FALSE (output[0].contains ("nan") || output[0].contains ("-inf")) << output[0];
}
} // namespace
