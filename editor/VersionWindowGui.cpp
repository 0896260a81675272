/*
 * Composes the text block from build constants and the processor's host details, and lays out
 * logo, text and link as shares of the current size. The area and font functions compute afresh on
 * each call, so paint follows a resize without stored geometry; only the link's bounds are set in
 * resized.
 */
#include "editor/VersionWindowGui.h"

#include "processor/Identifiers.h"

#include <BinaryData.h>

const juce::URL VersionWindowGui::makerSite { "https://www.orvantkesmir.com" };

namespace
{
const juce::String copyrightSign { juce::CharPointer_UTF8 ("\n\n\xc2\xa9 ") };
const juce::String makerLine { " Orvant Kesmir\n\n" };
} // namespace

// The year is the last four characters of buildDate, "2026" from "Apr 22 2026", so buildDate has
// to stay declared before year.
VersionWindowGui::VersionWindowGui (PluginProcessor& processorToEdit) :
    juce::AudioProcessorEditor (processorToEdit),
    year (buildDate.substring (juce::jmax (0, buildDate.length() - 4))),
    pluginProcessor (processorToEdit),
    logo (juce::ImageCache::getFromMemory (BinaryData::logo_png, BinaryData::logo_pngSize))
{
    setSize (designWidth, designHeight);
    link.setURL (makerSite);
    link.setButtonText (makerSite.getDomain());
    addAndMakeVisible (link);
}

juce::String VersionWindowGui::createText() const
{
    // Seven characters keep the system's family name: "Windows 11" becomes "Windows".
    return productName + " v" + version + "\n\nBuild date: " + buildDate + copyrightSign + year + makerLine
           + pluginProcessor.wrapperTypeName + " plug-in for " + pluginProcessor.operatingSystemName.substring (0, 7);
}

juce::Rectangle<float> VersionWindowGui::getLogoArea() const
{
    const auto width = static_cast<float> (getWidth());
    const auto side = 0.3f * width;
    // Centred at a fifth of the width and half the height: at 500 by 250 a square of 150 at (25,
    // 50).
    return { 0.2f * width - 0.15f * width, 0.5f * static_cast<float> (getHeight()) - 0.15f * width, side, side };
}

juce::Rectangle<int> VersionWindowGui::getTextArea() const
{
    return getLocalBounds().removeFromRight (juce::jmin (getWidth(), static_cast<int> (0.6f * static_cast<float> (getWidth()))));
}

float VersionWindowGui::getFontHeight() const
{
    return static_cast<float> (getHeight()) * 15.0f / static_cast<float> (designHeight);
}

void VersionWindowGui::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFF000000));
    // Changes the opacity of the current colour, so it has to follow setColour.
    g.setOpacity (0.8f);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 0.02f * static_cast<float> (getWidth()));
    g.setOpacity (1.0f);

    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), getFontHeight(), juce::Font::plain));
    g.setColour (juce::Colour (0xFFFFFFFF));

    if (logo.isValid())
        g.drawImage (logo, getLogoArea(), juce::RectanglePlacement::stretchToFit);

    // The text has seven lines, counting blank ones, of the ten allowed; a minimum scale of 1
    // rules out squeezing the letters.
    g.drawFittedText (createText(), getTextArea(), juce::Justification::centredLeft, 10, 1.0f);
}

void VersionWindowGui::resized()
{
    const auto width = static_cast<int> (0.6f * static_cast<float> (getWidth()));
    const auto height = static_cast<int> (0.1f * static_cast<float> (getHeight()));
    const auto centreX = static_cast<int> (0.5f * static_cast<float> (getWidth()));
    const auto centreY = static_cast<int> (0.95f * static_cast<float> (getHeight()));
    // At 500 by 250 the link is 300 by 25 at (100, 225), flush with the bottom edge.
    link.setBounds (centreX - width / 2, centreY - height / 2, width, height);
}
