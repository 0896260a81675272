/*
 * Checks the parameter list a host gets from the processor, then the texts those parameters show
 * and accept. A hand-written table holds the expected ids, ranges and defaults in host order, and
 * one helper walks it side by side with the processor's own list, for builds with and without the
 * gain reduction meter. The text tests go through the parameter objects as a host does: a plain
 * value is normalised to 0..1, turned into text, or a typed text is turned back into a normalised
 * value. Each test makes its own processor, so none depends on another having run.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

using namespace ProcessorTestSupport;

namespace
{
// One row of the expected list. A row's place in the table is its parameter index, so a parameter
// added or moved in the processor needs the same change here.
struct ExpectedParameter
{
    // Compared with letter case, so the capital B in zr_k72_delta_Btn has to stay.
    const char* id;
    // Compared to the last character, including the space that ends "Sat. @ ".
    const char* name;
    float minimum;
    float maximum;
    // Values snap to multiples of this step above the minimum. Clip SW and Dual Mono are switches
    // with a step of 0.1, so they can also hold values between off and on.
    float interval;
    // The exponent JUCE applies to the linear proportion when it normalises a value. For IN Drive,
    // 0 dB lies at 6/30 = 0.2 of the range, and 0.2^0.425 is about 0.50, so it sits near the
    // middle of the knob.
    float skew;
    float defaultValue; // as the host sees it, after JUCE's clamping
};

// Written out from the product's parameter list rather than from the
// identifier constants, so that a mistyped constant shows up here.
const ExpectedParameter expectedLayout[] = {
    { "zr_k72_infodump_btn", "InfoDump", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "zr_k72_bypass_btn", "Bypass", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "zr_k72_phase_btn", "Polarity Flip", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "zr_k72_ostype_btn", "OS Type", 0.0f, 2.0f, 1.0f, 1.0f, 0.0f },
    { "zr_k72_os_btn", "OS SW", 0.0f, 1.0f, 1.0f, 1.0f, 1.0f },
    { "zr_k72_delta_Btn", "Delta", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "zr_k72_o2_btn", "O2 SW", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "zr_k72_oomph_btn", "Oomph SW", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "zr_k72_poomph_btn", "Poomph SW", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "zr_k72_satpos_btn", "Sat. @ ", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "zr_k72_routswitch_btn", "Route SW", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "zr_k72_sweet_btn", "Sweet SW", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "zr_k72_mod_sldr", "MOD", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "zr_k72_saturation_sldr", "Sat", 0.0f, 1.5f, 0.00001f, 0.635f, 0.0f },
    { "zr_k72_oomph_sldr", "Oomph", 10.0f, 45.0f, 0.1f, 1.0f, 10.0f },
    { "zr_k72_poomph_sldr", "Poomph", 45.0f, 82.0f, 0.1f, 1.0f, 45.0f },
    { "zr_k72_gainin_sldr", "IN Drive", -6.0f, 24.0f, 0.01f, 0.425f, 0.0f },
    { "zr_k72_mix_sldr", "Mix", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f },
    { "zr_k72_mainout_sldr", "Main Out", -24.0f, 6.0f, 0.01f, 3.1f, 0.0f },
    { "zr_k72_o2_sldr", "O2", 0.0f, 100.0f, 0.1f, 1.0f, 0.0f },
    { "zr_k72_clipper_sldr", "Clip", -18.0f, 0.0f, 0.1f, 1.0f, 0.0f },
    { "zr_k72_sweet_sldr", "Sweet", 0.0f, 100.0f, 0.1f, 1.0f, 0.0f },
    { "zr_k72_sweetfine_sldr", "Sweet FT", -5.0f, 5.0f, 0.1f, 1.0f, 0.0f },
    { "zr_k72_clipper_btn", "Clip SW", 0.0f, 1.0f, 0.1f, 1.0f, 0.0f },
    { "zr_k72_clipperoutgain_sldr", "Clip Out", -18.0f, 9.0f, 0.1f, 1.0f, 0.0f },
    { "zr_k72_dualmono_btn", "Dual Mono", 0.0f, 1.0f, 0.1f, 1.0f, 0.0f },
    { "zr_k72_oomphsmoothing_sldr", "Oomph Attn", 0.0f, 100.0f, 1.0f, 1.0f, 0.0f },
    { "zr_k72_poomphsmoothing_sldr", "Poomph Attn", 0.0f, 100.0f, 1.0f, 1.0f, 0.0f },
    { "zr_k72_clip_knee_sldr", "Clip Knee", 0.0f, 8.5f, 0.1f, 1.0f, 0.0f },
    { "zr_k755_gainreduction_val", "GR", 0.0f, 1.0f, 0.001f, 1.0f, 1.0f },
};

// The number of rows ahead of GR. GR has to stay the last row, because builds without the meter
// are checked by stopping the walk here.
constexpr int commonParameterCount = 29;

// Compares the processor with the first expectedCount rows, index by index. A failed ASSERT leaves
// only this function, so the calling test still runs its remaining checks.
void expectLayout (PluginProcessor& processor, int expectedCount)
{
    const auto& parameters = processor.getParameters();
    // Both sizes must match before the loop, since it indexes the two lists with the same counter.
    ASSERT_EQ (parameters.size(), expectedCount);
    ASSERT_EQ (processor.parameterIds.size(), expectedCount);

    for (int index = 0; index < expectedCount; ++index)
    {
        const auto& expected = expectedLayout[index];
        SCOPED_TRACE (expected.id);

        EXPECT_EQ (processor.parameterIds[index], expected.id);

        // The list holds base class pointers, and the range and conversion calls below need the
        // float type. The null check ends the walk before a parameter of another type is
        // dereferenced.
        auto* p = dynamic_cast<juce::AudioParameterFloat*> (parameters[index]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), expected.id);
        EXPECT_EQ (p->getVersionHint(), 1);
        EXPECT_EQ (p->getName (100), expected.name);
        EXPECT_TRUE (p->getLabel().isEmpty());
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());

        const auto& range = p->getNormalisableRange();
        // Exact float equality is intended: the limits, step and skew are stored settings and not
        // results of arithmetic.
        EXPECT_EQ (range.start, expected.minimum);
        EXPECT_EQ (range.end, expected.maximum);
        EXPECT_EQ (range.interval, expected.interval);
        EXPECT_EQ (range.skew, expected.skew);
        EXPECT_FALSE (range.symmetricSkew);

        // AudioParameterFloat makes its override of getDefaultValue private, while the base class
        // keeps it public, so the call goes through the base.
        const auto& asParameter = static_cast<const juce::AudioProcessorParameter&> (*p);
        // The default comes back normalised, so it passes through the skew again before the
        // comparison, which allows a few units of float rounding.
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (asParameter.getDefaultValue()), expected.defaultValue);
        EXPECT_FLOAT_EQ (rawValue (processor, expected.id), expected.defaultValue);

        // Only the meter carries a special category, by which a host can tell it from a control.
        const auto expectedCategory = juce::String (expected.id) == "zr_k755_gainreduction_val"
                                          ? juce::AudioProcessorParameter::compressorLimiterGainReductionMeter
                                          : juce::AudioProcessorParameter::genericParameter;
        EXPECT_EQ (p->getCategory(), expectedCategory);
    }
}
} // namespace

// An undefined wrapper and VST3 must give the same list. Looking GR up by id as well shows that it
// is absent from the value tree state, not just from the positions checked.
TEST (ParameterTable, PlainAndVst3BuildsHaveTheTwentyNineCommonParameters)
{
    for (const auto type : { juce::AudioProcessor::wrapperType_Undefined, juce::AudioProcessor::wrapperType_VST3 })
    {
        SCOPED_TRACE (juce::AudioProcessor::getWrapperTypeDescription (type));
        const auto processor = makeProcessor (type);
        expectLayout (*processor, commonParameterCount);
        EXPECT_EQ (processor->getValueTreeState().getParameter (gainReductionId), nullptr);
    }
}

// With the meter at index 29, the other parameters keep indices 0 to 28 in each wrapper tested
// here.
TEST (ParameterTable, AaxBuildAddsTheGainReductionMeterLast)
{
    const auto processor = makeProcessor (juce::AudioProcessor::wrapperType_AAX);
    expectLayout (*processor, commonParameterCount + 1);
}

// The first lookup differs from the real id only in the b of Btn, the second in every letter. Both
// must find nothing.
TEST (ParameterTable, ParameterIdsAreCaseSensitive)
{
    const auto processor = makeProcessor();
    EXPECT_EQ (processor->getValueTreeState().getParameter ("zr_k72_delta_btn"), nullptr);
    EXPECT_EQ (processor->getValueTreeState().getParameter ("ZR_K72_BYPASS_BTN"), nullptr);
}

// Two tables, one for each direction: plain value to shown text, and typed text to plain value.
TEST (ParameterTable, ValueTextsAndTypedTexts)
{
    // The AAX build holds every parameter, GR included.
    const auto processor = makeProcessor (juce::AudioProcessor::wrapperType_AAX);

    struct ValueText
    {
        const juce::String& id;
        // A plain value, not a normalised one; the loop converts it.
        float value;
        const char* text;
    };

    // The rows at 0.5 and 0.6 pin the switching point of the two stepped switches: exactly one
    // half still reads OFF. Clip Knee drops a zero decimal, so 3 shows as "3 dB" but 8.5 as "8.5
    // dB".
    const ValueText valueTexts[] = {
        { infoDumpId, 0.0f, " " },
        { infoDumpId, 1.0f, " " },
        { bypassId, 1.0f, "ON" },
        { bypassId, 0.0f, "OFF" },
        { osTypeId, 0.0f, "VINT." },
        { osTypeId, 1.0f, "INT." },
        { osTypeId, 2.0f, "HD" },
        { satPositionId, 1.0f, "INPUT" },
        { satPositionId, 0.0f, "OUTPUT" },
        { routeSwitchId, 1.0f, "Post" },
        { routeSwitchId, 0.0f, "Pre" },
        { clipperSwitchId, 0.6f, "ON" },
        { clipperSwitchId, 0.5f, "OFF" },
        { dualMonoId, 0.6f, "ON" },
        { dualMonoId, 0.5f, "OFF" },
        { saturationId, 1.5f, "150.0 %" },
        { saturationId, 0.5f, "50.0 %" },
        // Scaled in single precision: the widened values would print 0.5, 1.2 and 149.7.
        { saturationId, 0.0055f, "0.6 %" },
        { saturationId, 0.0115f, "1.1 %" },
        { saturationId, 1.4965f, "149.6 %" },
        { oomphId, 10.0f, "10.0Hz" },
        { poomphId, 82.0f, "82.0Hz" },
        { gainInId, -6.0f, "-6.0 dB" },
        { gainInId, -0.04f, "-0.0 dB" },
        { gainInId, 12.34f, "12.3 dB" },
        { mixId, 1.0f, "100.0 %D" },
        { mixId, 0.25f, "25.0 %D" },
        { mainOutId, 6.0f, "6.0 dB" },
        { mainOutId, -24.0f, "-24.0 dB" },
        { o2Id, 50.0f, "50.0%" },
        { clipperId, -18.0f, "-18.0dB" },
        { sweetId, 100.0f, "100.0%" },
        { sweetFineId, -5.0f, "-5.0dB" },
        { clipperOutGainId, 9.0f, "9.0 dB" },
        { oomphSmoothingId, 37.0f, "37 %" },
        { poomphSmoothingId, 100.0f, "100 %" },
        { clipKneeId, 8.5f, "8.5 dB" },
        { clipKneeId, 3.0f, "3 dB" },
        { gainReductionId, 0.25f, "0.25" },
        { gainReductionId, 0.001f, "0.001" },
    };

    for (const auto& row : valueTexts)
    {
        SCOPED_TRACE (row.id + " at " + juce::String (row.value));
        auto& p = parameter (*processor, row.id);
        // The text is made from the value after normalising and snapping. A maximum length of 0
        // must not shorten it.
        EXPECT_EQ (p.getText (p.convertTo0to1 (row.value), 0), row.text);
    }

    struct TypedText
    {
        const juce::String& id;
        const char* text;
        float value; // after JUCE's clamping and snapping
    };

    // Clip reads a typed number as a cut whatever its sign, so 3 and -3 both give -3, and 30
    // becomes -30 and is clamped to -18. Numbers too large for a float, such as 1e39, must end at
    // the limit of the range.
    const TypedText typedTexts[] = {
        { gainInId, "12.5 dB", 12.5f },
        { gainInId, "  +3", 3.0f },
        { oomphId, "2.5e1Hz", 25.0f },
        { o2Id, "200", 100.0f },
        { osTypeId, "2", 2.0f },
        { oomphId, "1e39", 45.0f },
        { sweetFineId, "-1e300 dB", -5.0f },
        { saturationId, "50 %", 0.5f },
        { saturationId, "150", 1.5f },
        // Mix shows a percentage, so typing the shown number gives it back.
        { mixId, "25.0 %D", 0.25f },
        { mixId, "100", 1.0f },
        { clipperId, "3", -3.0f },
        { clipperId, "-3", -3.0f },
        { clipperId, "6 dB", -6.0f },
        { clipperId, "0", 0.0f },
        { clipperId, "30", -18.0f },
        // Texts without a leading number read as 0, which JUCE then clamps.
        { poomphId, "abc", 45.0f },
        { mainOutId, "", 0.0f },
        { mainOutId, "dB", 0.0f },
        { mainOutId, "nan", 0.0f },
        { saturationId, "%", 0.0f },
        { clipperId, "-", 0.0f },
        { gainReductionId, "x", 0.0f },
    };

    for (const auto& row : typedTexts)
    {
        SCOPED_TRACE (row.id + " typed \"" + row.text + "\"");
        auto& p = parameter (*processor, row.id);
        float normalised = -1.0f;
        // A throw is reported for its row, and the loop goes on to the remaining ones.
        EXPECT_NO_THROW (normalised = p.getValueForText (row.text));
        // The value went through 0..1 and back, so it is compared with a tolerance. That is still
        // finer than one step of the parameters typed here, except Sat with its step of 0.00001.
        EXPECT_NEAR (p.convertFrom0to1 (normalised), row.value, 1.0e-4f);
    }
}

// A percentage text multiplies the stored float by 100 in single precision, then
// prints the widened product with one decimal; checked on every value of the grid.
TEST (ParameterTable, PercentTextsOnEveryGridValue)
{
    struct PercentText
    {
        const juce::String& id;
        const char* suffix;
    };

    const auto processor = makeProcessor();

    for (const auto& c : { PercentText { saturationId, " %" }, PercentText { mixId, " %D" } })
    {
        SCOPED_TRACE (c.id);
        auto& p = parameter (*processor, c.id);
        const auto& range = p.getNormalisableRange();
        // The float division may land just beside a whole number, hence the rounding. Sat gives
        // 150000 steps and Mix 100.
        const auto steps = juce::roundToInt ((range.end - range.start) / range.interval);
        int wrongTexts = 0;

        // Runs up to and including steps, so both ends of the range are checked.
        for (int step = 0; step <= steps; ++step)
        {
            const auto normalised = p.convertTo0to1 (range.start + range.interval * static_cast<float> (step));
            const auto handed = p.convertFrom0to1 (normalised); // snapped to the grid, as JUCE hands it over
            std::array<char, 32> digits {};
            // The cast must stay around the whole product. Widening handed first would multiply in
            // double precision and change the texts of values that lie close to a rounding border.
            std::snprintf (digits.data(), digits.size(), "%.1f", static_cast<double> (handed * 100.0f));
            const auto expected = juce::String (digits.data()) + c.suffix;
            const auto text = p.getText (normalised, 0);

            // The count grows only when the texts differ, and just the first three are printed, so
            // one wrong rule does not flood the log with thousands of lines.
            if (text != expected && ++wrongTexts <= 3)
                ADD_FAILURE() << handed << " reads \"" << text << "\", not \"" << expected << "\"";
        }

        EXPECT_EQ (wrongTexts, 0) << "of " << steps + 1 << " grid values";
    }
}

// The length is a constant of its own and has to follow the extension: the dot, K72 and Preset
// make 1 + 3 + 6 = 10 characters.
TEST (Constants, PresetExtensionLengthCountsTheExtension)
{
    EXPECT_EQ (presetExtension, ".K72Preset");
    EXPECT_EQ (presetExtensionLength, 10);
}

// Whatever a parameter shows can be typed back, also in other letter cases and
// with spaces around it, and gives a value that shows the same text.
TEST (ParameterText, EveryShownTextTypesBackToItself)
{
    const auto processor = makeProcessor (juce::AudioProcessor::wrapperType_AAX);
    // Gives 3001 evenly spaced normalised positions. That is only a sample for Sat, which has
    // 150001 grid values.
    constexpr int steps = 3000;

    for (auto* hosted : processor->getParameters())
    {
        const auto& p = *dynamic_cast<juce::RangedAudioParameter*> (hosted);
        SCOPED_TRACE (p.getParameterID());
        // Holds each distinct text once, as many neighbouring positions show the same one.
        juce::StringArray shown;

        for (int step = 0; step <= steps; ++step)
            shown.addIfNotAlreadyThere (p.getText (static_cast<float> (step) / steps, 1024));

        for (const auto& text : shown)
        {
            // Small cuts show as "-0.0 dB", which reads back as the 0 it rounds to.
            const auto expected = text.startsWith ("-0.0") ? text.substring (1) : text;

            // Texts are compared instead of values, because the shown text is rounded: Sat at
            // 0.0055 shows "0.6 %", which types back as 0.006 and shows "0.6 %" again.
            for (const auto& typed : { text, text.toLowerCase(), "  " + text.toUpperCase() + " " })
                EXPECT_EQ (p.getText (p.getValueForText (typed), 1024), expected) << "typed \"" << typed << "\"";
        }
    }
}
