#pragma once

#include <juce_graphics/juce_graphics.h>

namespace k72art
{
// The strip meters share one LED column: `ledCount` segments from the bottom.
constexpr int ledCount = 40;

// Height in a meter frame at which a level in dB shows: the top edge of the
// lit column for that level (-60 dB at the bottom, +3 dB at the top).
float meterLevelY (juce::Rectangle<float> frame, float decibels);

// Level frame `index` of `frameCount`: the column lit from the bottom, the
// topmost lit segment partly lit, so every frame shows a little more.
void drawLevelFrame (juce::Graphics& g, juce::Rectangle<float> frame, int index, int frameCount);

// Peak frame `index`: only segment `index` lit, on transparency.
void drawPeakFrame (juce::Graphics& g, juce::Rectangle<float> frame, int index);

// The gain-reduction read-out's frame: GR at the left, dB at the right.
void drawGainReductionFrame (juce::Graphics& g, juce::Rectangle<float> frame);

// The output transformer; `glow` 0 is unlit, 0.5 half lit, 1 fully lit.
void drawTransformer (juce::Graphics& g, juce::Rectangle<float> frame, float glow);
} // namespace k72art
