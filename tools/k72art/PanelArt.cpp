#include "PanelArt.h"

#include "Drawing.h"
#include "MeterArt.h"
#include "editor/PanelLayout.h"

namespace k72art
{
namespace
{
using namespace PanelLayout;

constexpr float headerBottom = 49.0f;

// Legend sizes in design units. The window opens at half the design size,
// where a capital of these letters is 0.63 of the size: 26 units print
// capitals 8 px tall there, the size that reads at a glance, and 20 units
// 6 px, the least any legend may have. The footer's group legends live in a
// strip 19 units high; the saturation knob's name sits between two scale
// numbers. Those two are narrowed to fit their room.
constexpr float knobNameSize = 26.0f;
constexpr float subNameSize = 26.0f;
constexpr float smallSize = 26.0f;
constexpr float saturationNameSize = 21.0f;
constexpr float saturationNameWidth = 0.7f;
constexpr float groupSize = 20.5f;
constexpr float groupWidth = 0.72f;
constexpr float footerTop = 1053.0f;
// Group legends in one row keep 6 px apart at the base size, well more than
// the space between two words of one legend.
constexpr float groupGap = 12.0f;

// The plates that group the controls, raised a little from the panel.
const Rect lowPlate { 6, 56, 282, 690 };
const Rect sweetPlate { 760, 56, 262, 690 };
const Rect drivePlate { 6, 752, 1016, 282 };

juce::Font legendFont (float height, float kerning = 0.1f)
{
    auto font = letteringFont (Lettering::condensedBold, height);
    font.setExtraKerningFactor (kerning);
    return font;
}

void drawBrushedSurface (juce::Graphics& g, Rect area)
{
    g.setGradientFill ({ juce::Colour (0xff2a2c30), area.getTopLeft(), juce::Colour (0xff1a1b1e), area.getBottomLeft(), false });
    g.fillRect (area);

    // Brushing: every row a shade lighter or darker than its neighbours.
    juce::Random random (72);
    for (int y = (int) area.getY(); y < (int) area.getBottom(); ++y)
    {
        const auto shade = random.nextFloat() * 2.0f - 1.0f;
        g.setColour (shade > 0.0f ? juce::Colours::white.withAlpha (0.018f * shade) : juce::Colours::black.withAlpha (-0.05f * shade));
        g.fillRect (area.getX(), (float) y, area.getWidth(), 1.0f);
    }

    // The light falls from above the middle of the panel.
    const auto centre = area.getCentre().translated (0.0f, -area.getHeight() * 0.2f);
    juce::ColourGradient vignette (juce::Colours::transparentBlack, centre, juce::Colours::black.withAlpha (0.35f),
                                   centre.translated (area.getWidth() * 0.75f, 0.0f), true);
    g.setGradientFill (vignette);
    g.fillRect (area);
}

void drawRecess (juce::Graphics& g, Rect area, float corner, juce::Colour fill)
{
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.fillRoundedRectangle (area.translated (0.0f, 1.0f), corner);
    g.setColour (fill);
    g.fillRoundedRectangle (area, corner);
    // Inner shadow along the top edge.
    g.setGradientFill ({ juce::Colours::black.withAlpha (0.55f), area.getTopLeft(), juce::Colours::transparentBlack,
                         area.getTopLeft().translated (0.0f, juce::jmin (10.0f, area.getHeight() * 0.5f)), false });
    g.fillRoundedRectangle (area, corner);
}

void drawPlate (juce::Graphics& g, Rect plate)
{
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillRoundedRectangle (plate.translated (0.0f, 2.0f).expanded (1.0f), 9.0f);
    g.setGradientFill ({ juce::Colour (0xff2d2f33), plate.getTopLeft(), juce::Colour (0xff222427), plate.getBottomLeft(), false });
    g.fillRoundedRectangle (plate, 8.0f);
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.drawRoundedRectangle (plate.reduced (0.5f), 8.0f, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.05f));
    g.drawLine (plate.getX() + 8.0f, plate.getY() + 1.5f, plate.getRight() - 8.0f, plate.getY() + 1.5f, 1.0f);
}

void drawRail (juce::Graphics& g, Rect rail, bool shadowBelow)
{
    g.setGradientFill ({ juce::Colour (0xff17181b), rail.getTopLeft(), juce::Colour (0xff101113), rail.getBottomLeft(), false });
    g.fillRect (rail);
    const auto edgeY = shadowBelow ? rail.getBottom() : rail.getY();
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.fillRect (rail.getX(), shadowBelow ? edgeY - 1.0f : edgeY, rail.getWidth(), 1.0f);
    g.setGradientFill ({ juce::Colours::black.withAlpha (0.5f), { rail.getX(), edgeY }, juce::Colours::transparentBlack, { rail.getX(), shadowBelow ? edgeY + 8.0f : edgeY - 8.0f }, false });
    g.fillRect (rail.getX(), shadowBelow ? edgeY : edgeY - 8.0f, rail.getWidth(), 8.0f);
}

void drawScrew (juce::Graphics& g, juce::Point<float> centre)
{
    const auto head = juce::Rectangle<float> (13.0f, 13.0f).withCentre (centre);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillEllipse (head.translated (0.0f, 1.0f).expanded (1.0f));
    g.setGradientFill ({ juce::Colour (0xff8a8d92), head.getTopLeft(), juce::Colour (0xff2b2d30), head.getBottomRight(), false });
    g.fillEllipse (head);
    g.setColour (juce::Colour (0xff141517));
    const auto slot = juce::Line<float> (pointOnCircle (centre, 4.5f, 0.9f), pointOnCircle (centre, 4.5f, 0.9f + juce::MathConstants<float>::pi));
    g.drawLine (slot, 1.8f);
}

void legendAt (juce::Graphics& g, const juce::String& text, juce::Point<float> centre, float height, juce::Colour colour = Colours::legend)
{
    drawLegend (g, text, juce::Rectangle<float> (240.0f, height * 1.4f).withCentre (centre), legendFont (height), colour);
}

// Values printed at the two ends of a knob's travel, beside its scale.
void scaleEnds (juce::Graphics& g, juce::Point<float> centre, float radius, const juce::String& minimum, const juce::String& maximum)
{
    const auto font = legendFont (smallSize, 0.02f);
    for (const auto end : { 0, 1 })
    {
        const auto angle = knobAngle ((float) end);
        const auto at = pointOnCircle (centre, radius, angle);
        drawLegend (g, end == 0 ? minimum : maximum, juce::Rectangle<float> (64.0f, smallSize * 1.2f).withCentre (at), font, Colours::legendDim);
    }
}

juce::Font narrowedLegendFont (float height, float widthShare)
{
    auto font = legendFont (height, 0.02f);
    font.setHorizontalScale (widthShare);
    return font;
}

// A legend over a group of controls, set at the group's left like a tab, or
// further right where the legend before it in its row reaches; where the
// group is wider than its legend, a rule runs on to the group's end. Returns
// where the legend ends.
float groupLegend (juce::Graphics& g, const juce::String& text, float left, float right, float y, float notBefore)
{
    const auto font = narrowedLegendFont (groupSize, groupWidth);
    const auto textWidth = font.getStringWidthFloat (text);
    const auto textLeft = juce::jmax (left + 2.0f, notBefore);
    drawLegend (g, text, { textLeft, y - groupSize * 0.6f, textWidth + 2.0f, groupSize * 1.2f }, font, Colours::legendDim,
                juce::Justification::centredLeft);
    const auto textRight = textLeft + textWidth;
    if (right - textRight > 60.0f)
    {
        g.setColour (Colours::legendDim.withAlpha (0.5f));
        g.fillRect (textRight + 6.0f, y, right - 10.0f - textRight, 1.0f);
        g.fillRect (right - 5.0f, y, 1.0f, 5.0f);
    }
    return textRight;
}

void drawMainKnobLegends (juce::Graphics& g)
{
    struct MainKnob
    {
        Rect control;
        const char* name;
        const char* minimum;
        const char* maximum;
    };
    const MainKnob knobs[] = {
        { oomphKnob, "OOMPH", "10", "45" },
        { poomphKnob, "POOMPH", "45", "82" },
        { sweetKnob, "SWEET", "0", "100" },
        { mixKnob, "MIX", "DRY", "WET" },
        { gainInKnob, "IN DRIVE", "-6", "+24" },
        { mainOutKnob, "MAIN OUT", "-24", "+6" },
    };
    for (const auto& knob : knobs)
    {
        const auto centre = knobCentre (knob.control, mainKnobCentreShare);
        const auto frameRadius = knob.control.getWidth() * 0.5f;
        legendAt (g, knob.name, { centre.x, centre.y - frameRadius - 15.0f }, knobNameSize);
        // Clear of the ends of the knob's own scale, which point at them.
        scaleEnds (g, centre, frameRadius + 13.0f, knob.minimum, knob.maximum);
    }
    // Between the two ends of its scale, where the value shows while it turns;
    // a little left of the knob's centre, as the 10 on the right is wider than the 0.
    drawLegend (g, "SATURATION", Rect (200.0f, saturationNameSize * 1.2f).withCentre ({ saturationKnob.getCentreX() - 4.0f, saturationKnob.getBottom() - 27.0f }),
                narrowedLegendFont (saturationNameSize, saturationNameWidth), Colours::legend);
}

void drawArcKnobLegends (juce::Graphics& g)
{
    legendAt (g, "ATTN", { oomphAttnKnob.getX() + 36.0f, oomphAttnKnob.getY() - 12.0f }, subNameSize);
    legendAt (g, "ATTN", { poomphAttnKnob.getX() + 36.0f, poomphAttnKnob.getY() - 12.0f }, subNameSize);
    legendAt (g, "FINE", { sweetFineKnob.getRight() - 44.0f, sweetFineKnob.getY() - 12.0f }, subNameSize);
}

void drawSwitchLegends (juce::Graphics& g)
{
    for (const auto& led : { oomphButton, poomphButton, sweetButton })
        legendAt (g, "ON", { led.getCentreX(), led.getBottom() + 3.0f }, smallSize, Colours::legendDim);
    legendAt (g, "O2", { o2Button.getX() - 16.0f, o2Button.getCentreY() }, knobNameSize);

    legendAt (g, "SAT @", { satOutButton.getCentreX(), satOutButton.getY() - 12.0f }, smallSize, Colours::legendDim);
    legendAt (g, "SAT @", { satInButton.getCentreX(), satInButton.getY() - 12.0f }, smallSize, Colours::legendDim);

    // The routing switch shows its PRE/POST lettering at half its size in a slot.
    drawRecess (g, routingButton.withSizeKeepingCentre (routingButton.getWidth() * 0.62f, routingButton.getHeight() * 0.78f), 3.0f, juce::Colour (0xff0a0a0b));
    legendAt (g, "ROUTE", { routingButton.getX() - 20.0f, routingButton.getCentreY() }, subNameSize);
    // Beside its button: above it is the end of the Main Out scale.
    drawLegend (g, "DELTA", { deltaButton.getRight() + 4.0f, deltaButton.getCentreY() - 13.0f, 90.0f, 26.0f }, legendFont (22.0f), Colours::legendDim,
                juce::Justification::centredLeft);

    // Low in the strip, clear of the drive plate's shadow above it.
    const auto footerLegendY = footerTop - 8.0f;
    const auto dualMonoEnd = groupLegend (g, "DUAL MONO", dualMonoButton.getX(), dualMonoButton.getRight(), footerLegendY, 0.0f);
    groupLegend (g, "OVERSAMPLING", osButton.getX(), osTypeSelector.getRight(), footerLegendY, dualMonoEnd + groupGap);
    groupLegend (g, "CLIPPER", clipperButton.getX(), clipOutKnob.getRight(), footerLegendY, 0.0f);
}

void drawReadoutWindow (juce::Graphics& g, Rect cell)
{
    drawRecess (g, cell.expanded (3.0f, 2.0f), 3.0f, juce::Colour (0xff0b0a08));
}

void drawMeterScale (juce::Graphics& g, Rect meter, bool labelsOnRight)
{
    static const int marks[] = { 0, -6, -12, -18, -24, -30, -36, -48, -60 };
    const auto font = legendFont (smallSize, 0.0f);
    for (const auto decibels : marks)
    {
        const auto y = meterLevelY (meter, (float) decibels);
        const auto tickX = labelsOnRight ? meter.getRight() + 2.0f : meter.getX() - 7.0f;
        g.setColour (Colours::legendDim);
        g.fillRect (tickX, y - 0.5f, 5.0f, 1.0f);
        const auto label = Rect (44.0f, smallSize * 1.2f).withCentre ({ labelsOnRight ? meter.getRight() + 28.0f : meter.getX() - 28.0f, y });
        drawLegend (g, decibels > 0 ? "+" + juce::String (decibels) : juce::String (decibels), label, font,
                    decibels >= 0 ? Colours::scaleRed : Colours::legendDim);
    }
}

void drawLevelPanel (juce::Graphics& g)
{
    // A smoked-glass window into the machine.
    const auto window = levelPanel;
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRoundedRectangle (window.expanded (5.0f).translated (0.0f, 2.0f), 16.0f);
    g.setGradientFill ({ juce::Colour (0xff4a4d52), window.getTopLeft(), juce::Colour (0xff16171a), window.getBottomLeft(), false });
    g.fillRoundedRectangle (window.expanded (5.0f), 16.0f);
    g.setGradientFill ({ juce::Colour (0xff0f1012), window.getTopLeft(), juce::Colour (0xff070708), window.getBottomLeft(), false });
    g.fillRoundedRectangle (window, 12.0f);
    const auto glowCentre = transformer.getCentre().translated (0.0f, transformer.getHeight() * 0.1f);
    juce::ColourGradient warmth (juce::Colour (0xff3a2412).withAlpha (0.35f), glowCentre, juce::Colours::transparentBlack,
                                 glowCentre.translated (window.getWidth() * 0.42f, 0.0f), true);
    g.setGradientFill (warmth);
    g.fillRoundedRectangle (window, 12.0f);
    g.setGradientFill ({ juce::Colours::black.withAlpha (0.7f), window.getTopLeft(), juce::Colours::transparentBlack,
                         window.getTopLeft().translated (0.0f, 16.0f), false });
    g.fillRoundedRectangle (window, 12.0f);

    for (const auto& meter : { inputMeter, outputMeter })
        drawRecess (g, meter.expanded (4.0f), 5.0f, juce::Colour (0xff050506));
    drawMeterScale (g, inputMeter, true);
    drawMeterScale (g, outputMeter, false);
    legendAt (g, "IN", { inputMeter.getCentreX(), inputMeter.getBottom() + 13.0f }, subNameSize);
    legendAt (g, "OUT", { outputMeter.getCentreX(), outputMeter.getBottom() + 13.0f }, subNameSize);

    const Rect loudness = levelReadout (loudnessReadout), peakIn = levelReadout (peakInReadout), peakOut = levelReadout (peakOutReadout);
    const Rect rmsInLeft = levelReadout (rmsInLeftReadout), rmsInRight = levelReadout (rmsInRightReadout), rmsIn = levelReadout (rmsInReadout);
    const Rect rmsOutLeft = levelReadout (rmsOutLeftReadout), rmsOutRight = levelReadout (rmsOutRightReadout), rmsOut = levelReadout (rmsOutReadout);
    for (const auto& cell : { loudness, peakIn, peakOut, rmsIn, rmsOut })
        drawReadoutWindow (g, cell);
    drawReadoutWindow (g, rmsInLeft.getUnion (rmsInRight));
    drawReadoutWindow (g, rmsOutLeft.getUnion (rmsOutRight));

    // A read-out squeezes its number into its cell, which may fill it; the
    // legends keep 3 px clear of the cells.
    const auto small = smallSize;
    legendAt (g, "LUFS", { loudness.getCentreX(), loudness.getBottom() + 14.0f }, small, Colours::legendDim);
    legendAt (g, "PEAK", { peakIn.getCentreX(), peakIn.getBottom() + 14.0f }, small, Colours::legendDim);
    legendAt (g, "PEAK", { peakOut.getCentreX(), peakOut.getBottom() + 14.0f }, small, Colours::legendDim);
    // Beside their read-outs, towards the middle of the panel: between the
    // cells there is no room for them.
    const auto font = legendFont (small);
    for (const auto& [cell, text, onLeft] : { std::tuple { rmsInLeft, "L", true }, std::tuple { rmsInRight, "R", true }, std::tuple { rmsIn, "RMS", true },
                                              std::tuple { rmsOutLeft, "L", false }, std::tuple { rmsOutRight, "R", false }, std::tuple { rmsOut, "RMS", false } })
    {
        const auto area = onLeft ? Rect (cell.getRight() + 6.0f, cell.getY() - 6.0f, 80.0f, cell.getHeight() + 12.0f)
                                 : Rect (cell.getX() - 86.0f, cell.getY() - 6.0f, 80.0f, cell.getHeight() + 12.0f);
        drawLegend (g, text, area, font, Colours::legendDim, onLeft ? juce::Justification::centredLeft : juce::Justification::centredRight);
    }
}

void drawBranding (juce::Graphics& g)
{
    const Rect title { 296, 58, 450, 56 };
    auto font = letteringFont (Lettering::bold, 44.0f);
    font.setExtraKerningFactor (0.06f);
    g.setFont (font);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawText ("K72 Dravon", title.translated (0.0f, 2.0f), juce::Justification::centred, false);
    g.setGradientFill ({ juce::Colour (0xfff0e6d0), title.getTopLeft(), juce::Colour (0xffb8ab90), title.getBottomLeft(), false });
    g.drawText ("K72 Dravon", title, juce::Justification::centred, false);

    const Rect maker { 296, 113, 450, 28 };
    const auto makerFont = legendFont (22.0f, 0.25f);
    const auto makerWidth = makerFont.getStringWidthFloat ("Orvant Kesmir");
    const auto markSize = 28.0f;
    const auto left = maker.getCentreX() - (makerWidth + markSize + 8.0f) * 0.5f;
    drawMakerMark (g, { left, maker.getY(), markSize, markSize });
    drawLegend (g, "Orvant Kesmir", { left + markSize + 8.0f, maker.getY(), makerWidth + 4.0f, maker.getHeight() }, makerFont,
                Colours::gold.withMultipliedBrightness (0.9f), juce::Justification::centredLeft);
}
} // namespace

