/*
 * Paints an LED column, a single peak segment over transparency, the GR/dB read-out face and a
 * transformer that can glow, straight into the caller's graphics context. Segments and the
 * dB-to-height conversion take their geometry from one shared column, so scale marks and LEDs line
 * up as long as both are given the same frame. The transformer is layered from back to front, with
 * one glow value from 0 to 1 passed down to the coil and the steel. Nothing is kept between calls,
 * but the context's colour, gradient and font are left changed.
 */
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
    // A segment is judged by its top edge, and each spans 63 / 40 = 1.575 dB. Segment 29 ends at
    // -12.75 dB and is green, segment 30 at -11.175 dB and is yellow, segment 36 at -1.725 dB and
    // is the first red one. Changing ledCount moves these borders.
    const auto topDecibels = -60.0f + 63.0f * (float) (segment + 1) / (float) ledCount;
    if (topDecibels > -3.0f)
        return Colours::meterRed;
    if (topDecibels > -12.0f)
        return Colours::meterYellow;
    return Colours::meterGreen;
}

// The one place that sets the margins: 22% of the width at each side, 4 units at top and bottom.
// Both segmentArea and meterLevelY depend on it, so a margin changed elsewhere would shift the
// LEDs against the scale.
juce::Rectangle<float> ledColumn (juce::Rectangle<float> frame)
{
    return frame.reduced (frame.getWidth() * 0.22f, 4.0f);
}

// Segment 0 is the lowest, as y grows downwards and the pitch is subtracted from the bottom. Each
// segment gives up 1.2 units at both ends, which leaves 2.4 between neighbours. The pitch must
// therefore exceed 2.4, so a frame has to be taller than 40 * 2.4 + 8 = 104 units.
juce::Rectangle<float> segmentArea (juce::Rectangle<float> frame, int segment)
{
    const auto column = ledColumn (frame);
    const auto pitch = column.getHeight() / (float) ledCount;
    const auto bottom = column.getBottom() - pitch * (float) segment;
    return { column.getX(), bottom - pitch + 1.2f, column.getWidth(), pitch - 2.4f };
}

// Brightness runs from 0 to 1. At 0 the segment still shows as a dim, greyed version of its
// colour, so an unlit column stays visible.
void drawSegment (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float brightness)
{
    const auto dark = colour.withMultipliedBrightness (0.16f).withMultipliedSaturation (0.5f);
    const auto shown = dark.interpolatedWith (colour, brightness);
    if (brightness > 0.0f)
    {
        // The halo goes under the segment and reaches 1.5 units up and down, less than the 2.4
        // gap, so it does not tint the neighbouring segments.
        g.setColour (colour.withAlpha (0.25f * brightness));
        g.fillRoundedRectangle (area.expanded (2.0f, 1.5f), 2.5f);
    }
    g.setGradientFill ({ shown.brighter (0.25f * brightness), area.getTopLeft(), shown.darker (0.2f), area.getBottomLeft(), false });
    g.fillRoundedRectangle (area, 1.2f);
}
} // namespace

// Linear and not clamped: a level below -60 or above +3 dB lands outside the column. 0 dB lies 60
// / 63, about 95%, of the way up.
float meterLevelY (juce::Rectangle<float> frame, float decibels)
{
    const auto column = ledColumn (frame);
    return column.getBottom() - column.getHeight() * (decibels + 60.0f) / 63.0f;
}

void drawLevelFrame (juce::Graphics& g, juce::Rectangle<float> frame, int index, int frameCount)
{
    g.setColour (juce::Colour (0xff060607));
    g.fillRoundedRectangle (frame.reduced (frame.getWidth() * 0.12f, 1.0f), 3.0f);
    // The number of lit segments, with a fraction. At a travel of 0.51 it is 20.4: segments 0 to
    // 19 are fully lit, segment 20 has brightness 0.4 and those above stay dark. The clamp in the
    // loop turns the difference into these three cases.
    const auto lit = (float) ledCount * travel (index, frameCount);
    for (int segment = 0; segment < ledCount; ++segment)
        drawSegment (g, segmentArea (frame, segment), segmentColour (segment), juce::jlimit (0.0f, 1.0f, lit - (float) segment));
}

