/*
 * Checks that each style number of the button and slider look-and-feels leads to its own embedded
 * picture and that a painted control shows the right frame of it. Two tables pair a style with a
 * resource name and a frame count. The first test holds them against the static lookups; the other
 * two find a row by its style, decode and cut the expected frame independently, and compare it
 * with a real control painted at that frame's size.
 */
#include "editor/ButtonLAF.h"
#include "editor/SliderLAF.h"
#include "unit/editor/EditorTestSupport.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace
{
struct StylePicture
{
    int style;
    const char* resource;
    int frames;
};

// The numbers 19 and 20 are left out on purpose: the first test expects no picture for them.
// Styles 12 and 15 share one picture, so a row is identified by its style, not by its resource.
const StylePicture buttonStyles[] = {
    { 1, "ICON_Close_BTN_png", 2 },
    { 2, "BTN_LED_green_png", 2 },
    { 3, "BTN_LED_blue_png", 2 },
    { 4, "ICON_01_bypass_png", 2 },
    { 5, "ICON_02_phase_png", 2 },
    { 6, "BTN_DELTA_png", 2 },
    { 7, "ICON_04_os_png", 2 },
    { 8, "ICON_05_os_type_png", 3 },
    { 9, "BTN_SAT_out_png", 2 },
    { 10, "BTN_SAT_in_png", 2 },
    { 11, "BTN_routing_switch_png", 2 },
    { 12, "BTN_meter_mode_png", 2 },
    { 13, "ICON_07_MOD_png", 2 },
    { 14, "ICON_03_dual_mono_png", 2 },
    { 15, "BTN_meter_mode_png", 2 },
    { 16, "ICON_11_state_switch_png", 2 },
    { 17, "ICON_12_state_copy_png", 4 },
    { 18, "ICON_13_menu_png", 2 },
    { 21, "ICON_CLIP_BTN_png", 2 },
    { 22, "BTN_PRE_POST_png", 2 },
    { 23, "ICON_06_save_png", 2 },
    { 24, "ICON_10_save_as_png", 2 },
    { 25, "ICON_07_arrow_LEFT_png", 2 },
    { 26, "ICON_09_arrow_RIGHT_png", 2 },
    { 27, "S_button_png", 2 },
};

const StylePicture knobStyles[] = {
    { 1, "KNB_gain_OUT_png", 121 },
    { 2, "KNB_gain_IN_png", 121 },
    { 3, "KNB_SAT_png", 151 },
    { 4, "KNB_top_OOMPH_png", 141 },
    { 5, "KNB_top_POOMPH_png", 141 },
    { 6, "KNB_top_SWEET_png", 141 },
    { 7, "KNB_top_O2_png", 141 },
    { 8, "KNB_top_MIX_png", 141 },
    { 9, "ICON_20_LMTR_threshold_png", 101 },
    { 10, "ICON_05_os_type_png", 3 },
    { 11, "ICON_19_OUT_png", 113 },
    { 12, "SLD_smooth_png", 80 },
    { 13, "SLD_O2_fine_png", 80 },
    { 14, "ICON_KNEE_slider_png", 113 },
};

// Gives the address of the embedded bytes, so comparing it with a style's data shows that both are
// the same resource, not merely equal content.
const void* namedResource (const char* name)
{
    int size = 0;
    return BinaryData::getNamedResource (name, size);
}

// Frame index of a strip as the look-and-feels cut it, decoded apart from them.
juce::Image decodedFrame (const char* resource, int frames, int index)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resource, size);
    return frameOf (juce::ImageFileFormat::loadFrom (data, (size_t) size), frames, index);
}

// Drawn at its own size, a frame must come out pixel for pixel.
void expectSamePixels (const juce::Image& drawn, const juce::Image& frame)
{
    // A size mismatch ends this helper before any pixels are compared, but the calling test
    // carries on with its next case.
    ASSERT_EQ (drawn.getBounds(), frame.getBounds());
    EXPECT_EQ (countDifferentPixels (drawn, frame), 0);
}
} // namespace

