/*
 * Checks a look-and-feel that draws toggle buttons from a filmstrip, by painting the button and
 * reading the frame index back from the colour of a pixel. DrawnButton joins the two objects,
 * gives them a layout and imitates a click; blinking and the momentary reset are then stepped by
 * calling the timer callback directly, so no test waits. A frame appears only once a layout has
 * been set, and the first paint is what attaches the look-and-feel to the button, so tests that
 * click paint beforehand.
 */
#include "editor/ButtonLAF.h"
#include "unit/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace
{
constexpr int buttonWidth = 60;
constexpr int buttonHeight = 40;

// A toggle button drawn by a look-and-feel over a synthetic strip whose frames
// name themselves by colour.
struct DrawnButton
{
    // Sets no layout, so the button paints blank until fillButton or setTextLayout is called.
    DrawnButton (int style, bool blinks, bool momentary, LAFs::EmbeddedPicture picture) :
        laf (style, blinks, momentary, picture)
    {
        button.setBounds (0, 0, buttonWidth, buttonHeight);
        button.setLookAndFeel (&laf);
    }

    // Builds a strip with exactly as many 20 x 10 frames as the style expects and lays it out over
    // the whole button, ready to paint.
    explicit DrawnButton (int style, bool blinks = false, bool momentary = false) :
        DrawnButton (style, blinks, momentary, filmstrip (LAFs::ButtonLAF::styleFrameCount (style), 20, 10))
    {
        fillButton();
    }

    // Detaches while both objects are alive. The button is declared after laf and therefore also
    // destroyed before it.
    ~DrawnButton() { button.setLookAndFeel (nullptr); }

    // With zeros for the last four arguments the frame is stretched over the full button size.
    void fillButton() { laf.setTextLayout (buttonWidth, buttonHeight, 0, 0, 0, 0); }

    int frameShown()
    {
        const auto image = paint (button);
        // The middle of the button is clear of the edges, where scaling may blend colours and
        // frameShownAt would answer -1.
        return frameShownAt (image, buttonWidth / 2, buttonHeight / 2);
    }

    // Mouse release after JUCE's own release handling has toggled the button.
    void click()
    {
        // Sent without notification, so that any call a listener counts comes from the
        // look-and-feel and not from this helper.
        button.setToggleState (! button.getToggleState(), juce::dontSendNotification);
        laf.mouseUp (mouseEvent (button));
    }

    LAFs::ButtonLAF laf;
    juce::ToggleButton button;
};

struct CountingListener : juce::Button::Listener
{
    void buttonClicked (juce::Button*) override { ++calls; }
    void buttonStateChanged (juce::Button*) override { ++calls; }
    int calls = 0;
};
} // namespace

TEST (ButtonLAF, ToggleStatePicksFrameZeroOrOneWhateverTheStripHolds)
{
    struct Case
    {
        int style;
        int frames;
    };

    for (const auto c : { Case { 2, 2 }, Case { 8, 3 }, Case { 17, 4 }, Case { 27, 2 } })
    {
        SCOPED_TRACE (c.style);
        EXPECT_EQ (LAFs::ButtonLAF::styleFrameCount (c.style), c.frames);
        // Style 17 has four frames, yet toggling reaches frames 0 and 1 here; its other pair needs
        // setStateImage.
        DrawnButton drawn (c.style);
        EXPECT_EQ (drawn.frameShown(), 0);
        drawn.button.setToggleState (true, juce::dontSendNotification);
        EXPECT_EQ (drawn.frameShown(), 1);
    }
}

TEST (ButtonLAF, StateImageTurnsOnlyTheCopyButtonsArrow)
{
    struct Case
    {
        int style;
        bool towardsA;
        int offFrame;
        int onFrame;
    };

    const Case cases[] = {
        { 17, true, 2, 3 }, // arrow to A, grey then gold
        { 17, false, 0, 1 }, // arrow to B
        { 8, true, 0, 1 }, // any other style keeps its frames
        { 2, true, 0, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.style);
        DrawnButton drawn (c.style);
        // Set to true first, so that the false case proves the arrow can be turned back and does
        // not merely show the starting state.
        drawn.laf.setStateImage (true);
        drawn.laf.setStateImage (c.towardsA);
        EXPECT_EQ (drawn.frameShown(), c.offFrame);
        drawn.button.setToggleState (true, juce::dontSendNotification);
        EXPECT_EQ (drawn.frameShown(), c.onFrame);
    }
}

TEST (ButtonLAF, LayoutPlacesTheFrame)
{
    // Uses the constructor that takes a picture, as the other one would already set a layout.
    DrawnButton drawn (2, false, false, filmstrip (2, 20, 10));
    EXPECT_TRUE (isBlank (paint (drawn.button))) << "no layout given yet";

    drawn.fillButton();
    auto image = paint (drawn.button);
    EXPECT_EQ (frameShownAt (image, 1, 1), 0) << "stretched over the whole button";
    EXPECT_EQ (frameShownAt (image, buttonWidth - 2, buttonHeight - 2), 0); // the outermost row is resampled against the edge

    // A 20 x 10 frame centred in 60 x 40 covers x 20 to 39 and y 15 to 24. So (21, 16) lies just
    // inside, while x 18 and y 13 lie just outside.
    drawn.laf.setTextLayout (buttonWidth, buttonHeight, 20, 10, 0, 0);
    image = paint (drawn.button);
    EXPECT_EQ (frameShownAt (image, 30, 20), 0) << "centred in the button";
    EXPECT_EQ (frameShownAt (image, 21, 16), 0);
    EXPECT_EQ (frameShownAt (image, 18, 20), -1);
    EXPECT_EQ (frameShownAt (image, 30, 13), -1);

    // Centred at (15, 10), the same frame covers x 5 to 24 and y 5 to 14, which leaves the
    // button's middle empty.
    drawn.laf.setTextLayout (buttonWidth, buttonHeight, 20, 10, 15, 10);
    image = paint (drawn.button);
    EXPECT_EQ (frameShownAt (image, 6, 6), 0) << "centred at the given point";
    EXPECT_EQ (frameShownAt (image, 30, 20), -1);
}

