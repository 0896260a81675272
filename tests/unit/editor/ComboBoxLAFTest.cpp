/*
 * Checks how a look-and-feel draws a combo box, which options it gives the pop-up list and how it
 * draws the list's rows. Boxes and rows are painted into images and judged by single pixels, with
 * strong colours chosen so that outline, arrow and field can be told apart. The pop-up list is
 * never opened: its options are read from the look-and-feel directly, and its rows are drawn by
 * calling the row method with a Graphics of the test's own.
 */
#include "editor/ComboBoxLAF.h"
#include "unit/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace
{
constexpr int boxWidth = 200;
constexpr int boxHeight = 30;

struct DrawnBox
{
    DrawnBox()
    {
        box.setBounds (0, 0, boxWidth, boxHeight);
        box.setLookAndFeel (&laf);
        // Pure blue and pure red appear nowhere in a grey field, so a pixel shows which part was
        // drawn there.
        box.setColour (juce::ComboBox::outlineColourId, juce::Colours::blue);
        box.setColour (juce::ComboBox::arrowColourId, juce::Colours::red);
    }

    // Detaches the look-and-feel before either member is destroyed.
    ~DrawnBox() { box.setLookAndFeel (nullptr); }

    // How strongly the arrow's red shows over the grey field at its strongest.
    int arrowStrength (const juce::Image& image) const
    {
        int strongest = 0;
        for (int y = 0; y < boxHeight; ++y)
            for (int x = boxWidth - 25; x < boxWidth - 5; ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                // Grey has equal red and green, so the field counts as 0. Red laid over it at
                // alpha a gives a difference of 255 * a whatever the shade of grey: about 230 at
                // 0.9 and 51 at 0.2.
                strongest = juce::jmax (strongest, pixel.getRed() - pixel.getGreen());
            }
        return strongest;
    }

    ComboBoxLAF laf;
    juce::ComboBox box;
};

// Draws one active row without a submenu, shortcut or icon. The text is empty unless given, so
// that the row's middle shows its plain background.
juce::Image drawRow (ComboBoxLAF& laf, int width, int height, bool isHighlighted, bool isTicked, const juce::String& text = {})
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    laf.drawPopupMenuItem (g, { width, height }, false, true, isHighlighted, isTicked, false, text, {}, nullptr, nullptr);
    return image;
}

bool columnHasInk (const juce::Image& image, int x, juce::Colour background)
{
    // Leaves out two pixels at the top and bottom, so that the row's black frame does not count as
    // ink.
    for (int y = 2; y < image.getHeight() - 2; ++y)
        if (image.getPixelAt (x, y) != background)
            return true;
    return false;
}
} // namespace

TEST (ComboBoxLAF, BoxIsAFlatGreyFieldWithBlackTextAndRoundedCorners)
{
    DrawnBox drawn;
    // A colour set on the box itself wins over the look-and-feel's, so finding black after the
    // paint means that this green was replaced on the box.
    drawn.box.setColour (juce::ComboBox::textColourId, juce::Colours::green);
    const auto image = paint (drawn.box);

    EXPECT_EQ (image.getPixelAt (boxWidth / 2, boxHeight / 2), drawn.laf.boxColour);
    EXPECT_EQ (image.getPixelAt (boxWidth / 2, 0).getBlue(), 255) << "outline in the box's outline colour";
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 128) << "corner radius 3";
    EXPECT_EQ (drawn.box.findColour (juce::ComboBox::textColourId), juce::Colours::black);
}

TEST (ComboBoxLAF, BoxInsideAChoicePropertyHasSquareCorners)
{
    juce::Value value;
    juce::ChoicePropertyComponent property (value, "choice", { "a" }, { 1 });
    DrawnBox drawn;
    // The box looks different because of its parent, so it has to be added before it is painted.
    property.addAndMakeVisible (drawn.box);
    const auto image = paint (drawn.box);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (0, 0).getBlue(), 255);
    property.removeChildComponent (&drawn.box);
}

