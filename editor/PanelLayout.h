#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the main page puts its controls, in the page's design units (the
// background's pixels, twice the window's base size). The artwork generator
// draws the panel's legends, scales and frames around these rectangles and the
// editor scales them to its window, so both read them from this one table; it
// needs only juce_graphics, as the generator links nothing more.
namespace PanelLayout
{
using Rect = juce::Rectangle<float>;

// The window's base size in pixels; the design units are half pixels of it.
constexpr int baseWidth = 514;
constexpr int baseHeight = 552;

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

// A design rectangle in a window of the given size, each edge truncated to
// whole pixels; the window's base pixels are two design units.
inline juce::Rectangle<int> inWindow (Rect area, float windowWidth, float windowHeight)
{
    const auto width = static_cast<float> (baseWidth);
    const auto height = static_cast<float> (baseHeight);
    return { static_cast<int> (windowWidth * (area.getX() * 0.5f) / width), static_cast<int> (windowHeight * (area.getY() * 0.5f) / height),
             static_cast<int> (windowWidth * (area.getWidth() * 0.5f) / width), static_cast<int> (windowHeight * (area.getHeight() * 0.5f) / height) };
}

// The knob looks draw their frame at the width of the control, centred at
// 39 % of its height (45 % for the small arc knobs, the middle for the large
// saturation knob); a frame is as tall as its picture's aspect makes it.
inline juce::Point<float> knobCentre (Rect control, float heightShare)
{
    return { control.getCentreX(), control.getY() + control.getHeight() * heightShare };
}
constexpr float mainKnobCentreShare = 0.39f;
constexpr float arcKnobCentreShare = 0.45f;

// The level panel places its parts in two grids of its own: its own size
// (450 x 570) for the meters and the transformer, the window's base size for
// the read-outs.
const Rect inputMeterInPanel { 15, 85, 46, 370 };
const Rect outputMeterInPanel { 389, 85, 46, 370 };
const Rect transformerInPanel { 96, 50, 258, 412 };

constexpr int readoutWidth = 70;
constexpr int readoutHeight = 20;

// The read-outs' top-left corners in the read-out grid.
constexpr juce::Point<int> loudnessReadout { 225, 10 };
constexpr juce::Point<int> peakInReadout { 20, 9 };
constexpr juce::Point<int> peakOutReadout { 422, 9 };
constexpr juce::Point<int> rmsInLeftReadout { 20, 465 };
constexpr juce::Point<int> rmsInRightReadout { 20, 485 };
constexpr juce::Point<int> rmsInReadout { 20, 525 };
constexpr juce::Point<int> rmsOutLeftReadout { 422, 465 };
constexpr juce::Point<int> rmsOutRightReadout { 422, 485 };
constexpr juce::Point<int> rmsOutReadout { 422, 525 };

inline Rect inLevelPanel (Rect part)
{
    return { levelPanel.getX() + part.getX(), levelPanel.getY() + part.getY(), part.getWidth(), part.getHeight() };
}
inline Rect levelReadout (juce::Point<int> corner)
{
    const auto sx = levelPanel.getWidth() / static_cast<float> (baseWidth);
    const auto sy = levelPanel.getHeight() / static_cast<float> (baseHeight);
    return { levelPanel.getX() + static_cast<float> (corner.x) * sx, levelPanel.getY() + static_cast<float> (corner.y) * sy,
             static_cast<float> (readoutWidth) * sx, static_cast<float> (readoutHeight) * sy };
}
const Rect inputMeter = inLevelPanel (inputMeterInPanel);
const Rect outputMeter = inLevelPanel (outputMeterInPanel);
const Rect transformer = inLevelPanel (transformerInPanel);
} // namespace PanelLayout