TEST (ButtonLAF, MomentaryButtonFallsBackToOffSilently)
{
    for (const auto delay : { 300, 100 })
    {
        DrawnButton drawn (23, false, true);
        // The pass with 300 leaves resetDelayMs alone and so checks the default; the other pass
        // changes it before the click, when the timer is started.
        if (delay != 300)
            drawn.laf.resetDelayMs = delay;
        drawn.frameShown(); // the first draw attaches the look-and-feel

        CountingListener listener;
        drawn.button.addListener (&listener);
        drawn.click();
        EXPECT_EQ (drawn.frameShown(), 1);
        EXPECT_EQ (drawn.laf.getTimerInterval (LAFs::ButtonLAF::momentaryTimerId), delay);

        // One tick must do the whole reset: switch the button off, show frame 0 and stop its own
        // timer, all without a listener call.
        drawn.laf.timerCallback (LAFs::ButtonLAF::momentaryTimerId);
        EXPECT_FALSE (drawn.button.getToggleState());
        EXPECT_EQ (drawn.frameShown(), 0);
        EXPECT_FALSE (drawn.laf.isTimerRunning (LAFs::ButtonLAF::momentaryTimerId));
        EXPECT_EQ (listener.calls, 0);
        // The listener is destroyed before the button, so it must not stay registered.
        drawn.button.removeListener (&listener);
    }
}

TEST (ButtonLAF, BlinkAlternatesTheOnFrameEveryHalfSecond)
{
    DrawnButton drawn (21, true, false);
    drawn.frameShown();

    drawn.click();
    EXPECT_EQ (drawn.frameShown(), 1) << "on from the release";
    EXPECT_EQ (drawn.laf.getTimerInterval (LAFs::ButtonLAF::blinkTimerId), LAFs::ButtonLAF::blinkIntervalMs);

    // The click itself has already shown frame 1, which is why the first tick goes to 0.
    const int framesAfterTicks[] = { 0, 1, 0, 1 };
    for (const auto expected : framesAfterTicks)
    {
        drawn.laf.timerCallback (LAFs::ButtonLAF::blinkTimerId);
        EXPECT_EQ (drawn.frameShown(), expected);
    }

    // Off, then on again at once: the blink restarts with frame 0 next.
    drawn.click();
    EXPECT_EQ (drawn.frameShown(), 0);
    drawn.click();
    EXPECT_EQ (drawn.frameShown(), 1);
    drawn.laf.timerCallback (LAFs::ButtonLAF::blinkTimerId);
    EXPECT_EQ (drawn.frameShown(), 0);

    // A click made while the last tick put frame 0 in shows the off look.
    drawn.click();
    drawn.click();
    EXPECT_EQ (drawn.frameShown(), 0);
    drawn.laf.timerCallback (LAFs::ButtonLAF::blinkTimerId);
    drawn.laf.timerCallback (LAFs::ButtonLAF::blinkTimerId);
    EXPECT_EQ (drawn.frameShown(), 1);
    EXPECT_TRUE (drawn.laf.isTimerRunning (LAFs::ButtonLAF::blinkTimerId)) << "never stopped";
}

TEST (ButtonLAF, PictureThatFailsToDecodeDrawsNothingAndKeepsWorking)
{
    // Covers both a picture without any data and one whose bytes are present but cannot be
    // decoded.
    for (const auto picture : { LAFs::EmbeddedPicture {}, undecodablePicture() })
    {
        DrawnButton drawn (17, true, true, picture);
        // With the layout set, a blank button can only be due to the picture.
        drawn.fillButton();
        EXPECT_TRUE (isBlank (paint (drawn.button)));

        drawn.click();
        // Style 17 is the one whose frames depend on this call, so it is the one to try without a
        // picture.
        drawn.laf.setStateImage (true);
        drawn.laf.timerCallback (LAFs::ButtonLAF::blinkTimerId);
        EXPECT_TRUE (isBlank (paint (drawn.button)));
        drawn.laf.timerCallback (LAFs::ButtonLAF::momentaryTimerId);
        EXPECT_FALSE (drawn.button.getToggleState()) << "the momentary reset still works";
    }
}

TEST (ButtonLAF, ButtonThatOutlivesItsLookAndFeelNoLongerCallsIt)
{
    juce::ToggleButton button;
    button.setBounds (0, 0, buttonWidth, buttonHeight);
    {
        LAFs::ButtonLAF laf (2, false, false, filmstrip (2, 20, 10));
        button.setLookAndFeel (&laf);
        // Needed for the test to mean anything: without a paint the look-and-feel would never have
        // attached itself to the button.
        paint (button);
        button.setLookAndFeel (nullptr);
    }
    // Notifies synchronously, so a listener pointer left over from the destroyed look-and-feel
    // would be called right here.
    button.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (button.getToggleState());
}
