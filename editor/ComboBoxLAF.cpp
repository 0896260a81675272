/*
 * Paints a combo box and its pop-up list, and decides how that list is laid out. JUCE asks for the
 * menu options when the box opens its list, then calls the background and row methods as the list
 * paints; the closed box is drawn separately. The methods share the fixed colours, and the row
 * method also raises browsingStarted.
 */
#include "editor/ComboBoxLAF.h"

void ComboBoxLAF::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (boxColour);
}

// One rectangle, r, is trimmed step by step: the icon or tick column comes off the left, the
// sub-menu arrow off the right, and the text gets what remains. The unnamed last argument, a text
// colour for the item, is ignored.
void ComboBoxLAF::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour*)
{
    g.setColour (boxColour);
    g.fillRect (area);
    g.setColour (juce::Colours::black);
    g.drawRect (area.withZeroOrigin(), 1);

    // Drawing any row means the list is open.
    browsingStarted = 1;

    if (isSeparator)
    {
        // The line lands in the middle of the row: at a height of 11 the cut is 5 pixels, so it
        // fills row 5 of 0 to 10.
        auto r = area.reduced (5, 0);
        r.removeFromTop (juce::roundToInt ((float) r.getHeight() * 0.5f - 0.5f));
        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.3f));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    // Leaves a pixel on each side so that the highlight does not paint over the black frame.
    auto r = area.reduced (1);

    // An inactive row is never highlighted. The colour chosen here also paints the tick, arrow,
    // text and shortcut below.
    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (highlightedTextColour);
    }
    else
    {
        g.setColour (juce::Colours::black.withAlpha (isActive ? 1.0f : 0.5f));
    }

    // A row 60 wide is inset by 3 pixels on each side, one of 100 or more by 5.
    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);

    auto font = getPopupMenuFont();
    const auto textHeight = (float) r.getHeight();

    if (font.getHeight() > textHeight)
        font.setHeight (textHeight);

    g.setFont (font);

    // The column is taken even without an icon or tick, so plain and ticked texts line up. A row
    // 22 high leaves 20 here and a 15-pixel column; very low rows get a width of 0, not a negative
    // one.
    const auto iconArea = r.removeFromLeft (juce::jmax (0, juce::roundToInt (textHeight) - 5)).toFloat();

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        r.removeFromLeft (juce::roundToInt (textHeight * 0.5f));
    }
    else if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea.reduced (iconArea.getWidth() / 5.0f, 0.0f), true));
    }

    if (hasSubMenu)
    {
        // The arrow's slot is cut from r before the text is drawn, which keeps the text to its
        // left.
        const auto arrowHeight = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight ((int) arrowHeight).getX();
        const auto middle = (float) r.getCentreY();

        juce::Path arrow;
        arrow.startNewSubPath (x, middle - arrowHeight * 0.5f);
        arrow.lineTo (x + arrowHeight * 0.6f, middle);
        arrow.lineTo (x, middle + arrowHeight * 0.5f);
        g.strokePath (arrow, juce::PathStrokeType (2.0f));
    }

    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        shortcutFont.setHeight (font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r.toFloat(), juce::Justification::centredRight, true);
    }
}

void ComboBoxLAF::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const auto corner = box.findParentComponentOfClass<juce::ChoicePropertyComponent>() != nullptr ? 0.0f : 3.0f;

    g.setColour (boxColour);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, corner);

    // The box's text label takes this colour over, so the shown text is black
    // whatever colour the box was given.
    box.setColour (juce::ComboBox::textColourId, juce::Colours::black);

    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    // The half-pixel offset centres the one-pixel stroke on whole pixels, so it stays sharp.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (width - 1, 0), (float) juce::jmax (height - 1, 0), corner, 1.0f);

    const auto middle = (float) (height / 2);
    juce::Path arrow;
    // Measured from the right edge, whatever the width: in a box 100 wide the arrow runs from 78
    // through 85 to 92.
    arrow.startNewSubPath ((float) width - 22.0f, middle - 2.0f);
    arrow.lineTo ((float) width - 15.0f, middle + 3.0f);
    arrow.lineTo ((float) width - 8.0f, middle - 2.0f);

    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withAlpha (box.isEnabled() ? 0.9f : 0.2f));
    g.strokePath (arrow, juce::PathStrokeType (2.0f));
}

juce::PopupMenu::Options ComboBoxLAF::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // The division truncates: 14 items ask for at least 1 column, 15 for 2 and 120 for 9.
    return juce::PopupMenu::Options()
        .withTargetComponent (&box)
        .withItemThatMustBeVisible (box.getSelectedId())
        .withMinimumWidth (box.getWidth())
        .withMinimumNumColumns (box.getNumItems() / itemsPerColumn + 1)
        .withMaximumNumColumns (maximumColumns)
        .withStandardItemHeight (label.getHeight())
        .withPreferredPopupDirection (juce::PopupMenu::Options::PopupDirection::downwards);
}
