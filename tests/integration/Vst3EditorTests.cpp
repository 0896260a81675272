#include "ToolRun.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// The editor in a real window through the built module, as a host opens it.
// These need a display; the test command runs them under Xvfb.
class Vst3Editor : public testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display: run under xvfb-run (tools/test.sh does)";
    }

    ToolRun screenshot (const juce::StringArray& arguments) const
    {
        juce::StringArray all ("--screenshot=" + picture.getFile().getFullPathName());
        all.addArray (arguments);
        return ToolRun::of (BuiltFiles::host(), BuiltFiles::vst3Bundle(), all);
    }

    juce::Image loadPicture() const
    {
        juce::FileInputStream stream (picture.getFile());
        return juce::PNGImageFormat().decodeImage (stream);
    }

    // A painted editor is more than one flat colour.
    static int countDistinctColours (const juce::Image& image)
    {
        std::set<juce::uint32> colours;

        for (int y = 0; y < image.getHeight(); y += 7)
            for (int x = 0; x < image.getWidth(); x += 7)
                colours.insert (image.getPixelAt (x, y).getARGB());

        return static_cast<int> (colours.size());
    }

    static juce::String screenshotLineOf (const ToolRun& run)
    {
        const auto lines = run.linesStartingWith ("screenshot");
        return lines.isEmpty() ? juce::String() : lines[0];
    }

    juce::TemporaryFile picture { ".png" };
};

TEST_F (Vst3Editor, OpensPaintsAndClosesInARealWindow)
{
    const auto run = screenshot ({});

    ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");
    const auto image = loadPicture();
    ASSERT_TRUE (image.isValid());
    EXPECT_TRUE (screenshotLineOf (run).endsWith ("width " + juce::String (image.getWidth()) + " height " + juce::String (image.getHeight())));
    EXPECT_GT (countDistinctColours (image), 20);
}

TEST_F (Vst3Editor, OpensAtTheBaseSizeAndResizesKeepingItsAspect)
{
    struct Case
    {
        const char* requested;
        int width, height;
    };

    for (const auto& [requested, width, height] : { Case { "0x0", 514, 552 }, Case { "1028x1104", 1028, 1104 } })
    {
        const auto run = screenshot ({ juce::String ("--editor-size=") + requested, "--editor-wait=300" });

        ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");
        EXPECT_TRUE (screenshotLineOf (run).endsWith ("width " + juce::String (width) + " height " + juce::String (height)))
            << screenshotLineOf (run);
        EXPECT_EQ (loadPicture().getBounds(), juce::Rectangle<int> (width, height));
    }
}

// The About overlay is a dark panel over the middle of the window.
TEST_F (Vst3Editor, AboutOverlayOpensFromTheMenuAndClosesOnAClick)
{
    const auto overlayDarkness = [this] (const juce::StringArray& clicks)
    {
        juce::StringArray arguments ("--editor-wait=300");
        arguments.addArray (clicks);
        const auto run = screenshot (arguments);
        EXPECT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");
        const auto image = loadPicture();
        auto dark = 0;

        for (int y = 150; y < 400; y += 5)
            for (int x = 60; x < 450; x += 5)
                dark += image.getPixelAt (x, y).getBrightness() < 0.06f ? 1 : 0;

        return dark;
    };

    // The menu button, then the menu's first item, About; then anywhere else.
    const juce::StringArray openAbout { "--editor-click=496,11", "--editor-click=526,23" };
    auto openThenClose = openAbout;
    openThenClose.add ("--editor-click=60,300");

    const auto plain = overlayDarkness ({});
    EXPECT_GT (overlayDarkness (openAbout), plain + 1500);
    EXPECT_LT (overlayDarkness (openThenClose), plain + 300);
}

TEST_F (Vst3Editor, OpensAndClosesTenTimesWhileAudioRunsOnAnotherThread)
{
    const auto run = screenshot ({ "--editor-cycles=10", "--editor-wait=300", "--signal=noise", "--seconds=1" });

    ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");
    EXPECT_TRUE (loadPicture().isValid());
}

