#include "editor/WindowSize.h"

#include <cmath>

namespace WindowSize
{
juce::Point<int> maximumFor (juce::Rectangle<int> userAreas)
{
    const auto width = static_cast<int> (static_cast<float> (userAreas.getWidth()) * 0.9f);
    const auto height = static_cast<int> (static_cast<float> (userAreas.getHeight()) * 0.9f);
    return { juce::jmax (baseWidth, width), juce::jmax (baseHeight, height) };
}

juce::Point<int> restored (const juce::var& storedWidth, const juce::var& storedHeight, juce::Point<int> maximum)
{
    const auto width = static_cast<float> (static_cast<double> (storedWidth));
    const auto height = static_cast<float> (static_cast<double> (storedHeight));

    if (! (width > 0.0f && height > 0.0f))
        return { baseWidth, baseHeight };

    // Truncating a float beyond the range of int is undefined; the resize
    // limits would bring such a size down anyway.
    return { static_cast<int> (juce::jmin (width, static_cast<float> (maximum.x))),
             static_cast<int> (juce::jmin (height, static_cast<float> (maximum.y))) };
}
} // namespace WindowSize
