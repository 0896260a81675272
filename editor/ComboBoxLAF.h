#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The preset box and its pop-up list: a flat light-grey field with black text and
// a thin black arrow, and light-grey rows framed in black. The list raises
// browsingStarted as soon as it draws a row, which tells the preset bar that the
// user has opened it.
class ComboBoxLAF : public juce::LookAndFeel_V4
{
public:
    ComboBoxLAF() = default;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;

    // Set to 1 by every row the list draws, never cleared here; the preset bar
    // reads it and may set it itself. Message thread only.
    int browsingStarted = 0;

    const juce::Colour boxColour { 0xFFC9C9C9 };
    const juce::Colour highlightedTextColour { 0xFFFFFFFF };

    // The list grows a column for every 15 presets, up to this many.
    static constexpr int itemsPerColumn = 15;
    static constexpr int maximumColumns = 9;
};
