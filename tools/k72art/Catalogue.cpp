/*
 * Describes the panel's pictures by size, frame count, encoding and drawing function, and turns
 * such a description into pixels. The small builders wrap a drawing function in a lambda that
 * translates a frame index into what the drawing needs: a lit flag, a share of the travel, or
 * nothing. buildCatalogue() puts the entries in a list that catalogue() keeps for the rest of the
 * run. Drawing waits until render() calls drawFrame once per frame, from index 0 up, into one
 * vertical strip. By then the builders have long returned, so their lambdas hold what they use by
 * value.
 */
#include "ButtonArt.h"
#include "Drawing.h"
#include "KnobArt.h"
#include "MeterArt.h"
#include "PanelArt.h"
#include "Picture.h"

namespace k72art
{
namespace
{
using Frame = juce::Rectangle<float>;

// Frame 0 is the unlit key and frame 1 the lit one, so whatever shows the strip picks the frame by
// the on state. The glyph is copied into the lambda, which keeps temporaries such as powerGlyph()
// alive for as long as the picture.
Picture key (const juce::String& name, int width, Glyph glyph, juce::Colour litColour = Colours::gold)
{
    return { name, width, 38, 2, PngEncoding::palette8, [glyph, litColour] (juce::Graphics& g, Frame frame, int index)
             { drawKey (g, frame, glyph, index == 1, litColour); } };
}

Picture bareGlyph (const juce::String& name, int width, Glyph glyph)
{
    return { name, width, 38, 2, PngEncoding::rgba, [glyph] (juce::Graphics& g, Frame frame, int index)
             { drawBareGlyph (g, frame, glyph, index == 1, Colours::gold); } };
}

// The frames spread evenly over the whole travel, both ends included. With 141 frames, index 70
// gives travel 0.5 and the knob points straight up; an even count has no frame exactly in the
// middle.
Picture knob (const juce::String& name, int width, int height, int frames, KnobFinish finish)
{
    return { name, width, height, frames, PngEncoding::palette8, [finish, frames] (juce::Graphics& g, Frame frame, int index)
             { drawRotaryKnob (g, frame, travel (index, frames), finish); } };
}

Picture arcKnob (const juce::String& name, ArcSide side)
{
    // As a constant expression this can be read inside the lambda without being captured, and the
    // strip length and the travel calculation share the one number.
    constexpr int frames = 80;
    return { name, 88, 216, frames, PngEncoding::palette8, [side] (juce::Graphics& g, Frame frame, int index)
             { drawArcKnob (g, frame, travel (index, frames), side); } };
}

Picture valueField (const juce::String& name, int width, int frames, ValueFieldLayout layout)
{
    return { name, width, 34, frames, PngEncoding::palette8, [layout, frames] (juce::Graphics& g, Frame frame, int index)
             { drawValueField (g, frame, travel (index, frames), layout); } };
}

// The frame index is dropped because a still has a single frame, which is always index 0.
Picture still (const juce::String& name, int width, int height, PngEncoding encoding, std::function<void (juce::Graphics&, Frame)> draw)
{
    return { name, width, height, 1, encoding, [draw] (juce::Graphics& g, Frame frame, int)
             { draw (g, frame); } };
}

// Takes plain functions as well as lambdas, provided they accept the graphics, the frame and a
// bool that is true for frame 1. The encoding is fixed here, so an entry that needs another one,
// such as BTN_PRE_POST, is written out in full.
Picture twoState (const juce::String& name, int width, int height, std::function<void (juce::Graphics&, Frame, bool)> draw)
{
    return { name, width, height, 2, PngEncoding::palette8, [draw] (juce::Graphics& g, Frame frame, int index)
             { draw (g, frame, index == 1); } };
}

std::vector<Picture> buildCatalogue()
{
    constexpr int levelFrames = 80;
    constexpr int peakFrames = ledCount;
    // Most entries go from an unlit frame 0 to a lit frame 1, but a few number their frames
    // differently. BTN_routing_switch lights its lower half in frame 1, so the flag is inverted
    // for drawRocker, which asks about the upper half. ICON_12_state_copy packs two choices into
    // four frames: index 2 and above points the arrow towards A, and odd indices are lit, so frame
    // 3 is towards A and lit. ICON_Close_BTN draws the same unlit key twice.
    return {
        twoState ("BTN_DELTA", 32, 32, drawDeltaButton),
        twoState ("BTN_LED_blue", 78, 78, [] (juce::Graphics& g, Frame f, bool lit)
                  { drawLedButton (g, f, lit, juce::Colour (0xff3aa0ff)); }),
        twoState ("BTN_LED_green", 78, 78, [] (juce::Graphics& g, Frame f, bool lit)
                  { drawLedButton (g, f, lit, Colours::meterGreen); }),
        { "BTN_PRE_POST", 43, 14, 2, PngEncoding::palette4, [] (juce::Graphics& g, Frame f, int index)
          { drawPrePostLettering (g, f, index == 1); } },
        twoState ("BTN_SAT_in", 72, 72, [] (juce::Graphics& g, Frame f, bool lit)
                  { drawSquareLamp (g, f, lit, juce::Colour (0xff173a1c), Colours::meterGreen, "IN"); }),
        twoState ("BTN_SAT_out", 72, 72, [] (juce::Graphics& g, Frame f, bool lit)
                  { drawSquareLamp (g, f, lit, juce::Colour (0xff3a2414), Colours::orange, "OUT"); }),
        twoState ("BTN_meter_mode", 82, 98, drawMeterModeButton),
        twoState ("BTN_routing_switch", 73, 132, [] (juce::Graphics& g, Frame f, bool downLit)
                  { drawRocker (g, f, ! downLit); }),
        key ("ICON_01_bypass", 60, powerGlyph(), Colours::bypassRed),
        key ("ICON_02_phase", 58, polarityGlyph()),
        key ("ICON_03_dual_mono", 58, dualMonoGlyph()),
        key ("ICON_04_os", 60, wordGlyph ("OS")),
        { "ICON_05_os_type", 77, 38, 3, PngEncoding::palette8, drawOversamplingType },
        bareGlyph ("ICON_06_save", 70, diskGlyph()),
        key ("ICON_07_MOD", 65, wordGlyph ("MOD")),
        bareGlyph ("ICON_07_arrow_LEFT", 22, chevronGlyph (true)),
        bareGlyph ("ICON_09_arrow_RIGHT", 22, chevronGlyph (false)),
        bareGlyph ("ICON_10_save_as", 70, saveAsGlyph()),
        twoState ("ICON_11_state_switch", 96, 38, drawStateSwitch),
        { "ICON_12_state_copy", 64, 38, 4, PngEncoding::palette8, [] (juce::Graphics& g, Frame f, int index)
          { drawKey (g, f, copyArrowGlyph (index >= 2), index % 2 == 1, Colours::gold); } },
        key ("ICON_13_menu", 62, menuGlyph()),
        valueField ("ICON_19_OUT", 116, 113, { "OUT", "", 0.4f, 1.0f }),
        valueField ("ICON_20_LMTR_threshold", 104, 101, { "", "dB", 0.0f, 0.62f }),
        still ("ICON_21_LMTR_GR", 104, 34, PngEncoding::palette8, drawGainReductionFrame),
        key ("ICON_CLIP_BTN", 69, wordGlyph ("CLIP")),
        { "ICON_Close_BTN", 58, 38, 2, PngEncoding::palette8, [] (juce::Graphics& g, Frame f, int)
          { drawKey (g, f, crossGlyph(), false, Colours::gold); } },
        valueField ("ICON_KNEE_slider", 116, 113, { "KNEE", "", 0.4f, 1.0f }),
        still ("K72_background", 1028, 1104, PngEncoding::rgba, drawBackground),
        knob ("KNB_SAT", 285, 281, 151, KnobFinish::blackPointer),
        knob ("KNB_gain_IN", 108, 112, 121, KnobFinish::blackWithOrangeMarker),
        knob ("KNB_gain_OUT", 108, 112, 121, KnobFinish::blackWithOrangeMarker),
        knob ("KNB_top_MIX", 134, 133, 141, KnobFinish::silver),
        knob ("KNB_top_O2", 93, 93, 141, KnobFinish::silver),
        knob ("KNB_top_OOMPH", 133, 134, 141, KnobFinish::darkWithWhiteLine),
        knob ("KNB_top_POOMPH", 133, 133, 141, KnobFinish::darkWithWhiteLine),
        knob ("KNB_top_SWEET", 133, 134, 141, KnobFinish::darkWithWhiteLine),
        { "MTR_level_strip", 46, 370, levelFrames, PngEncoding::palette8, [] (juce::Graphics& g, Frame f, int index)
          { drawLevelFrame (g, f, index, levelFrames); } },
        { "MTR_peak_strip", 46, 370, peakFrames, PngEncoding::palette8, [] (juce::Graphics& g, Frame f, int index)
          { drawPeakFrame (g, f, index); } },
        arcKnob ("SLD_O2_fine", ArcSide::rightOfMainKnob),
        arcKnob ("SLD_smooth", ArcSide::leftOfMainKnob),
        twoState ("S_button", 50, 24, drawSizeButton),
        still ("TRNSF1_dim", 260, 412, PngEncoding::palette8, [] (juce::Graphics& g, Frame f)
               { drawTransformer (g, f, 0.0f); }),
        still ("TRNSF2_mid", 260, 412, PngEncoding::palette8, [] (juce::Graphics& g, Frame f)
               { drawTransformer (g, f, 0.5f); }),
        still ("TRNSF3_max", 260, 412, PngEncoding::palette8, [] (juce::Graphics& g, Frame f)
               { drawTransformer (g, f, 1.0f); }),
        still ("logo", 512, 512, PngEncoding::palette8, drawLogo),
    };
}
} // namespace

juce::Image Picture::render() const
{
    // The strip starts out cleared, so whatever a drawing leaves untouched stays transparent.
    // Frames are stacked downwards: in a picture with frames 38 high, frame 2 begins at y = 76.
    juce::Image strip (juce::Image::ARGB, width, frameHeight * frameCount, true, juce::SoftwareImageType());
    juce::Graphics g (strip);
    for (int index = 0; index < frameCount; ++index)
    {
        // setOrigin and reduceClipRegion both build on the current state, so each frame has to
        // start from the restored one. Otherwise frame 2 would land at 38 + 76 = 114 instead of
        // 76, and its clip would be empty.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (0, index * frameHeight);
        // Keeps glows and shadows from spilling into the neighbouring frames. It comes after
        // setOrigin because the rectangle is relative to the frame's own origin.
        g.reduceClipRegion (0, 0, width, frameHeight);
        drawFrame (g, { 0.0f, 0.0f, (float) width, (float) frameHeight }, index);
    }
    return strip;
}

const std::vector<Picture>& catalogue()
{
    // Built on the first call and never changed afterwards, so callers may keep pointers to its
    // elements, as the contact sheet does.
    static const auto pictures = buildCatalogue();
    return pictures;
}
} // namespace k72art
