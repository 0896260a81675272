#pragma once

#include <juce_graphics/juce_graphics.h>

namespace k72art
{
// The front panel behind every control, 1028 x 1104.
void drawBackground (juce::Graphics& g, juce::Rectangle<float> frame);

// The maker's mark, fitted into a square in the middle of the area.
void drawMakerMark (juce::Graphics& g, juce::Rectangle<float> area);

// The maker's mark on transparency.
void drawLogo (juce::Graphics& g, juce::Rectangle<float> frame);
} // namespace k72art