TEST (ComboBoxLAF, ArrowFadesWhenTheBoxIsDisabled)
{
    DrawnBox drawn;
    const auto enabled = drawn.arrowStrength (paint (drawn.box));
    drawn.box.setEnabled (false);
    const auto disabled = drawn.arrowStrength (paint (drawn.box));

    // Red over the grey field at alpha 0.9 and 0.2.
    EXPECT_NEAR (enabled, 0.9 * 255, 25);
    // The accepted ranges, about 205 to 255 and 36 to 66, do not overlap, so an arrow that fails
    // to fade is caught.
    EXPECT_NEAR (disabled, 0.2 * 255, 15);
}

TEST (ComboBoxLAF, PopUpListGrowsAColumnPerFifteenItems)
{
    struct Case
    {
        int items;
        int minimumColumns;
    };

    // The minimum is items / 15 + 1 in whole numbers: 14 gives 1, 15 gives 2 and 200 gives 13 + 1
    // = 14. It is not held to the maximum, which stays 9.
    for (const auto c : { Case { 1, 1 }, Case { 14, 1 }, Case { 15, 2 }, Case { 30, 3 }, Case { 200, 14 } })
    {
        SCOPED_TRACE (c.items);
        DrawnBox drawn;
        for (int id = 1; id <= c.items; ++id)
            drawn.box.addItem ("preset " + juce::String (id), id);
        drawn.box.setSelectedId (juce::jmin (3, c.items));
        juce::Label label;
        // Differs from the box in both directions: the rows take their height of 22 from the
        // label, but the list takes its minimum width of 200 from the box.
        label.setSize (100, 22);

        const auto options = drawn.laf.getOptionsForComboBoxPopupMenu (drawn.box, label);
        EXPECT_EQ (options.getMinimumNumColumns(), c.minimumColumns);
        EXPECT_EQ (options.getMaximumNumColumns(), 9);
        EXPECT_EQ (options.getTargetComponent(), &drawn.box);
        // The chosen item is scrolled into view, yet it is not passed on as the initially selected
        // one.
        EXPECT_EQ (options.getItemThatMustBeVisible(), juce::jmin (3, c.items));
        EXPECT_EQ (options.getInitiallySelectedItemId(), 0);
        EXPECT_EQ (options.getMinimumWidth(), boxWidth);
        EXPECT_EQ (options.getStandardItemHeight(), 22);
        EXPECT_EQ (options.getPreferredPopupDirection(), juce::PopupMenu::Options::PopupDirection::downwards);
    }
}

TEST (ComboBoxLAF, RowsAreFramedAndRaiseBrowsing)
{
    ComboBoxLAF laf;
    EXPECT_EQ (laf.browsingStarted, 0);

    auto image = drawRow (laf, 100, 20, false, false);
    EXPECT_EQ (laf.browsingStarted, 1);
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (99, 19), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (50, 10), laf.boxColour);

    image = drawRow (laf, 100, 20, true, false);
    EXPECT_EQ (image.getPixelAt (50, 10), laf.findColour (juce::PopupMenu::highlightedBackgroundColourId));
    EXPECT_EQ (image.getPixelAt (0, 10), juce::Colours::black) << "the frame stays around the highlight";

    // A fresh object, because the first one's browsingStarted is already 1 and could not show that
    // a separator raises it too.
    ComboBoxLAF separatorLaf;
    juce::Image separator (juce::Image::ARGB, 100, 10, true);
    juce::Graphics g (separator);
    separatorLaf.drawPopupMenuItem (g, { 100, 10 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
    EXPECT_EQ (separatorLaf.browsingStarted, 1);
}

TEST (ComboBoxLAF, TwentyPixelRowKeepsItsTickInAThirteenPixelArea)
{
    ComboBoxLAF laf;
    const auto image = drawRow (laf, 100, 20, false, true);

    // Frame 1, then min (5, 100 / 20) = 5 more: the tick area spans x 6 to 18.
    for (int x = 2; x < 6; ++x)
        EXPECT_FALSE (columnHasInk (image, x, laf.boxColour)) << x;
    // Column 12 is the middle of the tick area. The area's other columns are not checked, as the
    // tick's shape need not reach them.
    EXPECT_TRUE (columnHasInk (image, 12, laf.boxColour));
    // Ends before x 98 to keep clear of the frame on the right.
    for (int x = 19; x < 98; ++x)
        EXPECT_FALSE (columnHasInk (image, x, laf.boxColour)) << x;
}
