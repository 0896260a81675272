#include "KnobArt.h"

#include "Drawing.h"

namespace k72art
{
namespace
{
struct Finish
{
    juce::Colour bodyTop, bodyBottom, capTop, capBottom, marker;
    float capShare; // cap radius as a share of the body radius
    bool pointer; // the marker is a pointer fin beyond the cap
    bool brushed; // machined aluminium cap
};

Finish finishFor (KnobFinish finish)
{
    switch (finish)
    {
        case KnobFinish::blackWithOrangeMarker:
            return { juce::Colour (0xff3a3c40), juce::Colour (0xff0c0d0e), juce::Colour (0xff2a2c30), juce::Colour (0xff121315), Colours::orange, 0.78f, false, false };
        case KnobFinish::blackPointer:
            return { juce::Colour (0xff34363a), juce::Colour (0xff08090a), juce::Colour (0xff26282b), juce::Colour (0xff0f1011), juce::Colour (0xfff2efe6), 0.72f, true, false };
        case KnobFinish::darkWithWhiteLine:
            return { juce::Colour (0xff45474c), juce::Colour (0xff151618), juce::Colour (0xff33353a), juce::Colour (0xff1a1b1e), juce::Colour (0xfff4f1ea), 0.8f, false, false };
        case KnobFinish::silver:
            return { juce::Colour (0xffd8d9dc), juce::Colour (0xff6d7075), juce::Colour (0xffc9cbce), juce::Colour (0xff8d9095), juce::Colour (0xff1c1d20), 0.8f, false, true };
    }
    return {};
}

void fillCircle (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    g.fillEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
}

void drawSoftShadow (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    const auto shadowCentre = centre.translated (0.0f, radius * 0.12f);
    juce::ColourGradient shadow (juce::Colours::black.withAlpha (0.7f), shadowCentre, juce::Colours::transparentBlack,
                                 shadowCentre.translated (radius * 1.18f, 0.0f), true);
    shadow.addColour (0.8, juce::Colours::black.withAlpha (0.45f));
    g.setGradientFill (shadow);
    fillCircle (g, shadowCentre, radius * 1.18f);
}

void drawScale (juce::Graphics& g, juce::Point<float> centre, float inner, float outer, int ticks)
{
    for (int i = 0; i < ticks; ++i)
    {
        const auto share = travel (i, ticks);
        const bool major = i == 0 || i == ticks - 1 || i == ticks / 2;
        const auto angle = knobAngle (share);
        g.setColour (major ? Colours::legend : Colours::legendDim);
        g.drawLine ({ pointOnCircle (centre, inner, angle), pointOnCircle (centre, major ? outer : outer - (outer - inner) * 0.35f, angle) },
                    major ? 1.6f : 1.0f);
    }
}

void drawBrushedCap (juce::Graphics& g, juce::Point<float> centre, float radius, const Finish& finish)
{
    // Concentric machining reflects the light in two opposite wedges.
    constexpr int wedges = 180;
    const auto step = juce::MathConstants<float>::twoPi / (float) wedges;
    for (int i = 0; i < wedges; ++i)
    {
        const auto angle = (float) i * step;
        const auto sheen = 0.5f + 0.5f * std::cos (2.0f * (angle + 0.6f));
        juce::Path wedge;
        wedge.addPieSegment (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre), angle, angle + step * 1.05f, 0.0f);
        g.setColour (finish.capBottom.interpolatedWith (finish.capTop, sheen));
        g.fillPath (wedge);
    }
}
} // namespace

