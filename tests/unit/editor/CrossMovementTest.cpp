/*
 * Checks the link between two sliders that moves one against the other while the user drags with a
 * modifier key held. A mouse press with the right keys starts a follow timer, each tick moves the
 * other slider by the opposite of what the dragged one changed since the tick before, and the
 * mouse release stops it. The fixture plays these steps by hand as press, drag and mouseUp, in
 * that order, so no test waits for the timer.
 */
#include "editor/CrossMovement.h"
#include "processor/Identifiers.h"
#include "unit/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace
{
// The main page's pair: IN Drive and Main Out with their parameter ranges.
struct LinkedKnobs : testing::Test
{
    LinkedKnobs()
    {
        inDrive.setName (gainInId);
        inDrive.setRange (-6.0, 24.0, 0.01);
        mainOut.setName (mainOutId);
        // The lower limit of -24 is the one that the limit test runs into.
        mainOut.setRange (-24.0, 6.0, 0.01);
        inDrive.setValue (0.0);
        mainOut.setValue (0.0);
    }

    // The held keys are global state in JUCE, so a shift left behind would reach the tests that
    // run afterwards.
    ~LinkedKnobs() override { juce::ModifierKeys::currentModifiers = {}; }

    void press (juce::Component& component, juce::ModifierKeys keys = juce::ModifierKeys::shiftModifier)
    {
        // The mouse event built below carries no keys, so the link can learn of them only from
        // this global state, which must therefore be set first.
        juce::ModifierKeys::currentModifiers = keys;
        link.mouseDown (mouseEvent (component));
    }

    // Sets the value and runs a single tick, as if the timer had fired once after the move.
    void drag (juce::Slider& slider, double value)
    {
        slider.setValue (value);
        link.timerCallback (CrossMovement::followTimerId);
    }

    juce::Slider inDrive;
    juce::Slider mainOut;
    // Declared after the sliders it refers to, so it is built after them and destroyed before
    // them.
    CrossMovement link { inDrive, mainOut };
};
} // namespace

TEST_F (LinkedKnobs, ShiftDragMovesTheOtherKnobTheOtherWay)
{
    struct Case
    {
        bool dragInDrive;
        double inStart, outStart, draggedTo;
        double otherExpected;
    };

    const Case cases[] = {
        { true, 0.0, 0.0, 6.0, -6.0 }, // IN Drive up, Main Out compensates
        { false, 2.0, 0.0, -3.0, 5.0 }, // Main Out down, IN Drive goes up
        { true, 3.0, -2.0, 1.5, -0.5 },
    };

    for (const auto& c : cases)
    {
        inDrive.setValue (c.inStart);
        mainOut.setValue (c.outStart);
        auto& dragged = c.dragInDrive ? inDrive : mainOut;
        auto& other = c.dragInDrive ? mainOut : inDrive;

        press (dragged);
        EXPECT_TRUE (link.isTimerRunning (CrossMovement::followTimerId));
        EXPECT_EQ (link.getTimerInterval (CrossMovement::followTimerId), 100);
        drag (dragged, c.draggedTo);
        // In the third case IN Drive falls by 1.5, from 3 to 1.5, so Main Out rises by 1.5, from
        // -2 to -0.5, and the sum stays 1.
        EXPECT_DOUBLE_EQ (other.getValue(), c.otherExpected);
        EXPECT_NEAR (inDrive.getValue() + mainOut.getValue(), c.inStart + c.outStart, 1e-9);
        link.mouseUp (mouseEvent (dragged));
        EXPECT_FALSE (link.isTimerRunning (CrossMovement::followTimerId));
    }
}

TEST_F (LinkedKnobs, FollowsStepByStepUntilAMouseUp)
{
    press (mainOut);
    juce::ModifierKeys::currentModifiers = {}; // letting go of shift keeps the link
    // Both knobs start at 0, so after every tick IN Drive is the negative of Main Out. The last
    // step, from -2.5 to 1, takes it from 2.5 down to -1.
    for (const auto out : { -1.0, -2.5, 1.0 })
    {
        drag (mainOut, out);
        EXPECT_DOUBLE_EQ (inDrive.getValue(), -out);
    }

    link.mouseUp (mouseEvent (mainOut));
    // This tick comes after the release, so IN Drive stays at the -1 that the last linked step
    // gave it.
    drag (mainOut, -4.0);
    EXPECT_DOUBLE_EQ (inDrive.getValue(), -1.0);
}

