#include "MeterArt.h"

#include "Drawing.h"

namespace k72art
{
namespace
{
// Segment colours follow the scale the meters show, -60 to +3 dB: green up
// to -12 dB, yellow up to -3 dB, red above.
juce::Colour segmentColour (int segment)
{
    const auto topDecibels = -60.0f + 63.0f * (float) (segment + 1) / (float) ledCount;
    if (topDecibels > -3.0f)
        return Colours::meterRed;
    if (topDecibels > -12.0f)
        return Colours::meterYellow;
    return Colours::meterGreen;
}

juce::Rectangle<float> segmentArea (juce::Rectangle<float> frame, int segment)
{
    const auto column = frame.reduced (frame.getWidth() * 0.22f, 4.0f);
    const auto pitch = column.getHeight() / (float) ledCount;
    const auto bottom = column.getBottom() - pitch * (float) segment;
    return { column.getX(), bottom - pitch + 1.2f, column.getWidth(), pitch - 2.4f };
}

void drawSegment (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float brightness)
{
    const auto dark = colour.withMultipliedBrightness (0.16f).withMultipliedSaturation (0.5f);
    const auto shown = dark.interpolatedWith (colour, brightness);
    if (brightness > 0.0f)
    {
        g.setColour (colour.withAlpha (0.25f * brightness));
        g.fillRoundedRectangle (area.expanded (2.0f, 1.5f), 2.5f);
    }
    g.setGradientFill ({ shown.brighter (0.25f * brightness), area.getTopLeft(), shown.darker (0.2f), area.getBottomLeft(), false });
    g.fillRoundedRectangle (area, 1.2f);
}
} // namespace

void drawLevelFrame (juce::Graphics& g, juce::Rectangle<float> frame, int index, int frameCount)
{
    g.setColour (juce::Colour (0xff060607));
    g.fillRoundedRectangle (frame.reduced (frame.getWidth() * 0.12f, 1.0f), 3.0f);
    const auto lit = (float) ledCount * travel (index, frameCount);
    for (int segment = 0; segment < ledCount; ++segment)
        drawSegment (g, segmentArea (frame, segment), segmentColour (segment), juce::jlimit (0.0f, 1.0f, lit - (float) segment));
}

void drawPeakFrame (juce::Graphics& g, juce::Rectangle<float> frame, int index)
{
    drawSegment (g, segmentArea (frame, index), segmentColour (index), 1.0f);
}

void drawGainReductionFrame (juce::Graphics& g, juce::Rectangle<float> frame)
{
    const auto body = frame.reduced (1.5f);
    g.setGradientFill ({ juce::Colour (0xff5b5e63), body.getTopLeft(), juce::Colour (0xff2a2c30), body.getBottomLeft(), false });
    g.fillRoundedRectangle (body, 5.0f);
    g.setColour (juce::Colour (0xff0b0c0d));
    g.fillRoundedRectangle (body.reduced (2.5f), 3.5f);
    const auto font = letteringFont (Lettering::condensedBold, frame.getHeight() * 0.36f);
    drawLegend (g, "GR", body.withWidth (24.0f), font, Colours::legendDim);
    drawLegend (g, "dB", body.withTrimmedLeft (body.getWidth() - 24.0f), font, Colours::legendDim);
}

void drawTransformer (juce::Graphics& g, juce::Rectangle<float> frame, float glow)
{
    const auto body = frame.reduced (30.0f, 40.0f);
    g.setColour (juce::Colour (0xff2c2e31));
    g.fillRoundedRectangle (body, 8.0f);
    const auto coil = body.reduced (body.getWidth() * 0.2f, body.getHeight() * 0.25f);
    g.setColour (juce::Colour (0xff6b3b1c).interpolatedWith (Colours::orange, glow));
    g.fillRoundedRectangle (coil, 6.0f);
}
} // namespace k72art
