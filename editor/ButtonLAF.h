#pragma once

#include "editor/Filmstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace LAFs
{
// Draws a toggle button entirely from one embedded vertical filmstrip: frame 0
// while the button is off, frame 1 while it is on. It can also reset the button
// to off shortly after every click (momentary) or blink the on frame. One
// instance serves one button and must outlive it; it hears the button's mouse
// events as a mouse listener and is never shown itself.
class ButtonLAF : public juce::Component,
                  public juce::LookAndFeel_V4,
                  public juce::MultiTimer,
                  public juce::Button::Listener
{
public:
    ButtonLAF (int style, bool blinksAfterClick, bool momentary);

    // Draws the given picture in place of the style's own, which is how a
    // picture that fails to decode can be handed in.
    ButtonLAF (int style, bool blinksAfterClick, bool momentary, EmbeddedPicture picture);

    ~ButtonLAF() override;

    // The embedded picture of a style; empty for a style without one.
    static EmbeddedPicture stylePicture (int styleNumber);
    static int styleFrameCount (int styleNumber);

    // Places the picture: centred at (centreX, centreY), imageWidth x imageHeight;
    // zeros fill the button of the given size.
    void setTextLayout (float width, float height, float imageWidth, float imageHeight, float centreX, float centreY);

    // The A/B copy button (style 17) shows the arrow towards A or towards B.
    void setStateImage (bool copyTowardsA);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void timerCallback (int timerId) override;

    void buttonClicked (juce::Button*) override { }

    static constexpr int momentaryTimerId = 3;
    static constexpr int blinkTimerId = 4;
    static constexpr int blinkIntervalMs = 500;

    // How long a momentary button stays on after its release.
    int resetDelayMs = 300;

private:
    void attachTo (juce::Button&);
    void repaintOwner();

    const int style;
    bool blinkPhase = true; // true: the next blink tick puts frame 0 into onImage
    const bool blinksAfterClick;
    // Set by the first draw; safe, so that a timer tick after the button has gone
    // touches nothing.
    juce::Component::SafePointer<juce::Button> owner;
    const bool momentary;
    const juce::Array<juce::Image> frames;
    juce::Image onImage;
    juce::Image offImage;
    float imageWidth = 0.0f;
    float imageHeight = 0.0f;
    float centreX = 0.0f;
    float centreY = 0.0f;
    bool attachPending = true;
};
} // namespace LAFs
