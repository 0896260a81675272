/*
 * Draws one frame of a rotary knob, an arc knob or a value field for a given share of its travel,
 * from 0 to 1. Rotary knobs are built from the back to the front: scale, shadow, skirt, cap and
 * marker, with colours and proportions taken from a Finish. Only the marker depends on the share,
 * so the frames of a rotary strip differ in nothing else. The arc knob moves its whole body along
 * a groove and reuses the shadow and knurling helpers, while the value field is a plate with a bar
 * that grows from the left.
 */
#include "KnobArt.h"

#include "Drawing.h"

namespace k72art
{
namespace
{
enum class Marker
{
    line,
    glowingLine,
    pointer
};

// The look of one rotary knob. Sizes are stored as shares, so one finish suits frames of different
// sizes: silver serves both the 93 px and the 134 px knob.
struct Finish
{
    juce::Colour bodyTop, bodyBottom, capTop, capBottom, marker;
    float bodyShare; // skirt radius as a share of the frame's half size
    float capShare; // cap radius as a share of the skirt radius
    Marker markerStyle;
    bool brushed; // machined aluminium cap
    bool numbered; // the scale carries the numbers 0 to 10
};

Finish finishFor (KnobFinish finish)
{
    // The initialisers follow the field order of Finish, with five colours first, then the two
    // shares, the marker style and the two flags. A value that matches no case falls through to an
    // empty Finish whose shares are 0, which leaves the knob without a visible body.
    switch (finish)
    {
        case KnobFinish::blackWithOrangeMarker:
            return { juce::Colour (0xff3c3e42), juce::Colour (0xff0b0c0d), juce::Colour (0xff2c2e32), juce::Colour (0xff111214), Colours::orange, 0.74f, 0.8f, Marker::glowingLine, false, false };
        case KnobFinish::blackPointer:
            return { juce::Colour (0xff3a3c40), juce::Colour (0xff08090a), juce::Colour (0xff2a2c2f), juce::Colour (0xff0e0f10), juce::Colour (0xfff2efe6), 0.66f, 0.74f, Marker::pointer, false, true };
        case KnobFinish::darkWithWhiteLine:
            return { juce::Colour (0xff4a4c51), juce::Colour (0xff141517), juce::Colour (0xff36383d), juce::Colour (0xff191a1d), juce::Colour (0xfff4f1ea), 0.76f, 0.8f, Marker::line, false, false };
        case KnobFinish::silver:
            return { juce::Colour (0xffcfd1d4), juce::Colour (0xff5d6065), juce::Colour (0xffe2e3e6), juce::Colour (0xff83868b), juce::Colour (0xff1c1d20), 0.76f, 0.84f, Marker::line, true, false };
    }
    return {};
}

void drawSoftShadow (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    // The shadow sits a little low, as light from above would cast it: it reaches 1.34 radii below
    // the knob's centre but only 1.06 above it.
    const auto shadowCentre = centre.translated (0.0f, radius * 0.14f);
    juce::ColourGradient shadow (juce::Colours::black.withAlpha (0.75f), shadowCentre, juce::Colours::transparentBlack,
                                 shadowCentre.translated (radius * 1.2f, 0.0f), true);
    // The gradient runs out at 1.2 radii, where the filled circle ends too, so no hard rim shows.
    // This stop falls at 0.82 * 1.2 = 0.98 radii, near the knob's edge, and the visible fade lies
    // outside it.
    shadow.addColour (0.82, juce::Colours::black.withAlpha (0.5f));
    g.setGradientFill (shadow);
    fillCircle (g, shadowCentre, radius * 1.2f);
}

void drawScale (juce::Graphics& g, juce::Point<float> centre, float inner, float outer, bool numbered)
{
    // The travel spans 300 degrees, so 31 ticks stand 10 degrees apart and 11 ticks 30 degrees
    // apart. With 31, each third tick is major and bears the number i / 3, from 0 to 10; changing
    // the count would break that numbering. With 11, only the ends and the middle are major.
    const int ticks = numbered ? 31 : 11;
    for (int i = 0; i < ticks; ++i)
    {
        const auto share = travel (i, ticks);
        const bool major = numbered ? i % 3 == 0 : (i == 0 || i == ticks - 1 || i == ticks / 2);
        const auto angle = knobAngle (share);
        const auto end = major ? outer : inner + (outer - inner) * 0.55f;
        g.setColour (major ? Colours::legend : Colours::legendDim);
        g.drawLine ({ pointOnCircle (centre, inner, angle), pointOnCircle (centre, end, angle) }, major ? 2.0f : 1.1f);
        if (numbered && major)
        {
            // Capitals 8 px tall at the window's opening size, as the panel's legends.
            auto font = letteringFont (Lettering::condensedBold, 26.0f);
            // The numbers are centred 15 px outside the major ticks and stay upright, since only
            // their position follows the angle. The caller ends numbered scales earlier to leave
            // them this room.
            const auto at = pointOnCircle (centre, outer + 15.0f, angle);
            drawLegend (g, juce::String (i / 3), juce::Rectangle<float> (40.0f, 30.0f).withCentre (at), font, Colours::legend);
        }
    }
}

// The grip of the skirt: fine ridges round the edge, lit from above.
void drawKnurling (juce::Graphics& g, juce::Point<float> centre, float inner, float outer, juce::Colour light)
{
    constexpr int ridges = 48;
    const auto step = juce::MathConstants<float>::twoPi / (float) ridges;
    for (int i = 0; i < ridges; ++i)
    {
        const auto angle = (float) i * step;
        const auto facing = 0.5f + 0.5f * std::cos (angle); // ridges at the top catch the light
        // The opacity runs from 0.19 at 12 o'clock, where the cosine is 1, down to 0.05 at 6
        // o'clock.
        g.setColour (light.withAlpha (0.05f + 0.14f * facing));
        g.drawLine ({ pointOnCircle (centre, inner, angle), pointOnCircle (centre, outer, angle) }, 1.0f);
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
        // Doubling the angle makes the cosine peak twice per turn, at about -34 and 146 degrees,
        // which gives the two opposite highlights. The base stays between 0 and 1, so the power is
        // always defined, and the exponent narrows the bright parts.
        const auto sheen = std::pow (0.5f + 0.5f * std::cos (2.0f * (angle + 0.6f)), 1.6f);
        juce::Path wedge;
        // Each wedge is 5 percent wider than its 2 degree step, so neighbours overlap and no fine
        // seams show between their smoothed edges.
        wedge.addPieSegment (circleArea (centre, radius), angle, angle + step * 1.05f, 0.0f);
        g.setColour (finish.capBottom.interpolatedWith (finish.capTop, sheen));
        g.fillPath (wedge);
    }
    // Darkens the cap towards its rim, over the finished wedges, so that it looks slightly domed.
    juce::ColourGradient dome (juce::Colours::white.withAlpha (0.0f), centre, juce::Colours::black.withAlpha (0.18f), centre.translated (radius, 0.0f), true);
    g.setGradientFill (dome);
    fillCircle (g, centre, radius);
}

// Fills the cap first and adds the bevel last, because either fill would cover the ring. Both
// kinds of cap share the bevel, with a stronger highlight on brushed metal.
void drawCap (juce::Graphics& g, juce::Point<float> centre, float cap, const Finish& finish)
{
    if (finish.brushed)
        drawBrushedCap (g, centre, cap, finish);
    else
    {
        g.setGradientFill ({ finish.capTop, centre.translated (-cap * 0.4f, -cap), finish.capBottom, centre.translated (cap * 0.3f, cap), false });
        fillCircle (g, centre, cap);
        // A soft sheen on the upper left of the slightly domed top.
        const auto sheenCentre = centre.translated (-cap * 0.3f, -cap * 0.38f);
        juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.13f), sheenCentre, juce::Colours::white.withAlpha (0.0f),
                                    sheenCentre.translated (cap * 0.75f, 0.0f), true);
        g.setGradientFill (sheen);
        fillCircle (g, centre, cap);
    }
    // A bevel: light on the top edge, shade on the bottom.
    g.setGradientFill ({ juce::Colours::white.withAlpha (finish.brushed ? 0.5f : 0.2f), centre.translated (0.0f, -cap), juce::Colours::black.withAlpha (0.4f),
                         centre.translated (0.0f, cap), false });
    // Half a pixel inside the cap's edge, the 1.2 px stroke stays almost wholly on the cap.
    g.drawEllipse (circleArea (centre, cap - 0.5f), 1.2f);
}