// Uses the same segment geometry and colours as the level frame, so it fits over one of equal
// size. The index counts segments, so it must stay below ledCount or the light lands above the
// column.
void drawPeakFrame (juce::Graphics& g, juce::Rectangle<float> frame, int index)
{
    // The floor lights nothing: silence must not look like a signal at -60 dB.
    if (index > 0)
        drawSegment (g, segmentArea (frame, index), segmentColour (index), 1.0f);
}

void drawGainReductionFrame (juce::Graphics& g, juce::Rectangle<float> frame)
{
    const auto body = frame.reduced (1.5f);
    g.setGradientFill ({ juce::Colour (0xff5b5e63), body.getTopLeft(), juce::Colour (0xff2a2c30), body.getBottomLeft(), false });
    g.fillRoundedRectangle (body, 5.0f);
    g.setColour (juce::Colour (0xff0b0c0d));
    g.fillRoundedRectangle (body.reduced (2.5f), 3.5f);
    // Drawn at a little over half its size at the window's base size; inside
    // the dark face, clear of the light rim, and narrowed so that a reading of
    // two digits keeps 2 px from the dB.
    auto font = letteringFont (Lettering::condensedBold, frame.getHeight() * 0.55f);
    font.setHorizontalScale (0.7f);
    // Both legends share this area and are set against opposite ends. It starts 6 units inside the
    // body, 3.5 past the rim.
    const auto face = body.reduced (6.0f, 0.0f);
    drawLegend (g, "GR", face, font, Colours::legendDim, juce::Justification::centredLeft);
    drawLegend (g, "dB", face, font, Colours::legendDim, juce::Justification::centredRight);
}

