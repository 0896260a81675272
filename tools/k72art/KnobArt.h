#pragma once

#include <juce_graphics/juce_graphics.h>

namespace k72art
{
// The rotary knobs, drawn at a share of their travel (0 = minimum, 1 =
// maximum) into one frame. The lighting and the scale stay put; only the cap's
// marker turns, as on a photographed knob.
enum class KnobFinish
{
    blackWithOrangeMarker,
    blackPointer,
    darkWithWhiteLine,
    silver
};

void drawRotaryKnob (juce::Graphics& g, juce::Rectangle<float> frame, float share, KnobFinish finish);

// The small satellite knob that travels along a guide arc around its main
// knob, from the bottom end (minimum) to the top end (maximum).
enum class ArcSide
{
    leftOfMainKnob,
    rightOfMainKnob
};

void drawArcKnob (juce::Graphics& g, juce::Rectangle<float> frame, float share, ArcSide side);

// A recessed value field whose fill grows from its left edge; the control
// writes its value over it. `label` sits to the left of the field, `unit` inside
// it at the right; either may be empty.
struct ValueFieldLayout
{
    juce::String label;
    juce::String unit;
    float fieldStart = 0.0f; // share of the width where the field begins
    float fillEnd = 1.0f; // share of the width that a full fill reaches
};

void drawValueField (juce::Graphics& g, juce::Rectangle<float> frame, float share, const ValueFieldLayout& layout);
} // namespace k72art