// The angle is where the marker points, clockwise from 12 o'clock. It has to be drawn after the
// cap, which would otherwise hide it.
void drawMarker (juce::Graphics& g, juce::Point<float> centre, float body, float cap, float angle, const Finish& finish)
{
    // The line gets thicker with the knob but never thinner than 2.5 px, a floor that applies
    // below a skirt radius of about 33 px. The pointer style has its own fixed line width.
    const auto width = juce::jmax (2.5f, body * 0.075f);
    switch (finish.markerStyle)
    {
        case Marker::pointer:
        {
            // A raised pointer bar across the cap, its nose reaching over the
            // skirt, with a white line inlaid along it.
            const auto rotation = juce::AffineTransform::rotation (angle, centre.x, centre.y);
            const auto halfWidth = cap * 0.2f;
            juce::Path bar;
            bar.startNewSubPath (centre.x - halfWidth, centre.y + cap * 0.8f);
            bar.lineTo (centre.x - halfWidth, centre.y - cap * 0.7f);
            bar.lineTo (centre.x - 3.0f, centre.y - body * 0.99f);
            bar.lineTo (centre.x + 3.0f, centre.y - body * 0.99f);
            bar.lineTo (centre.x + halfWidth, centre.y - cap * 0.7f);
            bar.lineTo (centre.x + halfWidth, centre.y + cap * 0.8f);
            bar.closeSubPath();
            bar = bar.createPathWithRoundedCorners (6.0f);
            bar.applyTransform (rotation);
            g.setColour (juce::Colours::black.withAlpha (0.6f));
            // The offset is applied after the bar has been turned, so the shadow falls straight
            // down at every knob position. The gradient that follows is not turned either, so the
            // light keeps coming from above.
            g.fillPath (bar, juce::AffineTransform::translation (0.0f, 4.0f));
            g.setGradientFill ({ juce::Colour (0xff3a3c40), centre.translated (0.0f, -body), juce::Colour (0xff101113), centre.translated (0.0f, body), false });
            g.fillPath (bar);
            g.setColour (juce::Colours::white.withAlpha (0.12f));
            g.strokePath (bar, juce::PathStrokeType (1.0f));

            juce::Path line;
            // These points already include the angle, so the inlaid line must not be put through
            // the rotation again.
            line.startNewSubPath (pointOnCircle (centre, cap * 0.25f, angle));
            line.lineTo (pointOnCircle (centre, body * 0.93f, angle));
            g.setColour (finish.marker);
            g.strokePath (line, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            break;
        }
        case Marker::glowingLine:
            // A wide translucent stroke, 2.6 times the line's width, forms the glow. The
            // fall-through then draws the same solid line as the plain style on top of it.
            g.setColour (finish.marker.withAlpha (0.25f));
            g.drawLine ({ pointOnCircle (centre, cap * 0.3f, angle), pointOnCircle (centre, cap * 0.97f, angle) }, width * 2.6f);
            [[fallthrough]];
        case Marker::line:
        {
            juce::Path line;
            line.startNewSubPath (pointOnCircle (centre, cap * 0.36f, angle));
            line.lineTo (pointOnCircle (centre, cap * 0.92f, angle));
            g.setColour (finish.marker);
            g.strokePath (line, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            break;
        }
    }
}
} // namespace

void drawRotaryKnob (juce::Graphics& g, juce::Rectangle<float> frame, float share, KnobFinish which)
{
    const auto finish = finishFor (which);
    const auto centre = frame.getCentre();
    // Half the shorter side, so the knob fits a frame that is not square: 285 by 281 gives 140.5.
    // With blackPointer the skirt radius is then 92.7 and the cap radius 68.6.
    const auto outer = juce::jmin (frame.getWidth(), frame.getHeight()) * 0.5f;
    const auto body = outer * finish.bodyShare;
    const auto cap = body * finish.capShare;

    // The scale starts just outside the skirt, so bodyShare * 1.08 has to stay below the outer
    // share, 0.84 with numbers and 0.97 without. For blackPointer that is 0.71 against 0.84. Drawn
    // before the shadow, the inner ends of the ticks are dimmed by it.
    drawScale (g, centre, body * 1.08f, finish.numbered ? outer * 0.84f : outer * 0.97f, finish.numbered);
    drawSoftShadow (g, centre, body);

    // The skirt, lit from above, with its grip and a dark edge.
    g.setGradientFill ({ finish.bodyTop, centre.translated (0.0f, -body), finish.bodyBottom, centre.translated (0.0f, body), false });
    fillCircle (g, centre, body);
    // The ridges keep clear of the cap by 1.5 px and of the skirt's edge by 1 px, so they cover
    // neither the bevel nor the dark outline.
    drawKnurling (g, centre, cap + 1.5f, body - 1.0f, finish.brushed ? juce::Colours::white : juce::Colour (0xffc8ccd2));
    g.setColour (juce::Colours::black.withAlpha (0.85f));
    g.drawEllipse (circleArea (centre, body), 1.0f);

    drawCap (g, centre, cap, finish);
    drawMarker (g, centre, body, cap, knobAngle (share), finish);
}

// Share 0 puts the knob at the bottom of the arc and share 1 at the top, on either side. The
// measures are in pixels and do not scale with the frame; they fit the 88 by 216 frames of the
// catalogue.
void drawArcKnob (juce::Graphics& g, juce::Rectangle<float> frame, float share, ArcSide side)
{
    // The guide arc is concentric with the main knob beside it.
    constexpr float arcRadius = 112.0f;
    constexpr float halfSweep = 0.8f; // about 46 degrees either side
    const float innerEdge = 26.0f;
    const bool left = side == ArcSide::leftOfMainKnob;
    // The arc's centre lies outside the frame. On the left of the main knob it is at x = 26 + 112
    // = 138 in a frame 88 wide, which puts the outermost point of the arc at x = 26. The other
    // side mirrors this.
    const juce::Point<float> arcCentre (left ? frame.getX() + innerEdge + arcRadius : frame.getRight() - innerEdge - arcRadius,
                                        frame.getY() + 104.0f);
    const auto middle = left ? -juce::MathConstants<float>::halfPi : juce::MathConstants<float>::halfPi;
    // Angles grow clockwise, so the bottom end is the smaller angle on the left side and the
    // larger one on the right. Swapping them would reverse the knob's direction on that side.
    const auto bottomAngle = left ? middle - halfSweep : middle + halfSweep;
    const auto topAngle = left ? middle + halfSweep : middle - halfSweep;

    juce::Path groove;
    // The two ends are put in rising order because on the right side the bottom angle is the
    // larger. A stroked groove looks the same from either end.
    groove.addCentredArc (arcCentre.x, arcCentre.y, arcRadius, arcRadius, 0.0f, juce::jmin (bottomAngle, topAngle), juce::jmax (bottomAngle, topAngle), true);
    g.setColour (juce::Colours::black.withAlpha (0.85f));
    g.strokePath (groove, juce::PathStrokeType (7.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.strokePath (groove, juce::PathStrokeType (1.0f), juce::AffineTransform::translation (0.0f, 4.0f));

    // A scale on the outer side of the groove.
    constexpr int ticks = 11;
    for (int i = 0; i < ticks; ++i)
    {
        // Ticks and knob use the same path from bottom to top, so the first, middle and last tick
        // mark travel 0, 0.5 and 1.
        const auto tickAngle = bottomAngle + travel (i, ticks) * (topAngle - bottomAngle);
        const bool major = i == 0 || i == ticks / 2 || i == ticks - 1;
        g.setColour (major ? Colours::legend : Colours::legendDim);
        g.drawLine ({ pointOnCircle (arcCentre, arcRadius + 7.0f, tickAngle), pointOnCircle (arcCentre, arcRadius + (major ? 14.0f : 11.0f), tickAngle) }, major ? 1.5f : 1.0f);
    }

    const auto angle = bottomAngle + share * (topAngle - bottomAngle);
    const auto centre = pointOnCircle (arcCentre, arcRadius, angle);
    constexpr float radius = 15.0f;
    drawSoftShadow (g, centre, radius);
    g.setGradientFill ({ juce::Colour (0xff4a4c51), centre.translated (0.0f, -radius), juce::Colour (0xff111214), centre.translated (0.0f, radius), false });
    fillCircle (g, centre, radius);
    drawKnurling (g, centre, radius * 0.72f, radius - 1.0f, juce::Colour (0xffc8ccd2));
    g.setGradientFill ({ juce::Colour (0xff34363a), centre.translated (0.0f, -radius), juce::Colour (0xff16171a), centre.translated (0.0f, radius), false });
    fillCircle (g, centre, radius * 0.72f);
    g.setColour (juce::Colours::black.withAlpha (0.85f));
    g.drawEllipse (circleArea (centre, radius), 1.0f);
    // The red dot, a little lens that catches the light.
    g.setColour (Colours::meterRed.withAlpha (0.3f));
    fillCircle (g, centre, 6.0f);
    g.setGradientFill ({ juce::Colour (0xffff6a5a), centre.translated (-1.5f, -2.0f), juce::Colour (0xffa01a12), centre.translated (1.5f, 3.0f), false });
    fillCircle (g, centre, 4.2f);
}

// The field starts at fieldStart, a share of the frame's width, and the label is printed in the
// space to its left. The value itself is not drawn here, only the bar beneath it.
void drawValueField (juce::Graphics& g, juce::Rectangle<float> frame, float share, const ValueFieldLayout& layout)
{
    auto field = frame.withTrimmedLeft (frame.getWidth() * layout.fieldStart).reduced (2.0f, 3.0f);
    g.setColour (juce::Colour (0xff0b0c0d));
    g.fillRoundedRectangle (field, 3.0f);

    // The yellow value is written over the fill: a deep slate keeps it at about
    // 11:1, readable in strokes one pixel wide.
    const auto fillWidth = (frame.getWidth() * layout.fillEnd - frame.getWidth() * layout.fieldStart - 6.0f) * share;
    g.setColour (juce::Colour (0xff2c3640));
    // At share 0 the width is 0, and the lower limit keeps it from turning negative if fillEnd
    // lies too close to fieldStart.
    g.fillRoundedRectangle (field.reduced (2.0f).withWidth (juce::jmax (0.0f, fillWidth)), 2.0f);

    g.setColour (juce::Colours::white.withAlpha (0.1f));
    g.drawRoundedRectangle (field, 3.0f, 1.0f);

    // The field is drawn at half its size at the window's base size: capitals
    // over 6 px tall there, narrowed to leave the value its room.
    auto font = letteringFont (Lettering::condensedBold, frame.getHeight() * 0.65f);
    // This replaces the horizontal scale that letteringFont set for condensedBold; the two do not
    // multiply.
    font.setHorizontalScale (0.74f);
    if (layout.label.isNotEmpty())
        drawLegend (g, layout.label, frame.withWidth (frame.getWidth() * layout.fieldStart), font, Colours::legend);
    if (layout.unit.isNotEmpty())
        drawLegend (g, layout.unit, field.withTrimmedRight (4.0f), font, Colours::legendDim, juce::Justification::centredRight);
}
} // namespace k72art
