#pragma once

#include <juce_graphics/juce_graphics.h>

namespace LAFs
{
// The bytes of one embedded picture. An empty one stands for a style without a
// picture and decodes to nothing.
struct EmbeddedPicture
{
    const void* data = nullptr;
    int size = 0;
};

// Decodes through the image cache, which keys a picture by its data address, so
// every control of one style shares one set of decoded pixels. A picture that
// fails to decode gives a null image.
juce::Image loadPicture (EmbeddedPicture picture);

// Cuts a vertical strip into frameCount equally tall full-width bands, frame 0 at
// the top. The frames are views that share the strip's pixels; a null strip gives
// frameCount null frames.
juce::Array<juce::Image> cutFilmstrip (const juce::Image& strip, int frameCount);

// The frame at index, or a null image when there is none.
juce::Image frameOrNull (const juce::Array<juce::Image>& frames, int index);
} // namespace LAFs
