#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the main page puts its controls, in the page's design units (the
// background's pixels). The panel's legends, scales and frames are drawn
// around these rectangles.
namespace k72art::PanelLayout
{
using Rect = juce::Rectangle<float>;

const Rect bypassButton { 3, 5, 60, 38 };
const Rect phaseButton { 66, 5, 58, 38 };
const Rect modButton { 130, 5, 65, 38 };
const Rect presetBar { 264, 5, 500, 38 };
const Rect abSwitchButton { 785, 5, 96, 38 };
const Rect abCopyButton { 884, 5, 64, 38 };
const Rect menuButton { 963, 5, 62, 38 };

const Rect oomphButton { 199, 249, 78, 78 };
const Rect oomphAttnKnob { 19, 93, 88, 240 };
const Rect oomphKnob { 91, 126, 133, 175 };
const Rect poomphButton { 198, 637, 78, 78 };
const Rect poomphAttnKnob { 19, 481, 88, 240 };
const Rect poomphKnob { 90, 513, 133, 175 };
const Rect sweetFineKnob { 934, 92, 88, 240 };
const Rect sweetButton { 775, 249, 78, 78 };
const Rect sweetKnob { 815, 126, 133, 175 };
const Rect o2Button { 940, 390, 78, 78 };
const Rect o2Knob { 934, 479, 88, 240 };
const Rect mixKnob { 814, 513, 134, 175 };

const Rect gainInKnob { 150, 874, 108, 145 };
const Rect satOutButton { 288, 799, 72, 72 };
const Rect saturationKnob { 381, 770, 285, 281 };
const Rect satInButton { 678, 799, 72, 72 };
const Rect routingButton { 841, 701, 84, 28 };
const Rect mainOutKnob { 784, 874, 108, 145 };
const Rect deltaButton { 898, 985, 32, 32 };

const Rect dualMonoButton { 3, 1060, 60, 38 };
const Rect osButton { 67, 1060, 60, 38 };
const Rect osTypeSelector { 131, 1060, 77, 38 };
const Rect clipperButton { 300, 1060, 69, 38 };
const Rect clipperKnob { 372, 1060, 116, 38 };
const Rect grMeter { 492, 1060, 116, 38 };
const Rect clipKneeKnob { 612, 1060, 116, 38 };
const Rect clipOutKnob { 732, 1060, 116, 38 };
const Rect sizeButton { 955, 1070, 65, 30 };

const Rect levelPanel { 296, 165, 450, 570 };

// The knob looks draw their frame at the width of the control, centred at
// 39 % of its height (45 % for the small arc knobs, the middle for the large
// saturation knob); a frame is as tall as its picture's aspect makes it.
inline juce::Point<float> knobCentre (Rect control, float heightShare)
{
    return { control.getCentreX(), control.getY() + control.getHeight() * heightShare };
}
constexpr float mainKnobCentreShare = 0.39f;
constexpr float arcKnobCentreShare = 0.45f;

// The level panel places its parts in two grids of its own: 450 x 570 for the
// meters and the transformer, 514 x 552 for the read-outs.
inline Rect inLevelPanel (float x, float y, float w, float h)
{
    return { levelPanel.getX() + x, levelPanel.getY() + y, w, h };
}
inline Rect levelReadout (float x, float y)
{
    const auto sx = levelPanel.getWidth() / 514.0f;
    const auto sy = levelPanel.getHeight() / 552.0f;
    return { levelPanel.getX() + x * sx, levelPanel.getY() + y * sy, 70.0f * sx, 20.0f * sy };
}
const Rect inputMeter = inLevelPanel (15, 85, 46, 370);
const Rect outputMeter = inLevelPanel (389, 85, 46, 370);
const Rect transformer = inLevelPanel (96, 50, 258, 412);
} // namespace k72art::PanelLayout
