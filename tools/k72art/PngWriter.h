#pragma once

#include <juce_graphics/juce_graphics.h>

namespace k72art
{
// How a picture is stored. The palette forms keep the filmstrips small: one
// palette serves every frame of a strip.
enum class PngEncoding
{
    palette8,
    palette4,
    rgba
};

// Encodes the image as a PNG with fixed settings and no time stamp, so the
// same pixels always give the same bytes.
juce::MemoryBlock encodePng (const juce::Image& image, PngEncoding encoding);
} // namespace k72art
