#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A toggle button that only the left mouse button clicks. JUCE's buttons take a
// click of any mouse button, so a right click would save, switch or copy as a
// left click does; here the other buttons' presses, drags and releases never
// reach the button, which stays as it was. Keys still click it.
class LeftClickToggleButton : public juce::ToggleButton
{
public:
    void mouseDown (const juce::MouseEvent& event) override
    {
        if (event.mods.isLeftButtonDown())
            juce::ToggleButton::mouseDown (event);
    }

    void mouseDrag (const juce::MouseEvent& event) override
    {
        if (event.mods.isLeftButtonDown())
            juce::ToggleButton::mouseDrag (event);
    }

    // JUCE reports the released button among the event's modifiers.
    void mouseUp (const juce::MouseEvent& event) override
    {
        if (event.mods.isLeftButtonDown())
            juce::ToggleButton::mouseUp (event);
    }
};