void drawRotaryKnob (juce::Graphics& g, juce::Rectangle<float> frame, float share, KnobFinish which)
{
    const auto finish = finishFor (which);
    const auto centre = frame.getCentre();
    const auto outer = juce::jmin (frame.getWidth(), frame.getHeight()) * 0.5f;
    const auto body = outer * (finish.pointer ? 0.74f : 0.76f);
    const auto angle = knobAngle (share);

    drawScale (g, centre, body * 1.1f, outer * 0.97f, finish.pointer ? 11 : 11);
    drawSoftShadow (g, centre, body);

    // Body: a skirt lit from above.
    g.setGradientFill ({ finish.bodyTop, centre.translated (0.0f, -body), finish.bodyBottom, centre.translated (0.0f, body), false });
    fillCircle (g, centre, body);
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.drawEllipse (juce::Rectangle<float> (body * 2.0f, body * 2.0f).withCentre (centre), 1.0f);

    // Cap.
    const auto cap = body * finish.capShare;
    if (finish.brushed)
        drawBrushedCap (g, centre, cap, finish);
    else
    {
        g.setGradientFill ({ finish.capTop, centre.translated (-cap * 0.5f, -cap), finish.capBottom, centre.translated (cap * 0.4f, cap), false });
        fillCircle (g, centre, cap);
    }
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.drawEllipse (juce::Rectangle<float> (cap * 2.0f, cap * 2.0f).withCentre (centre), 1.0f);

    // Marker.
    g.setColour (finish.marker);
    if (finish.pointer)
    {
        juce::Path fin;
        fin.addTriangle (pointOnCircle (centre, body * 1.02f, angle), pointOnCircle (centre, cap * 0.55f, angle - 0.16f), pointOnCircle (centre, cap * 0.55f, angle + 0.16f));
        g.fillPath (fin);
    }
    else
        g.drawLine ({ pointOnCircle (centre, cap * 0.35f, angle), pointOnCircle (centre, cap * 0.95f, angle) }, juce::jmax (2.0f, body * 0.07f));
}

void drawArcKnob (juce::Graphics& g, juce::Rectangle<float> frame, float share, ArcSide side)
{
    // The guide arc is concentric with the main knob beside it.
    constexpr float arcRadius = 112.0f;
    constexpr float halfSweep = 0.87f; // about 50 degrees either side
    const float innerEdge = 26.0f;
    const bool left = side == ArcSide::leftOfMainKnob;
    const juce::Point<float> arcCentre (left ? frame.getX() + innerEdge + arcRadius : frame.getRight() - innerEdge - arcRadius,
                                        frame.getY() + 104.0f);
    const auto middle = left ? -juce::MathConstants<float>::halfPi : juce::MathConstants<float>::halfPi;
    const auto bottomAngle = left ? middle - halfSweep : middle + halfSweep;
    const auto topAngle = left ? middle + halfSweep : middle - halfSweep;

    juce::Path groove;
    groove.addCentredArc (arcCentre.x, arcCentre.y, arcRadius, arcRadius, 0.0f, juce::jmin (bottomAngle, topAngle), juce::jmax (bottomAngle, topAngle), true);
    g.setColour (juce::Colours::black.withAlpha (0.85f));
    g.strokePath (groove, juce::PathStrokeType (7.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (Colours::panelLight);
    g.strokePath (groove, juce::PathStrokeType (1.0f), juce::AffineTransform::translation (0.0f, 4.0f));

    const auto angle = bottomAngle + share * (topAngle - bottomAngle);
    const auto centre = pointOnCircle (arcCentre, arcRadius, angle);
    constexpr float radius = 15.0f;
    drawSoftShadow (g, centre, radius);
    g.setGradientFill ({ juce::Colour (0xff4a4c51), centre.translated (0.0f, -radius), juce::Colour (0xff111214), centre.translated (0.0f, radius), false });
    fillCircle (g, centre, radius);
    g.setColour (Colours::meterRed);
    fillCircle (g, centre, 4.0f);
}

void drawValueField (juce::Graphics& g, juce::Rectangle<float> frame, float share, const ValueFieldLayout& layout)
{
    auto field = frame.withTrimmedLeft (frame.getWidth() * layout.fieldStart).reduced (2.0f, 3.0f);
    g.setColour (juce::Colour (0xff0b0c0d));
    g.fillRoundedRectangle (field, 3.0f);

    const auto fillWidth = (frame.getWidth() * layout.fillEnd - frame.getWidth() * layout.fieldStart - 6.0f) * share;
    g.setColour (juce::Colour (0xff4b5a66));
    g.fillRoundedRectangle (field.reduced (2.0f).withWidth (juce::jmax (0.0f, fillWidth)), 2.0f);

    g.setColour (juce::Colours::white.withAlpha (0.1f));
    g.drawRoundedRectangle (field, 3.0f, 1.0f);

    const auto font = letteringFont (Lettering::condensedBold, frame.getHeight() * 0.42f);
    if (layout.label.isNotEmpty())
        drawLegend (g, layout.label, frame.withWidth (frame.getWidth() * layout.fieldStart), font, Colours::legend);
    if (layout.unit.isNotEmpty())
        drawLegend (g, layout.unit, field.withTrimmedRight (4.0f), font, Colours::legendDim, juce::Justification::centredRight);
}
} // namespace k72art