namespace
{
// The coil's copper, from cold to glowing.
juce::Colour copper (float shade, float glow)
{
    const auto cold = juce::Colour (0xff2e1a0e).interpolatedWith (juce::Colour (0xff8a5534), shade);
    const auto hot = juce::Colour (0xffff7a1c).interpolatedWith (juce::Colour (0xffffe0a0), shade);
    // Brighter parts of the wire take up more of the heat: at full glow a shade of 0.15 goes about
    // 62% of the way to the hot colour, a shade of 0.95 about 98%. The winding thus keeps its
    // round look when lit, and glow 0 gives plain cold copper.
    return cold.interpolatedWith (hot, glow * (0.55f + 0.45f * shade));
}

// The sheet lines start one pitch inside the block, so none falls on its leading edge. The warm
// tint covers steel and lines alike, and the light rim comes last to stay untinted.
void drawLaminatedBlock (juce::Graphics& g, juce::Rectangle<float> block, bool horizontalSheets, float glow)
{
    g.setGradientFill ({ juce::Colour (0xff3d4045), block.getTopLeft(), juce::Colour (0xff1b1c1f), block.getBottomRight(), false });
    g.fillRect (block);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    const float pitch = 3.0f;
    if (horizontalSheets)
        for (float y = block.getY() + pitch; y < block.getBottom(); y += pitch)
            g.fillRect (block.getX(), y, block.getWidth(), 1.0f);
    else
        for (float x = block.getX() + pitch; x < block.getRight(); x += pitch)
            g.fillRect (x, block.getY(), 1.0f, block.getHeight());
    // Warm light from the coil on the steel.
    if (glow > 0.0f)
    {
        g.setColour (juce::Colour (0xffff8a30).withAlpha (0.22f * glow));
        g.fillRect (block);
    }
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.drawRect (block, 1.0f);
}

void drawBolt (juce::Graphics& g, juce::Point<float> centre)
{
    const auto head = juce::Rectangle<float> (12.0f, 12.0f).withCentre (centre);
    g.setGradientFill ({ juce::Colour (0xffb7bac0), head.getTopLeft(), juce::Colour (0xff3a3c40), head.getBottomRight(), false });
    g.fillEllipse (head);
    juce::Path hexagon;
    hexagon.addPolygon (centre, 6, 4.2f, 0.3f);
    g.setColour (juce::Colour (0xff55585d));
    g.fillPath (hexagon);
}

void drawClamp (juce::Graphics& g, juce::Rectangle<float> clamp)
{
    g.setGradientFill ({ juce::Colour (0xff8b8f95), clamp.getTopLeft(), juce::Colour (0xff2e3034), clamp.getBottomLeft(), false });
    g.fillRoundedRectangle (clamp, 3.0f);
    g.setColour (juce::Colours::white.withAlpha (0.25f));
    g.drawLine (clamp.getX() + 3.0f, clamp.getY() + 1.0f, clamp.getRight() - 3.0f, clamp.getY() + 1.0f, 1.0f);
    drawBolt (g, { clamp.getX() + 12.0f, clamp.getCentreY() });
    drawBolt (g, { clamp.getRight() - 12.0f, clamp.getCentreY() });
}

// A row is 2.2 units of copper and a 0.8 dark gap that fades as the glow rises. The last row may
// run past the coil's bottom by less than one wire; in the transformer the lower clamp hides that.
void drawCoil (juce::Graphics& g, juce::Rectangle<float> coil, float glow)
{
    // Winding after winding, each row shaded across as a round wire would be.
    const float wire = 3.0f;
    for (float y = coil.getY(); y < coil.getBottom(); y += wire)
    {
        juce::ColourGradient row (copper (0.15f, glow), { coil.getX(), y }, copper (0.15f, glow), { coil.getRight(), y }, false);
        row.addColour (0.3, copper (0.95f, glow));
        row.addColour (0.55, copper (0.6f, glow));
        g.setGradientFill (row);
        g.fillRect (coil.getX(), y, coil.getWidth(), wire - 0.8f);
        g.setColour (juce::Colours::black.withAlpha (0.4f - 0.25f * glow));
        g.fillRect (coil.getX(), y + wire - 0.8f, coil.getWidth(), 0.8f);
    }
    // The insulating wrap round the middle, with the type plate.
    const auto wrap = coil.withSizeKeepingCentre (coil.getWidth() + 4.0f, 58.0f);
    g.setGradientFill ({ juce::Colour (0xff2b1d12), wrap.getTopLeft(), juce::Colour (0xff4a3320), { wrap.getX() + wrap.getWidth() * 0.35f, wrap.getY() }, false });
    g.fillRect (wrap);
    g.setColour (juce::Colour (0xffd9c9a5).withMultipliedBrightness (0.7f + 0.3f * glow));
    g.setFont (letteringFont (Lettering::condensedBold, 15.0f));
    g.drawText ("K72", wrap.withTrimmedBottom (26.0f).translated (0.0f, 6.0f), juce::Justification::centred, false);
    g.setFont (letteringFont (Lettering::regular, 10.5f));
    g.drawText ("600 : 600", wrap.withTrimmedTop (30.0f).translated (0.0f, -2.0f), juce::Justification::centred, false);
}

void drawTerminals (juce::Graphics& g, juce::Rectangle<float> top)
{
    const juce::Colour wires[] = { juce::Colour (0xff9c2a22), juce::Colour (0xff1c1c1c), juce::Colour (0xffb88a2a), juce::Colour (0xff2a4c8c) };
    for (int i = 0; i < 4; ++i)
    {
        const auto x = top.getX() + top.getWidth() * (0.2f + 0.2f * (float) i);
        g.setColour (juce::Colour (0xff171614));
        g.fillRoundedRectangle (x - 6.0f, top.getBottom() - 14.0f, 12.0f, 14.0f, 2.0f);
        g.setGradientFill ({ juce::Colour (0xffe0d3b0), { x - 3.0f, 0.0f }, juce::Colour (0xff7a6a48), { x + 3.0f, 0.0f }, false });
        g.fillRect (x - 2.5f, top.getY() + 12.0f, 5.0f, top.getHeight() - 14.0f);
        juce::Path lead;
        lead.startNewSubPath (x, top.getY() + 14.0f);
        // The first two leads bend to the left and the other two to the right, ending above the
        // given area.
        lead.cubicTo (x, top.getY(), x + (i < 2 ? -22.0f : 22.0f), top.getY() + 4.0f, x + (i < 2 ? -30.0f : 30.0f), top.getY() - 4.0f);
        g.setColour (wires[i]);
        g.strokePath (lead, juce::PathStrokeType (3.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}
} // namespace

// The parts have fixed sizes and do not scale with the frame: it needs about 386 units of height
// and 240 of width to hold them down to the floor shadow. Only the halo follows the frame's width.
void drawTransformer (juce::Graphics& g, juce::Rectangle<float> frame, float glow)
{
    const auto cx = frame.getCentreX();
    const juce::Rectangle<float> core (cx - 92.0f, frame.getY() + 96.0f, 184.0f, 236.0f);
    const auto leg = 34.0f;
    const auto yoke = 30.0f;
    // The coil overlaps each leg by 8 units and each yoke by 16, so it must be drawn after them to
    // look wound around the core.
    const auto coil = core.reduced (leg - 8.0f, yoke - 14.0f);

    // Shadow on the floor of the panel.
    const juce::Point<float> floor (cx, core.getBottom() + 34.0f);
    juce::ColourGradient shadow (juce::Colours::black.withAlpha (0.8f), floor, juce::Colours::transparentBlack, floor.translated (120.0f, 0.0f), true);
    g.setGradientFill (shadow);
    g.fillEllipse (juce::Rectangle<float> (240.0f, 40.0f).withCentre (floor));

    if (glow > 0.0f)
    {
        // The halo round the coil that lights the panel; it fades out before
        // the picture's edge, so no edge of it shows.
        const auto centre = coil.getCentre();
        juce::ColourGradient halo (juce::Colour (0xffff9a3a).withAlpha (glow), centre, juce::Colour (0xffff6a10).withAlpha (0.0f),
                                   centre.translated (frame.getWidth() * 0.49f, 0.0f), true);
        halo.addColour (0.5, juce::Colour (0xffff7a20).withAlpha (0.5f * glow));
        g.setGradientFill (halo);
        g.fillRect (frame);
    }

    // Legs first, then yokes, so the corners show horizontal sheets. The clamps follow the coil
    // because they cover its top and bottom ends.
    drawLaminatedBlock (g, core.withWidth (leg), false, glow);
    drawLaminatedBlock (g, core.withTrimmedLeft (core.getWidth() - leg), false, glow);
    drawLaminatedBlock (g, core.withHeight (yoke), true, glow);
    drawLaminatedBlock (g, core.withTrimmedTop (core.getHeight() - yoke), true, glow);
    drawTerminals (g, { core.getX() + 10.0f, core.getY() - 44.0f, core.getWidth() - 20.0f, 44.0f });
    drawCoil (g, coil, glow);
    drawClamp (g, core.withHeight (22.0f).expanded (6.0f, 0.0f).translated (0.0f, 4.0f));
    drawClamp (g, core.withTrimmedTop (core.getHeight() - 22.0f).expanded (6.0f, 0.0f).translated (0.0f, -4.0f));

    // Mounting feet.
    for (const auto side : { -1.0f, 1.0f })
    {
        const auto foot = juce::Rectangle<float> (40.0f, 14.0f).withCentre ({ cx + side * 78.0f, core.getBottom() + 10.0f });
        g.setGradientFill ({ juce::Colour (0xff6c7075), foot.getTopLeft(), juce::Colour (0xff222326), foot.getBottomLeft(), false });
        g.fillRoundedRectangle (foot, 2.0f);
    }

    if (glow > 0.0f)
    {
        // Hot spot in the middle of the winding.
        const auto centre = coil.getCentre();
        // Squaring the glow holds the hot spot back at half light: its alpha is 0.075 at glow 0.5
        // and 0.3 at 1. It is painted last so that it also warms the wrap and its lettering.
        juce::ColourGradient heat (juce::Colour (0xffffd28a).withAlpha (0.3f * glow * glow), centre, juce::Colour (0xffff9a40).withAlpha (0.0f),
                                   centre.translated (coil.getWidth() * 0.6f, 0.0f), true);
        g.setGradientFill (heat);
        g.fillRect (coil);
    }
}
} // namespace k72art
