/*
 * Turns embedded picture bytes into images and slices them into frames, with null images standing
 * in wherever there is nothing to show.
 */
#include "editor/Filmstrip.h"

namespace LAFs
{
juce::Image loadPicture (EmbeddedPicture picture)
{
    if (picture.data == nullptr || picture.size <= 0)
        return {};

    return juce::ImageCache::getFromMemory (picture.data, picture.size);
}

juce::Array<juce::Image> cutFilmstrip (const juce::Image& strip, int frameCount)
{
    juce::Array<juce::Image> frames;
    // The division is between integers, so rows left over at the bottom belong to no frame: 1003
    // rows in 80 frames give 12 each. frameCount must not be 0.
    const auto frameHeight = (float) (strip.getHeight() / frameCount);

    for (int i = 0; i < frameCount; ++i)
    {
        const juce::Rectangle<int> band { 0, (int) ((float) i * frameHeight), strip.getWidth(), (int) frameHeight };
        frames.add (strip.isValid() ? strip.getClippedImage (band) : juce::Image());
    }

    return frames;
}

juce::Image frameOrNull (const juce::Array<juce::Image>& frames, int index)
{
    return juce::isPositiveAndBelow (index, frames.size()) ? frames.getReference (index) : juce::Image();
}
} // namespace LAFs
