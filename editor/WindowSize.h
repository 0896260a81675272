#pragma once

#include "editor/PanelLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The editor window's size rules: the base size it opens at, the largest size
// the displays allow, and the size a stored state asks for.
namespace WindowSize
{
constexpr int baseWidth = PanelLayout::baseWidth;
constexpr int baseHeight = PanelLayout::baseHeight;
// Computed in single precision, as the window has always done.
constexpr double aspectRatio = static_cast<double> (static_cast<float> (baseWidth) / static_cast<float> (baseHeight));

// 90 % of the bounding box of the displays' user areas, never below the base size.
juce::Point<int> maximumFor (juce::Rectangle<int> userAreas);

// The size stored in a state: both values above 0 give that size, anything
// else (missing, 0, negative, not a number) the base size. A size far beyond
// any display is brought down to the given maximum.
juce::Point<int> restored (const juce::var& storedWidth, const juce::var& storedHeight, juce::Point<int> maximum);
} // namespace WindowSize
