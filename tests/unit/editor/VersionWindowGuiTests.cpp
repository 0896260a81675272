/*
 * Checks the about overlay's layout, link, text, starting state and painted result. Each test gets
 * a fresh processor and overlay from the fixture. Some tests change the processor's host fields
 * after the overlay exists, so the expected text relies on createText reading them at the time of
 * the call. The painting test renders the overlay to an image and samples its pixels.
 */
#include "editor/VersionWindowGui.h"
#include "unit/editor/EditorTestSupport.h"
#include "unit/processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class AboutOverlay : public testing::Test
{
protected:
    // The overlay is built from this object, so it has to be declared first: members are
    // constructed in this order and destroyed in reverse.
    std::unique_ptr<PluginProcessor> processor = ProcessorTestSupport::makeProcessor();
    VersionWindowGui overlay { *processor };
};

TEST_F (AboutOverlay, LaysOutLogoTextFontAndLinkAtItsDesignSize)
{
    ASSERT_EQ (overlay.getBounds(), juce::Rectangle<int> (0, 0, 500, 250));
    overlay.resized();

    EXPECT_EQ (overlay.getLogoArea(), juce::Rectangle<float> (25.0f, 50.0f, 150.0f, 150.0f));
    EXPECT_EQ (overlay.getTextArea(), juce::Rectangle<int> (200, 0, 300, 250));
    EXPECT_FLOAT_EQ (overlay.getFontHeight(), 15.0f);
    EXPECT_EQ (overlay.getLinkButton().getBounds(), juce::Rectangle<int> (100, 225, 300, 25));
}

TEST_F (AboutOverlay, LinkOpensTheMakersSiteAndShowsItsHostName)
{
    auto& link = overlay.getLinkButton();
    EXPECT_TRUE (link.getURL().toString (false).startsWith ("https://"));
    EXPECT_EQ (link.getButtonText(), link.getURL().getDomain());
    EXPECT_EQ (link.getTooltip(), link.getURL().toString (false));
    EXPECT_TRUE (link.isVisible());
    EXPECT_EQ (link.getParentComponent(), &overlay);
}

TEST_F (AboutOverlay, TextNamesProductVersionDateYearMakerAndHost)
{
    processor->wrapperTypeName = "VST3";
    processor->operatingSystemName = "Windows 11";
    const auto lines = juce::StringArray::fromLines (overlay.createText());

    EXPECT_EQ (lines[0], "K72 Dravon v1.1.2");
    EXPECT_EQ (lines[2], "Build date: Apr 22 2026");
    EXPECT_TRUE (lines[4].contains ("2026 Orvant Kesmir"));
    EXPECT_EQ (lines[lines.size() - 1], "VST3 plug-in for Windows");
}

TEST_F (AboutOverlay, ShortSystemNamesAreShownWhole)
{
    struct Case
    {
        const char* system;
        const char* shown;
    };

    // "Windows 10" loses its version while "Mac OSX" keeps its second word, so simply cutting at
    // the first space would fail here. An empty name leaves the text ending in "for " with its
    // space.
    for (const auto& [system, shown] : { Case { "Linux", "Linux" }, Case { "Mac OSX", "Mac OSX" },
                                         Case { "Windows 10", "Windows" }, Case { "", "" } })
    {
        processor->wrapperTypeName = "AAX";
        processor->operatingSystemName = system;
        EXPECT_TRUE (overlay.createText().endsWith (juce::String ("AAX plug-in for ") + shown)) << system;
    }
}

TEST_F (AboutOverlay, StartsWithNothingRequestedAndNothingApplied)
{
    EXPECT_EQ (overlay.showRequested, 0);
    EXPECT_EQ (overlay.appliedShowState, -1);
}

TEST_F (AboutOverlay, PaintsLogoAndTextOnADarkPanel)
{
    processor->updateHostInfo();
    overlay.setSize (500, 250);
    const auto picture = EditorTestSupport::paint (overlay);

    // The panel's corner stays transparent; inside it is dark and translucent.
    EXPECT_EQ (picture.getPixelAt (0, 0).getAlpha(), 0);
    // 204 of 255 is 80 percent opacity, with 2 steps of tolerance for rounding.
    EXPECT_NEAR (picture.getPixelAt (250, 5).getAlpha(), 204, 2);

    auto brightInText = 0;

    // Scans the text area, x from 200 to 499. More than 200 of its 75000 pixels must be bright,
    // which a plain dark panel cannot reach.
    for (int y = 0; y < 250; ++y)
        for (int x = 200; x < 500; ++x)
            brightInText += picture.getPixelAt (x, y).getBrightness() > 0.8f ? 1 : 0;

    EXPECT_GT (brightInText, 200);
    EditorTestSupport::savePicture (picture, "about-overlay");
}
} // namespace