TEST_F (Vst3Editor, TwoInstancesShowTheirEditorsAtOnce)
{
    const auto run = screenshot ({ "--editor-instances=2", "--editor-wait=500" });

    ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");
    EXPECT_GT (countDistinctColours (loadPicture()), 20);
}
// Pixels of the two strip meters that show a lit LED, at the base size: the
// meters sit at (155, 124) and (342, 124), 23 x 185 each.
int countLitMeterPixels (const juce::Image& picture)
{
    auto lit = 0;

    for (const auto& meter : { juce::Rectangle<int> (155, 124, 23, 185), juce::Rectangle<int> (342, 124, 23, 185) })
        for (int y = meter.getY(); y < meter.getBottom(); ++y)
            for (int x = meter.getX(); x < meter.getRight(); ++x)
                lit += picture.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;

    return lit;
}

TEST_F (Vst3Editor, QuietMetersLookQuiet)
{
    struct Case
    {
        const char* signal;
        bool lit;
    };

    for (const auto& [signal, lit] : { Case { "silence", false }, Case { "sine", true } })
    {
        const auto run = screenshot ({ juce::String ("--signal=") + signal, "--seconds=1", "--editor-wait=600" });
        ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");
        EXPECT_EQ (countLitMeterPixels (loadPicture()) > 0, lit) << signal;
    }
}

// The red dot of the preset bar sits at the bar's top-left corner, (132, 2) at
// the base size, five pixels across.
bool showsModifiedMarker (const juce::Image& picture)
{
    const auto pixel = picture.getPixelAt (134, 4);
    return pixel.getRed() > 200 && pixel.getGreen() < 60 && pixel.getBlue() < 60;
}

// What the user clicks at the base size, and what the preset bar shows two
// seconds later: the processor turns a change into the marker within 400 ms,
// the bar repaints it within a second.
TEST_F (Vst3Editor, ModifiedMarkerComesOnForAChangeOfTheUsersAndStaysOffForStoringTheSize)
{
    struct Case
    {
        juce::StringArray clicks;
        bool markerShown;
        const char* why;
    };

    const juce::String bypass ("--editor-click=15,11"), sizeButton ("--editor-click=493,542"), menu ("--editor-click=496,11"),
        setDefaultSize ("--editor-click=526,67");

    for (const auto& c : { Case { { bypass }, true, "the bypass switch is a change of the user's" },
                           Case { { sizeButton }, false, "the S button stores the window's size" },
                           Case { { menu, setDefaultSize }, false, "Set Default Size stores it in the Default preset" } })
    {
        // The page starts the processor's marker timer a second after it opens.
        juce::StringArray arguments ("--editor-wait=1200");
        arguments.addArray (c.clicks);

        // Clicks on the transformer picture change nothing; each waits half a second.
        for (int i = 0; i < 4; ++i)
            arguments.add ("--editor-click=257,200");

        const auto run = screenshot (arguments);
        ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");
        EXPECT_EQ (showsModifiedMarker (loadPicture()), c.markerShown) << c.why;
    }
}

TEST_F (Vst3Editor, SetDefaultSizeOnceMakesNewInstancesOpenAtTheWindowsSize)
{
    const auto stored = screenshot ({ "--editor-size=704x756", "--editor-wait=300", "--editor-click=680,14", "--editor-click=710,67" });
    ASSERT_EQ (stored.exitCode, 0) << stored.lines.joinIntoString ("\n");

    const auto opened = screenshot ({ "--editor-wait=300" });
    ASSERT_EQ (opened.exitCode, 0) << opened.lines.joinIntoString ("\n");
    EXPECT_TRUE (screenshotLineOf (opened).endsWith ("width 704 height 756")) << screenshotLineOf (opened);

    // Back to the base size for the tests after this one.
    const auto restored = screenshot ({ "--editor-size=514x552", "--editor-wait=300", "--editor-click=496,11", "--editor-click=526,67" });
    ASSERT_EQ (restored.exitCode, 0) << restored.lines.joinIntoString ("\n");
}
} // namespace
