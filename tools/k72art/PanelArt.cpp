#include "PanelArt.h"

#include "Drawing.h"

namespace k72art
{
void drawBackground (juce::Graphics& g, juce::Rectangle<float> frame)
{
    g.setGradientFill ({ Colours::panelLight, frame.getTopLeft(), Colours::panelDark, frame.getBottomLeft(), false });
    g.fillRect (frame);
    drawLegend (g, "K72 Dravon", { 296.0f, 60.0f, 450.0f, 50.0f }, letteringFont (Lettering::bold, 34.0f), Colours::legend);
    drawLegend (g, "Orvant Kesmir", { 296.0f, 110.0f, 450.0f, 30.0f }, letteringFont (Lettering::regular, 16.0f), Colours::legendDim);
}

void drawLogo (juce::Graphics& g, juce::Rectangle<float> frame)
{
    const auto ring = frame.reduced (frame.getWidth() * 0.08f);
    g.setColour (Colours::gold);
    g.drawEllipse (ring, frame.getWidth() * 0.05f);
    drawLegend (g, "OK", ring, letteringFont (Lettering::bold, frame.getHeight() * 0.4f), Colours::gold);
}
} // namespace k72art
