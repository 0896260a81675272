#pragma once

#include <juce_graphics/juce_graphics.h>

namespace k72art
{
// One picture for a person to judge the artwork by: the first, middle and last
// frame of every picture beside its name, then the background at full size,
// bare and with every control placed on it as the editor shows it.
juce::Image renderContactSheet();
} // namespace k72art
