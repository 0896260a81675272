/*
 * Supplies the lettering, angles and circle helpers that the drawing code builds on. Fonts go
 * through a cache of typefaces read from files, while the geometry helpers keep no state and use
 * angles in radians, clockwise from 12 o'clock.
 */
#include "Drawing.h"

#include <map>
#include <stdexcept>

namespace k72art
{
namespace
{
juce::Typeface::Ptr loadTypeface (const char* fileName)
{
    const auto file = juce::File (K72ART_FONT_FOLDER).getChildFile (fileName);
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
        throw std::runtime_error (("missing font " + file.getFullPathName()).toStdString());
    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

juce::Typeface::Ptr typefaceFor (Lettering lettering)
{
    static std::map<Lettering, juce::Typeface::Ptr> typefaces;
    // The first request creates an empty entry, which is then loaded. If loading throws, the entry
    // stays empty and the next request tries again. Both bold styles read the same file.
    auto& typeface = typefaces[lettering];
    if (typeface == nullptr)
        typeface = loadTypeface (lettering == Lettering::regular ? "DejaVuSans.ttf" : "DejaVuSans-Bold.ttf");
    return typeface;
}
} // namespace

juce::Font letteringFont (Lettering lettering, float height)
{
    juce::Font font (typefaceFor (lettering));
    font.setHeight (height);
    if (lettering == Lettering::condensedBold)
        font.setHorizontalScale (0.82f);
    return font;
}

float travel (int index, int count)
{
    // A single frame would divide by zero, so it counts as the start of the travel.
    return count > 1 ? (float) index / (float) (count - 1) : 0.0f;
}

float knobAngle (float travelShare)
{
    // Share 0 gives -150 degrees, 0.5 points straight up and 1 gives +150.
    return knobStartAngle + travelShare * (knobEndAngle - knobStartAngle);
}

juce::Point<float> pointOnCircle (juce::Point<float> centre, float radius, float angle)
{
    return centre.getPointOnCircumference (radius, angle);
}

juce::Rectangle<float> circleArea (juce::Point<float> centre, float radius)
{
    return juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);
}

void fillCircle (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    g.fillEllipse (circleArea (centre, radius));
}

void drawLegend (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, const juce::Font& font,
                 juce::Colour colour, juce::Justification justification)
{
    g.setFont (font);
    // The shadow goes first, one pixel lower, so the text covers it.
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawText (text, area.translated (0.0f, 1.0f), justification, false);
    g.setColour (colour);
    g.drawText (text, area, justification, false);
}
} // namespace k72art