void drawBackground (juce::Graphics& g, juce::Rectangle<float> frame)
{
    drawBrushedSurface (g, frame);
    drawRail (g, frame.withHeight (headerBottom), true);
    drawRail (g, frame.withTop (footerTop), false);
    drawRecess (g, presetBar.expanded (2.0f, 0.0f), 6.0f, juce::Colour (0xff0c0d0e));
    // The clipper's read-outs sit in one display window, which stays when they are hidden.
    drawRecess (g, clipperKnob.getUnion (clipOutKnob).expanded (3.0f, 1.0f), 5.0f, juce::Colour (0xff0c0d0e));

    for (const auto& plate : { lowPlate, sweetPlate, drivePlate })
        drawPlate (g, plate);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRect (lowPlate.getX() + 14.0f, 403.0f, lowPlate.getWidth() - 28.0f, 1.0f);
    g.fillRect (sweetPlate.getX() + 14.0f, 372.0f, sweetPlate.getWidth() - 28.0f, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.fillRect (lowPlate.getX() + 14.0f, 404.0f, lowPlate.getWidth() - 28.0f, 1.0f);
    g.fillRect (sweetPlate.getX() + 14.0f, 373.0f, sweetPlate.getWidth() - 28.0f, 1.0f);

    for (const auto& plate : { lowPlate, sweetPlate, drivePlate })
    {
        drawScrew (g, plate.getTopLeft().translated (13.0f, 13.0f));
        drawScrew (g, plate.getTopRight().translated (-13.0f, 13.0f));
    }

    drawBranding (g);
    drawLevelPanel (g);
    drawMainKnobLegends (g);
    drawArcKnobLegends (g);
    drawSwitchLegends (g);
}

void drawMakerMark (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto size = juce::jmin (area.getWidth(), area.getHeight());
    const auto c = area.getCentre();
    const auto at = [&] (float x, float y)
    { return juce::Point<float> (c.x + x * size, c.y + y * size); };

    // A ring with a K whose arms reach out to it: the O and the K of the name.
    juce::Path arms;
    arms.startNewSubPath (at (0.27f, -0.3f));
    arms.lineTo (at (-0.1f, 0.0f));
    arms.lineTo (at (0.27f, 0.3f));
    juce::Path armOutline;
    juce::PathStrokeType (size * 0.085f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (armOutline, arms);

    juce::Path ring;
    ring.addEllipse (juce::Rectangle<float> (size * 0.92f, size * 0.92f).withCentre (c));
    ring.addEllipse (juce::Rectangle<float> (size * 0.78f, size * 0.78f).withCentre (c));
    ring.setUsingNonZeroWinding (false);
    juce::Path letter;
    letter.addRectangle (juce::Rectangle<float> (at (-0.19f, -0.25f), at (-0.1f, 0.25f)));
    letter.addPath (armOutline);

    // The arms end inside the ring, so the two read as one piece.
    juce::Path ringMiddle;
    ringMiddle.addEllipse (juce::Rectangle<float> (size * 0.86f, size * 0.86f).withCentre (c));
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (ringMiddle);
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.fillPath (letter, juce::AffineTransform::translation (0.0f, size * 0.012f));
    }
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillPath (ring, juce::AffineTransform::translation (0.0f, size * 0.012f));

    const juce::ColourGradient gold (juce::Colour (0xfff6dc9a), at (0.0f, -0.46f), juce::Colour (0xff9c6c26), at (0.0f, 0.46f), false);
    g.setGradientFill (gold);
    g.fillPath (ring);
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (ringMiddle);
    g.fillPath (letter);
}

void drawLogo (juce::Graphics& g, juce::Rectangle<float> frame)
{
    drawMakerMark (g, frame);
}
} // namespace k72art