TEST (EmbeddedStyles, EachStyleDrawsItsOwnPicture)
{
    for (const auto& style : buttonStyles)
    {
        SCOPED_TRACE (style.resource);
        EXPECT_EQ (LAFs::ButtonLAF::stylePicture (style.style).data, namedResource (style.resource));
        EXPECT_EQ (LAFs::ButtonLAF::styleFrameCount (style.style), style.frames);
    }

    for (const auto& style : knobStyles)
    {
        SCOPED_TRACE (style.resource);
        EXPECT_EQ (LAFs::SliderLAF::stylePicture (style.style).data, namedResource (style.resource));
        EXPECT_EQ (LAFs::SliderLAF::styleFrameCount (style.style), style.frames);
    }

    // 0 and 28 lie just outside the listed numbers, 19 and 20 in the gap between them.
    for (const auto unlisted : { 0, 19, 20, 28 })
        EXPECT_EQ (LAFs::ButtonLAF::stylePicture (unlisted).data, nullptr);
}

TEST (EmbeddedStyles, ButtonDrawsTheCutFrameOfItsPicture)
{
    struct Case
    {
        int style;
        bool on;
        bool towardsA;
        int frame;
    };

    // With two or three frames, off draws frame 0 and on draws frame 1. The four frames of style
    // 17 hold a further pair for towardsA: off gives 2 and on gives 3.
    const Case cases[] = { { 2, false, false, 0 }, { 2, true, false, 1 }, { 8, true, false, 1 }, { 17, true, true, 3 }, { 17, false, true, 2 } };

    for (const auto& c : cases)
    {
        // The result is dereferenced unchecked, so a style used in a case must have a row in the
        // table.
        const auto& style = *std::find_if (std::begin (buttonStyles), std::end (buttonStyles), [&] (const auto& s)
                                           { return s.style == c.style; });
        SCOPED_TRACE (testing::Message() << style.resource << " frame " << c.frame);
        const auto frame = decodedFrame (style.resource, style.frames, c.frame);

        LAFs::ButtonLAF laf (c.style, false, false);
        juce::ToggleButton button;
        // The button takes the frame's own size, so nothing is resampled and an exact pixel match
        // can be expected.
        button.setBounds (frame.getBounds());
        button.setLookAndFeel (&laf);
        laf.setTextLayout ((float) frame.getWidth(), (float) frame.getHeight(), 0, 0, 0, 0);
        laf.setStateImage (c.towardsA);
        button.setToggleState (c.on, juce::dontSendNotification);
        expectSamePixels (paint (button), frame);
        button.setLookAndFeel (nullptr);
    }
}

TEST (EmbeddedStyles, KnobDrawsTheCutFrameOfItsFilmstrip)
{
    struct Case
    {
        int style;
        double proportion;
        int frame;
    };

    // The expected frame is the proportion times the last frame index, rounded to the nearest.
    // Style 12 has 80 frames, so 0.25 * 79 = 19.75 gives 20, where truncation would give 19; style
    // 1 gives 0.6 * 120 = 72.
    const Case cases[] = { { 3, 1.0, 150 }, { 3, 0.0, 0 }, { 4, 0.5, 70 }, { 12, 0.25, 20 }, { 1, 0.6, 72 } };

    for (const auto& c : cases)
    {
        const auto& style = *std::find_if (std::begin (knobStyles), std::end (knobStyles), [&] (const auto& s)
                                           { return s.style == c.style; });
        SCOPED_TRACE (testing::Message() << style.resource << " frame " << c.frame);
        const auto frame = decodedFrame (style.resource, style.frames, c.frame);

        LAFs::SliderLAF laf (c.style, false);
        juce::Slider knob { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow };
        knob.setBounds (frame.getBounds());
        knob.setLookAndFeel (&laf);
        laf.setTextLayout ((float) frame.getWidth(), (float) frame.getHeight(), 0, 0, 0, 0);
        // The cases are written as proportions of the travel, so the value is derived from the
        // knob's own range.
        knob.setValue (knob.proportionOfLengthToValue (c.proportion));
        paint (knob); // attaches: the value box is rebuilt invisible
        // Only this second paint is compared, once the first has settled the value box.
        expectSamePixels (paint (knob), frame);
        knob.setLookAndFeel (nullptr);
    }
}