TEST_F (LinkedKnobs, LimitStopsTheOtherKnobAndTheSumIsLost)
{
    mainOut.setValue (-10.0);
    press (inDrive);
    drag (inDrive, 20.0);
    EXPECT_DOUBLE_EQ (mainOut.getValue(), -24.0) << "limited, not -30";
    drag (inDrive, 21.0);
    EXPECT_DOUBLE_EQ (mainOut.getValue(), -24.0);
    // Going from 21 back to 15 hands 6 to Main Out, counted from the limit: -24 + 6 = -18. The
    // part cut off at the limit is not remembered, so the sum has moved from -10 to -3.
    drag (inDrive, 15.0);
    EXPECT_DOUBLE_EQ (mainOut.getValue(), -18.0) << "continues from the limited value";
}

TEST_F (LinkedKnobs, OnlyShiftWithoutCtrlLinks)
{
    for (const auto keys : { juce::ModifierKeys(), juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier) })
    {
        press (inDrive, keys);
        EXPECT_FALSE (link.isTimerRunning (CrossMovement::followTimerId));
        // The tick is called although no timer runs, so this also shows that a tick without a
        // linked press moves nothing.
        drag (inDrive, 5.0);
        EXPECT_DOUBLE_EQ (mainOut.getValue(), 0.0);
        inDrive.setValue (0.0);
    }
}

TEST_F (LinkedKnobs, OtherModesNeedTheirOwnKeys)
{
    struct Case
    {
        int mode;
        juce::ModifierKeys keys;
        bool links;
    };

    const auto shift = juce::ModifierKeys::shiftModifier;
    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    const Case cases[] = {
        { CrossMovement::ctrlOnly, ctrl, true },
        { CrossMovement::ctrlOnly, shift | ctrl, false },
        { CrossMovement::shiftAndCtrl, shift | ctrl, true },
        { CrossMovement::shiftAndCtrl, shift, false },
    };

    for (const auto& c : cases)
    {
        // Changed between presses on the same object, so the mode has to be looked up at each
        // press.
        link.modifierMode = c.mode;
        press (inDrive, c.keys);
        EXPECT_EQ (link.isTimerRunning (CrossMovement::followTimerId), c.links) << c.mode;
        // Stops the timer, so that the next check sees the effect of its own press and not a
        // leftover from this one.
        link.mouseUp (mouseEvent (inDrive));
    }
}

TEST_F (LinkedKnobs, PressOnAChildOfTheKnobMovesNothing)
{
    juce::Component valueBox;
    valueBox.setName ("value box");
    inDrive.addChildComponent (valueBox);

    press (valueBox);
    // The press does start the timer, but it was not made on either knob, so the ticks have
    // nothing to follow.
    EXPECT_TRUE (link.isTimerRunning (CrossMovement::followTimerId));
    drag (inDrive, 4.0);
    EXPECT_DOUBLE_EQ (mainOut.getValue(), 0.0);
    inDrive.removeChildComponent (&valueBox);
}

TEST_F (LinkedKnobs, DragBackWithinOneTickMovesNothing)
{
    press (inDrive);
    // Set without a tick. When the tick in drag comes, the value is 0 again and the difference is
    // nil.
    inDrive.setValue (6.0);
    drag (inDrive, 0.0);
    EXPECT_DOUBLE_EQ (mainOut.getValue(), 0.0);
}

TEST_F (LinkedKnobs, GainValuesAreShiftedInDecibels)
{
    struct Case
    {
        double firstStart, secondStart, firstTo;
        double secondExpected;
    };

    const Case cases[] = {
        { 1.0, 1.0, 2.0, 0.5 }, // +6 dB against -6 dB
        { 1.0, 1.0e-4, 100.0, 0.0 }, // -80 dB less 40 dB is below -100 dB: silence
    };

    // Given without a step size, because the fixture's step of 0.01 would round the starting gain
    // of 1.0e-4 to 0.
    inDrive.setRange (0.0, 100.0);
    mainOut.setRange (0.0, 100.0);
    link.decibelValues = true;

    for (const auto& c : cases)
    {
        inDrive.setValue (c.firstStart);
        mainOut.setValue (c.secondStart);
        press (inDrive);
        drag (inDrive, c.firstTo);
        // An opposite shift in decibels keeps the product of the gains: 1 * 1 becomes 2 * 0.5. In
        // the second case the product is lost, as silence is a gain of exactly 0.
        EXPECT_NEAR (mainOut.getValue(), c.secondExpected, 1e-12);
        link.mouseUp (mouseEvent (inDrive));
    }
}
