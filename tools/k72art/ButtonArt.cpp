/*
 * Draws the faces of buttons, switches and lamps as vector art scaled to the rectangle it is
 * given. The glyph functions return closures that paint a symbol in a given area and colour;
 * drawKey and drawBareGlyph choose the colour from the lit state and run them, with or without a
 * plate behind. The other draw functions paint a complete control by themselves. Nothing is kept
 * between calls, so each picture depends on its arguments alone. Layers go from back to front, so
 * the order of the fills matters.
 */
#include "ButtonArt.h"

#include "Drawing.h"

namespace k72art
{
namespace
{
// The side is a share of the shorter edge, so the symbol stays square and inside the area for
// shares up to 1: an area of 60 by 40 with a share of 0.5 gives a square of 20.
juce::Rectangle<float> centredSquare (juce::Rectangle<float> area, float share)
{
    const auto side = juce::jmin (area.getWidth(), area.getHeight()) * share;
    return juce::Rectangle<float> (side, side).withCentre (area.getCentre());
}

// A radial fade from strength at the centre to nothing at half the area's width. The rim keeps the
// same hue with zero alpha, so the colour does not shift as it fades. The radius ignores the
// height, so on a wide area the ellipse cuts the glow off above and below before it has faded.
void drawGlow (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float strength)
{
    const auto centre = area.getCentre();
    juce::ColourGradient glow (colour.withAlpha (strength), centre, colour.withAlpha (0.0f),
                               centre.translated (area.getWidth() * 0.5f, 0.0f), true);
    g.setGradientFill (glow);
    g.fillEllipse (area);
}

void drawPlate (juce::Graphics& g, juce::Rectangle<float> plate)
{
    // The shadow is the same shape one unit lower; the plate then covers all but its bottom edge.
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillRoundedRectangle (plate.translated (0.0f, 1.0f), 4.0f);
    g.setGradientFill ({ juce::Colour (0xff26282c), plate.getTopLeft(), juce::Colour (0xff17181b), plate.getBottomLeft(), false });
    g.fillRoundedRectangle (plate, 4.0f);
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    // A stroke straddles its path, so moving in by half its width keeps the whole line on the
    // plate.
    g.drawRoundedRectangle (plate.reduced (0.5f), 4.0f, 1.0f);
}
} // namespace

// The word and the share are captured by value, because the closure is used after this call has
// returned. The font height follows the area, so the word scales with the button's height but is
// not fitted to its width.
Glyph wordGlyph (const juce::String& word, float heightShare)
{
    return [word, heightShare] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
    {
        g.setFont (letteringFont (Lettering::condensedBold, area.getHeight() * heightShare));
        g.setColour (colour);
        g.drawText (word, area, juce::Justification::centred, false);
    };
}

Glyph powerGlyph()
{
    return [] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
    {
        const auto circle = centredSquare (area, 0.5f);
        juce::Path ring;
        // Angles run clockwise from the top in radians. Going from 0.7 to 2 pi - 0.7 leaves a gap
        // of 1.4 radians, about 80 degrees, centred at the top for the upright bar.
        ring.addCentredArc (circle.getCentreX(), circle.getCentreY(), circle.getWidth() * 0.5f, circle.getHeight() * 0.5f, 0.0f, 0.7f, juce::MathConstants<float>::twoPi - 0.7f, true);
        g.setColour (colour);
        g.strokePath (ring, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        // The bar starts 2 units above the ring and ends at its centre, passing through the gap.
        g.drawLine ({ circle.getCentreX(), circle.getY() - 2.0f, circle.getCentreX(), circle.getCentreY() }, 2.2f);
    };
}

Glyph polarityGlyph()
{
    return [] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
    {
        const auto circle = centredSquare (area, 0.46f);
        g.setColour (colour);
        g.drawEllipse (circle, 2.0f);
        // The slash runs along the diagonal of the circle's bounding square and 2 units past each
        // corner, so it clearly crosses the ring.
        g.drawLine ({ circle.getBottomLeft().translated (-2.0f, 2.0f), circle.getTopRight().translated (2.0f, -2.0f) }, 2.0f);
    };
}

Glyph dualMonoGlyph()
{
    return [] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
    {
        const auto circle = centredSquare (area, 0.4f);
        g.setColour (colour);
        // Each circle moves 0.35 of its width outwards, which puts the centres 0.7 of a width
        // apart, so the two overlap by 0.3.
        g.drawEllipse (circle.translated (-circle.getWidth() * 0.35f, 0.0f), 1.8f);
        g.drawEllipse (circle.translated (circle.getWidth() * 0.35f, 0.0f), 1.8f);
    };
}

Glyph menuGlyph()
{
    return [] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
    {
        const auto box = centredSquare (area, 0.46f);
        g.setColour (colour);
        for (int i = 0; i < 3; ++i)
        {
            // The bars fall at 0.15, 0.5 and 0.85 of the box's height, evenly spaced about its
            // middle.
            const auto y = box.getY() + box.getHeight() * (0.15f + 0.35f * (float) i);
            g.drawLine ({ box.getX(), y, box.getRight(), y }, 2.0f);
        }
    };
}

Glyph crossGlyph()
{
    return [] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
    {
        const auto box = centredSquare (area, 0.4f);
        g.setColour (colour);
        g.drawLine ({ box.getTopLeft(), box.getBottomRight() }, 2.2f);
        g.drawLine ({ box.getBottomLeft(), box.getTopRight() }, 2.2f);
    };
}

Glyph copyArrowGlyph (bool towardsA)
{
    return [towardsA] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
    {
        // Insets are taken on both sides, so 60% of the width and 36% of the height remain.
        const auto box = area.reduced (area.getWidth() * 0.2f, area.getHeight() * 0.32f);
        // Swapping the two ends is all that turns the arrow; its head is at the end of the line,
        // so to is the tip.
        const auto from = towardsA ? box.getRight() : box.getX();
        const auto to = towardsA ? box.getX() : box.getRight();
        juce::Path arrow;
        // The head is sized from the box's height, so a wider button lengthens the shaft and
        // leaves the head alone.
        arrow.addArrow ({ from, box.getCentreY(), to, box.getCentreY() }, 2.2f, box.getHeight() * 0.9f, box.getHeight() * 0.7f);
        g.setColour (colour);
        g.fillPath (arrow);
    };
}

namespace
{
// An outline with a filled block at the top, half the disk's width and about a third of its
// height. Save and Save As share it, so their disks stay alike.
void drawDisk (juce::Graphics& g, juce::Rectangle<float> disk, juce::Colour colour)
{
    g.setColour (colour);
    g.drawRoundedRectangle (disk, 2.0f, 1.8f);
    g.fillRect (disk.reduced (disk.getWidth() * 0.25f, 0.0f).withHeight (disk.getHeight() * 0.32f));
}
} // namespace

Glyph diskGlyph()
{
    return [] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
    { drawDisk (g, centredSquare (area, 0.5f), colour); };
}

// Save As reads as another action than Save at a glance: the disk moves aside
// for a plus and the word AS.
Glyph saveAsGlyph()
{
    return [] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
    {
        const auto square = centredSquare (area, 0.5f);
        // The layout counts from the centred square. In an area 100 by 40 the square is 20 wide
        // from x = 40, so the disk spans 25 to 45 and leaves the right side for the letters.
        const auto disk = square.translated (-square.getWidth() * 0.75f, 0.0f);
        drawDisk (g, disk, colour);
        // The plus sits on the disk's lower right corner, overlapping it.
        const auto plus = juce::Rectangle<float> (square.getHeight() * 0.55f, square.getHeight() * 0.55f)
                              .withCentre ({ disk.getRight(), disk.getBottom() - 1.0f });
        // A dark circle behind the plus covers the disk's outline there, so it has to come after
        // the disk and before the two bars.
        g.setColour (juce::Colours::black.withAlpha (0.8f));
        g.fillEllipse (plus.expanded (1.5f));
        g.setColour (colour);
        g.fillRect (plus.withSizeKeepingCentre (plus.getWidth(), 2.2f));
        g.fillRect (plus.withSizeKeepingCentre (2.2f, plus.getHeight()));
        g.setFont (letteringFont (Lettering::condensedBold, square.getHeight() * 1.15f));
        // withTrimmedLeft wants a distance from the area's left edge, hence the subtraction of its
        // x. In the same 100 by 40 example the letters start at 45 + 11 = 56, clear of the dark
        // circle, which ends at 52.
        g.drawText ("AS", area.withTrimmedLeft (disk.getRight() - area.getX() + square.getWidth() * 0.55f), juce::Justification::centredLeft, false);
    };
}

Glyph chevronGlyph (bool pointsLeft)
{
    return [pointsLeft] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
    {
        const auto box = area.reduced (area.getWidth() * 0.3f, area.getHeight() * 0.3f);
        // The tip and the open side swap edges with the direction; the path below is the same for
        // both.
        const auto tipX = pointsLeft ? box.getX() : box.getRight();
        const auto backX = pointsLeft ? box.getRight() : box.getX();
        juce::Path chevron;
        chevron.startNewSubPath (backX, box.getY());
        chevron.lineTo (tipX, box.getCentreY());
        // The path is left open, so the stroke draws two arms and no back edge.
        chevron.lineTo (backX, box.getBottom());
        g.setColour (colour);
        g.strokePath (chevron, juce::PathStrokeType (2.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
    };
}

// Paints the plate, then the glow if lit, then the symbol, so the light falls behind the symbol.
// The glyph is given the plate and not the frame: a frame of 80 by 40 leaves 76 by 34, and the
// glyph's shares are taken from that.
void drawKey (juce::Graphics& g, juce::Rectangle<float> frame, const Glyph& glyph, bool lit, juce::Colour litColour)
{
    const auto plate = frame.reduced (2.0f, 3.0f);
    drawPlate (g, plate);
    if (lit)
        drawGlow (g, plate.reduced (plate.getWidth() * 0.1f, 0.0f), litColour, 0.22f);
    glyph (g, plate, lit ? litColour : Colours::iconGrey);
}

// Without a plate the glyph gets the whole frame, so it comes out slightly larger than drawKey
// would draw it in the same frame.
void drawBareGlyph (juce::Graphics& g, juce::Rectangle<float> frame, const Glyph& glyph, bool lit, juce::Colour litColour)
{
    glyph (g, frame, lit ? litColour : Colours::iconGrey);
}

// Discs are laid from the largest to the smallest, each leaving a ring of the one below. All sizes
// follow the frame's width: at 40 wide the lens is 8, the dark ring 8.96 and the bezel 11.6.
void drawLedButton (juce::Graphics& g, juce::Rectangle<float> frame, bool lit, juce::Colour ledColour)
{
    const auto centre = frame.getCentre();
    const auto radius = frame.getWidth() * 0.2f;
    // Chrome bezel.
    g.setGradientFill ({ juce::Colour (0xff8e9196), centre.translated (0.0f, -radius * 1.5f), juce::Colour (0xff1b1c1f), centre.translated (0.0f, radius * 1.5f), false });
    fillCircle (g, centre, radius * 1.45f);
    g.setColour (juce::Colour (0xff0a0a0b));
    fillCircle (g, centre, radius * 1.12f);
    // The glow reaches twice the lens radius, past the bezel, and is drawn over it so that the
    // metal seems to catch the light; the lens then covers its middle.
    if (lit)
        drawGlow (g, juce::Rectangle<float> (radius * 4.0f, radius * 4.0f).withCentre (centre), ledColour, 0.45f);
    // Unlit, the lens keeps its hue but is much darker and greyer, so the LED's colour can still
    // be told when it is off.
    const auto lens = lit ? ledColour : ledColour.withMultipliedBrightness (0.22f).withMultipliedSaturation (0.6f);
    // The gradient's centre is up and to the left, on the same side as the small highlight drawn
    // last, so both suggest one light source.
    g.setGradientFill ({ lens.brighter (lit ? 0.6f : 0.2f), centre.translated (-radius * 0.3f, -radius * 0.4f), lens.darker (0.5f), centre.translated (0.0f, radius), true });
    fillCircle (g, centre, radius);
    g.setColour (juce::Colours::white.withAlpha (lit ? 0.55f : 0.18f));
    fillCircle (g, centre.translated (-radius * 0.32f, -radius * 0.36f), radius * 0.28f);
}

void drawDeltaButton (juce::Graphics& g, juce::Rectangle<float> frame, bool lit)
{
    const auto centre = frame.getCentre();
    const auto radius = frame.getWidth() * 0.44f;
    g.setGradientFill ({ juce::Colour (0xff5a5d62), centre.translated (0.0f, -radius), juce::Colour (0xff121315), centre.translated (0.0f, radius), false });
    fillCircle (g, centre, radius);
    // Lit and unlit swap the contrast: a dark triangle on a green face, or a grey one on a dark
    // face.
    const auto face = lit ? Colours::meterGreen.withMultipliedBrightness (0.75f) : juce::Colour (0xff202225);
    g.setColour (face);
    fillCircle (g, centre, radius * 0.8f);
    juce::Path delta;
    const auto s = radius * 0.5f;
    // The tip is s above the centre and the base 0.7 s below it. With a frame 50 wide the radius
    // is 22, the face 17.6 and s 11, so the corners lie about 13.4 from the centre, inside the
    // face.
    delta.addTriangle (centre.x, centre.y - s, centre.x - s, centre.y + s * 0.7f, centre.x + s, centre.y + s * 0.7f);
    g.setColour (lit ? juce::Colour (0xff06240a) : Colours::iconGrey);
    g.strokePath (delta, juce::PathStrokeType (1.6f, juce::PathStrokeType::mitered));
}

void drawSquareLamp (juce::Graphics& g, juce::Rectangle<float> frame, bool lit, juce::Colour darkColour, juce::Colour litColour, const juce::String& word)
{
    const auto bezel = frame.reduced (4.0f);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRoundedRectangle (bezel.translated (0.0f, 2.0f), 6.0f);
    g.setGradientFill ({ juce::Colour (0xff6c6f74), bezel.getTopLeft(), juce::Colour (0xff17181a), bezel.getBottomRight(), false });
    g.fillRoundedRectangle (bezel, 6.0f);
    // Fixed insets of 4 and 6 per side apply here, so a frame 60 wide has a bezel of 52 and a lens
    // of 40. The gradient and the lettering are measured from the lens.
    const auto lens = bezel.reduced (6.0f);
    const auto colour = lit ? litColour : darkColour;
    // The radial gradient runs from the lens centre to a corner, so the darker shade is reached
    // just at the corners.
    g.setGradientFill ({ colour.brighter (lit ? 0.5f : 0.1f), lens.getCentre(), colour.darker (lit ? 0.25f : 0.6f), lens.getTopLeft(), true });
    g.fillRoundedRectangle (lens, 3.0f);
    // Dark on the lit lens, the lamp's colour on the dark one: either way the
    // word stands well over 4.5:1 against the lens around it.
    g.setColour (lit ? juce::Colour (0xff0a0a0b) : litColour);
    g.setFont (letteringFont (Lettering::condensedBold, lens.getHeight() * 0.42f));
    g.drawText (word, lens, juce::Justification::centred, false);
}

void drawRocker (juce::Graphics& g, juce::Rectangle<float> frame, bool upLit)
{
    const auto body = frame.reduced (8.0f, 6.0f);
    g.setGradientFill ({ juce::Colour (0xff3a3c40), body.getTopLeft(), juce::Colour (0xff0f1012), body.getBottomLeft(), false });
    g.fillRoundedRectangle (body, 6.0f);
    for (int half = 0; half < 2; ++half)
    {
        const bool up = half == 0;
        const auto area = up ? body.withHeight (body.getHeight() * 0.5f) : body.withTrimmedTop (body.getHeight() * 0.5f);
        juce::Path arrow;
        const auto c = area.getCentre();
        const auto s = area.getWidth() * 0.25f;
        // The sign flip mirrors the triangle: the upper one has its tip s above its centre and its
        // base 0.6 s below, the lower one the reverse.
        arrow.addTriangle (c.x, c.y + (up ? -s : s), c.x - s, c.y + (up ? s : -s) * 0.6f, c.x + s, c.y + (up ? s : -s) * 0.6f);
        // One arrow is gold at any time: the upper when upLit is true, otherwise the lower.
        g.setColour (up == upLit ? Colours::gold : Colours::iconGrey.darker (0.4f));
        g.fillPath (arrow);
    }
}

void drawMeterModeButton (juce::Graphics& g, juce::Rectangle<float> frame, bool peakLit)
{
    const auto body = frame.reduced (4.0f);
    drawPlate (g, body);
    // One font serves both words, so that only their colour tells which mode is active.
    const auto font = letteringFont (Lettering::condensedBold, body.getHeight() * 0.22f);
    drawLegend (g, "RMS", body.withHeight (body.getHeight() * 0.5f), font, peakLit ? Colours::iconGrey : Colours::gold);
    drawLegend (g, "PEAK", body.withTrimmedTop (body.getHeight() * 0.5f), font, peakLit ? Colours::gold : Colours::iconGrey);
}

// The switch shows this picture at half its size, so its capitals fill the
// frame's height: the font's ascent and descent reach past the frame, which
// clips nothing but the space above and below them.
void drawPrePostLettering (juce::Graphics& g, juce::Rectangle<float> frame, bool post)
{
    auto font = letteringFont (Lettering::bold, frame.getHeight() * 1.42f);
    font.setHorizontalScale (0.76f);
    g.setFont (font);
    g.setColour (Colours::meterYellow);
    // The text box takes the font's height and not the frame's: a frame 20 high asks for lettering
    // of 28.4, and centring both on the same point keeps the capitals in the middle.
    g.drawText (post ? "POST" : "PRE", frame.withSizeKeepingCentre (frame.getWidth(), font.getHeight()), juce::Justification::centred, false);
}

void drawStateSwitch (juce::Graphics& g, juce::Rectangle<float> frame, bool bLit)
{
    const auto plate = frame.reduced (2.0f, 3.0f);
    drawPlate (g, plate);
    const auto font = letteringFont (Lettering::bold, plate.getHeight() * 0.72f);
    // Each letter is placed in its own half of the plate; bLit gives gold to B and grey to A, or
    // the reverse.
    drawLegend (g, "A", plate.withWidth (plate.getWidth() * 0.5f), font, bLit ? Colours::iconGrey : Colours::gold);
    drawLegend (g, "B", plate.withTrimmedLeft (plate.getWidth() * 0.5f), font, bLit ? Colours::gold : Colours::iconGrey);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    // The divider stops 6 units short of the plate's top and bottom.
    g.drawLine (plate.getCentreX(), plate.getY() + 6.0f, plate.getCentreX(), plate.getBottom() - 6.0f, 1.0f);
}

void drawOversamplingType (juce::Graphics& g, juce::Rectangle<float> frame, int type)
{
    static const juce::StringArray names { "VINT.", "INT.", "HD" };
    const auto plate = frame.reduced (2.0f, 3.0f);
    drawPlate (g, plate);
    // type is the index into names, so 2 shows "HD"; JUCE returns an empty string for an index out
    // of range, which leaves the plate blank. The glyph is built and run at once.
    wordGlyph (names[type], 0.72f) (g, plate, Colours::gold);
}

void drawSizeButton (juce::Graphics& g, juce::Rectangle<float> frame, bool filled)
{
    // Taking 30% off each side leaves 40% of the width: a frame 30 wide gives a box of 12.
    const auto box = frame.reduced (frame.getWidth() * 0.3f, 1.5f);
    // This grey serves the outline; the filled case replaces it before drawing.
    g.setColour (Colours::iconGrey);
    if (filled)
    {
        g.setColour (Colours::gold);
        g.fillRoundedRectangle (box, 3.0f);
    }
    else
        g.drawRoundedRectangle (box, 3.0f, 1.2f);
    g.setFont (letteringFont (Lettering::bold, box.getHeight() * 0.8f));
    // Drawn at two thirds of its size, where the grey of the outline would
    // leave the thin letter faint.
    g.setColour (filled ? Colours::panelDark : Colours::legend);
    g.drawText ("S", box, juce::Justification::centred, false);
}
} // namespace k72art
