#pragma once

#include <juce_graphics/juce_graphics.h>

namespace k72art
{
// The lettering is set in the DejaVu fonts read from their files, so the
// pictures do not depend on which fonts the machine would pick by name.
enum class Lettering
{
    regular,
    bold,
    condensedBold
};

juce::Font letteringFont (Lettering lettering, float height);

// The house colours, shared by the panel, the controls and the meters. The
// dim legend and the grey of an unlit key still stand 4.5:1 against the
// lightest plate they are printed on, as lettering 6 px tall needs.
namespace Colours
{
const juce::Colour panelDark { 0xff141517 };
const juce::Colour legend { 0xffc9c4b8 };
const juce::Colour legendDim { 0xffa9a499 };
const juce::Colour gold { 0xffe0b052 };
const juce::Colour iconGrey { 0xff9a9ca0 };
const juce::Colour bypassRed { 0xffe0392f };
const juce::Colour orange { 0xffff8a2a };
const juce::Colour meterGreen { 0xff45e05a };
const juce::Colour meterYellow { 0xfff2d43a };
const juce::Colour meterRed { 0xfff03a2c };
// The meter scale's 0 dB mark, light enough to read on the level panel.
const juce::Colour scaleRed { 0xffff6a5a };
} // namespace Colours

// Share of the travel that frame `index` of `count` frames stands for: 0 for
// the first frame, 1 for the last.
float travel (int index, int count);

// Rotary knobs turn from about 7 o'clock to about 5 o'clock; angles in
// radians, clockwise from 12 o'clock as juce::Path uses them.
constexpr float knobStartAngle = -juce::MathConstants<float>::pi * 5.0f / 6.0f;
constexpr float knobEndAngle = juce::MathConstants<float>::pi * 5.0f / 6.0f;
float knobAngle (float travelShare);

juce::Point<float> pointOnCircle (juce::Point<float> centre, float radius, float angle);

// The square that a circle of `radius` around `centre` fills.
juce::Rectangle<float> circleArea (juce::Point<float> centre, float radius);
void fillCircle (juce::Graphics& g, juce::Point<float> centre, float radius);

// Text with a dark shadow below it, as printed legends read on a dark panel.
void drawLegend (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, const juce::Font& font,
                 juce::Colour colour, juce::Justification justification = juce::Justification::centred);
} // namespace k72art
