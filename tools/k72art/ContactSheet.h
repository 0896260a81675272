#pragma once

#include <juce_graphics/juce_graphics.h>

namespace k72art
{
// One picture for a person to judge the artwork by: the first, middle and last
// frame of every picture beside its name, then the background at full size.
juce::Image renderContactSheet();
} // namespace k72art
