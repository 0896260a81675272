#pragma once

#include <juce_core/juce_core.h>

// How long a render spent in the module's processing, in milliseconds, read
// from the high-resolution clock around the render alone.
template <typename Render>
double renderMilliseconds (Render&& render)
{
    const auto start = juce::Time::getHighResolutionTicks();
    render();
    return juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start) * 1000.0;
}
