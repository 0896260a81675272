/*
 * Checks the main page on its own, without the editor window: layout, visibility, the A/B slots,
 * Alt-click resets and the page's timers. Input comes as parameter changes, button clicks, mouse
 * events and timer calls made by the test; results are read from the components, the raw parameter
 * values and the processor's slots and flags. Clicks are delivered through the message queue, so
 * the queue is pumped before a result is read. One table of design rectangles serves the layout
 * test at both page sizes.
 */
#include "editor/PluginGUI.h"
#include "unit/editor/EditorTestSupport.h"
#include "unit/processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;
using ProcessorTestSupport::rawValue;
using ProcessorTestSupport::setParameter;

namespace
{
class MainPage : public testing::Test
{
protected:
    // The returned struct can be kept by value: its members refer to the page's own components, so
    // a copy taken before a resize or a switch still shows the current bounds and visibility.
    PluginGUI::Controls controls() { return page->getControls(); }

    // triggerClick only posts the click. Without pumping the messages the button would not have
    // acted when the test looks.
    void click (juce::Button& button)
    {
        button.triggerClick();
        pumpMessages();
    }

    std::unique_ptr<PluginProcessor> processor = ProcessorTestSupport::makeProcessor();
    // Declared after the processor it uses, so that it is destroyed first.
    std::unique_ptr<PluginGUI> page = std::make_unique<PluginGUI> (*processor);
};

// One row of the layout table. The control is reached through a function because the table is
// built before any page exists; the function picks the member once a test has a Controls to hand.
struct Placement
{
    const char* name;
    std::function<juce::Component&(PluginGUI::Controls&)> control;
    juce::Rectangle<int> design;
};

// Takes the member name once and uses it twice, as text for failure messages and as the member the
// lambda returns, so the two cannot drift apart.
#define K72_PLACED(member, x, y, w, h)                                                 \
    Placement                                                                          \
    {                                                                                  \
#member, [](PluginGUI::Controls & c) -> juce::Component& { return c.member; }, \
        {                                                                              \
            x, y, w, h                                                                 \
        }                                                                              \
    }

// Rectangles in design pixels, on a page of 1028 x 1104. The page opens at 514 x 552, exactly half
// of that.
const std::vector<Placement> placements {
    K72_PLACED (bypass, 3, 5, 60, 38),
    K72_PLACED (phase, 66, 5, 58, 38),
    K72_PLACED (mod, 130, 5, 65, 38),
    K72_PLACED (presetBar, 264, 5, 500, 38),
    K72_PLACED (abSwitch, 785, 5, 96, 38),
    K72_PLACED (abCopy, 884, 5, 64, 38),
    K72_PLACED (oomph, 199, 249, 78, 78),
    K72_PLACED (oomphAttn, 19, 93, 88, 240),
    K72_PLACED (oomphKnob, 91, 126, 133, 175),
    K72_PLACED (poomph, 198, 637, 78, 78),
    K72_PLACED (poomphAttn, 19, 481, 88, 240),
    K72_PLACED (poomphKnob, 90, 513, 133, 175),
    K72_PLACED (sweetFine, 934, 92, 88, 240),
    K72_PLACED (sweet, 775, 249, 78, 78),
    K72_PLACED (sweetKnob, 815, 126, 133, 175),
    K72_PLACED (o2, 940, 390, 78, 78),
    K72_PLACED (o2Knob, 934, 479, 88, 240),
    K72_PLACED (mix, 814, 513, 134, 175),
    K72_PLACED (gainIn, 150, 874, 108, 145),
    K72_PLACED (satOut, 288, 799, 72, 72),
    K72_PLACED (saturation, 381, 770, 285, 281),
    K72_PLACED (satIn, 678, 799, 72, 72),
    K72_PLACED (routing, 841, 701, 84, 28),
    K72_PLACED (mainOut, 784, 874, 108, 145),
    K72_PLACED (delta, 898, 985, 32, 32),
    K72_PLACED (dualMono, 3, 1060, 60, 38),
    K72_PLACED (os, 67, 1060, 60, 38),
    K72_PLACED (osType, 131, 1060, 77, 38),
    K72_PLACED (clipper, 300, 1060, 69, 38),
    K72_PLACED (clipperKnob, 372, 1060, 116, 38),
    K72_PLACED (grMeter, 492, 1060, 116, 38),
    K72_PLACED (clipKnee, 612, 1060, 116, 38),
    K72_PLACED (clipOut, 732, 1060, 116, 38),
    K72_PLACED (levelMeters, 296, 165, 450, 570),
    K72_PLACED (size, 955, 1070, 65, 30),
};

#undef K72_PLACED

TEST_F (MainPage, EveryControlSitsAtItsDesignRectangleScaledToThePage)
{
    auto all = controls();
    ASSERT_EQ (page->getBounds(), juce::Rectangle<int> (0, 0, 514, 552));
    // A literal to hold the computed halves against: bypass is designed at (3, 5, 60, 38), and
    // halving gives 1.5 and 2.5, which become 1 and 2.
    EXPECT_EQ (all.bypass.getBounds(), juce::Rectangle<int> (1, 2, 30, 19));

    for (const auto& placement : placements)
    {
        // Integer division rounds down, so an odd number loses its half: osType, 77 wide in the
        // design, must be 38 wide here.
        const auto& d = placement.design;
        EXPECT_EQ (placement.control (all).getBounds(), juce::Rectangle<int> (d.getX() / 2, d.getY() / 2, d.getWidth() / 2, d.getHeight() / 2))
            << placement.name << " at 514 x 552";
    }

    // At design size nothing is rounded, so the bounds must match the table itself. That fails if
    // the layout is scaled from the current bounds instead of the design: bypass would go from x =
    // 1 to 2 and not to 3.
    page->setSize (1028, 1104);

    for (const auto& placement : placements)
        EXPECT_EQ (placement.control (all).getBounds(), placement.design) << placement.name << " at 1028 x 1104";

    // These two belong to Controls but have no place on the page: satPos gets no area and infoDump
    // is not added to any component.
    EXPECT_TRUE (all.satPos.getBounds().isEmpty());
    EXPECT_EQ (all.infoDump.getParentComponent(), nullptr);
}

TEST_F (MainPage, KnobsCarryTheirParameterIdsAndDragRound)
{
    auto all = controls();

    for (auto* knob : { &all.mainOut, &all.saturation, &all.gainIn, &all.oomphKnob, &all.oomphAttn, &all.poomphKnob,
                        &all.poomphAttn, &all.mix, &all.o2Knob, &all.sweetKnob, &all.sweetFine, &all.clipperKnob,
                        &all.clipOut, &all.osType, &all.clipKnee })
    {
        // A knob's component name is the id of its parameter, so renaming a knob breaks this
        // lookup.
        EXPECT_NE (processor->valueTreeState.getParameter (knob->getName()), nullptr) << knob->getName();
        EXPECT_EQ (knob->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag) << knob->getName();
        // The three exceptions belong to the clipper, which is off in a new processor and hides
        // them.
        EXPECT_TRUE (knob->isVisible() || knob == &all.clipperKnob || knob == &all.clipOut || knob == &all.clipKnee);
    }

    // The small knobs follow a full-range drag over one and a half of their widths.
    EXPECT_EQ (all.oomphAttn.getMouseDragSensitivity(), static_cast<int> (static_cast<float> (all.oomphAttn.getWidth()) * 1.5f));
    // At the opening size oomphAttn is 44 pixels wide, which gives it a sensitivity of 66. The mix
    // knob keeps 250, JUCE's default for a slider.
    EXPECT_EQ (all.mix.getMouseDragSensitivity(), 250);
}

TEST_F (MainPage, ClipperControlsFollowTheClipperSwitchFromEveryRoad)
{
    auto all = controls();
    // Returns the visibility of one clipper control after checking that the other three agree with
    // it, so each call below tests the whole group.
    const auto clipperShown = [&all]
    {
        const auto shown = all.clipperKnob.isVisible();
        EXPECT_EQ (all.grMeter.isVisible(), shown);
        EXPECT_EQ (all.clipOut.isVisible(), shown);
        EXPECT_EQ (all.clipKnee.isVisible(), shown);
        return shown;
    };

    ASSERT_FALSE (clipperShown()) << "hidden at construction";
    // Saved while the clipper is off; loading it at the end has to hide the controls again without
    // a click or an automation step.
    const auto offState = ProcessorTestSupport::stateBlock (*processor);

    setParameter (*processor, clipperSwitchId, 1.0f); // automation
    EXPECT_TRUE (clipperShown());

    click (all.clipper); // the user
    EXPECT_EQ (rawValue (*processor, clipperSwitchId), 0.0f);
    EXPECT_FALSE (clipperShown());

    click (all.clipper);
    ASSERT_TRUE (clipperShown());
    ProcessorTestSupport::loadState (*processor, offState); // a preset or A/B load
    EXPECT_FALSE (clipperShown());
}

TEST_F (MainPage, OversamplingTypeShowsOnlyWhileOversamplingIsOn)
{
    auto all = controls();
    // Oversampling is on in a new processor. Asserted first, so that a changed default is reported
    // here and not as a visibility failure.
    ASSERT_EQ (rawValue (*processor, osId), 1.0f);
    EXPECT_TRUE (all.osType.isVisible());
    EXPECT_TRUE (all.osType.isEnabled());

    setParameter (*processor, osId, 0.0f);
    EXPECT_FALSE (all.osType.isVisible());
    EXPECT_FALSE (all.osType.isEnabled());
}

TEST_F (MainPage, DualMonoButtonFollowsTheChannelCountAtTheNextTick)
{
    auto all = controls();
    processor->numChannels = 1;
    // Setting numChannels by itself does not touch the page; its timer compares the value at each
    // tick, which the test plays by hand.
    page->timerCallback (PluginGUI::pageTimer);
    EXPECT_FALSE (all.dualMono.isVisible());
    EXPECT_FALSE (all.dualMono.isEnabled());

    processor->numChannels = 2;
    page->timerCallback (PluginGUI::pageTimer);
    EXPECT_TRUE (all.dualMono.isVisible());
    EXPECT_TRUE (all.dualMono.isEnabled());
    EXPECT_EQ (page->getTimerInterval (PluginGUI::pageTimer), 30);
}

TEST_F (MainPage, SaturationPositionDisplaysLightOneSideAndMoveItOnAClick)
{
    auto all = controls();
    // Two displays show one parameter: 0 lights satOut and 1 lights satIn. The lit one is
    // disabled, so a click can only ever move the position to the other side.
    ASSERT_EQ (rawValue (*processor, satPositionId), 0.0f);
    EXPECT_TRUE (all.satOut.getToggleState());
    EXPECT_FALSE (all.satOut.isEnabled()) << "the lit display cannot be clicked";
    EXPECT_FALSE (all.satIn.getToggleState());
    EXPECT_TRUE (all.satIn.isEnabled());

    click (all.satIn);
    EXPECT_EQ (rawValue (*processor, satPositionId), 1.0f);
    EXPECT_TRUE (all.satIn.getToggleState());
    EXPECT_FALSE (all.satIn.isEnabled());
    EXPECT_FALSE (all.satOut.getToggleState());
    EXPECT_TRUE (all.satOut.isEnabled());

    click (all.satOut);
    EXPECT_EQ (rawValue (*processor, satPositionId), 0.0f);
    EXPECT_TRUE (all.satOut.getToggleState());
}

TEST_F (MainPage, SwitchingToAnEmptySlotBKeepsTheSoundAndSwitchingBackRestoresA)
{
    auto all = controls();
    // Makes slot B empty, so the first switch has nothing to load.
    processor->stateSlotB.reset();
    setParameter (*processor, gainInId, 5.0f);

    click (all.abSwitch);
    EXPECT_EQ (processor->currentStateSlot, 1);
    EXPECT_EQ (rawValue (*processor, gainInId), 5.0f) << "an empty slot loads nothing";
    // Leaving a slot stores the state in it. As nothing was loaded from B, the state stored in A
    // is still the current one.
    EXPECT_EQ (processor->stateSlotA, ProcessorTestSupport::stateBlock (*processor));

    // The change to 7 belongs to B. Switching back stores it there and loads A with its 5, and the
    // third switch brings the 7 back.
    setParameter (*processor, gainInId, 7.0f);
    click (all.abSwitch);
    EXPECT_EQ (processor->currentStateSlot, 0);
    EXPECT_EQ (rawValue (*processor, gainInId), 5.0f);

    click (all.abSwitch);
    EXPECT_EQ (rawValue (*processor, gainInId), 7.0f);
}

TEST_F (MainPage, CopyWhileBIsActiveWritesBIntoA)
{
    auto all = controls();
    // Makes B the active slot, so the copy has to go into A. Loading A afterwards therefore still
    // gives 9, the value set while B was active.
    click (all.abSwitch);
    setParameter (*processor, gainInId, 9.0f);

    click (all.abCopy);
    EXPECT_EQ (processor->stateSlotA, ProcessorTestSupport::stateBlock (*processor));

    click (all.abSwitch);
    EXPECT_EQ (rawValue (*processor, gainInId), 9.0f);
}

TEST_F (MainPage, NewPageShowsTheSlotTheProcessorIsIn)
{
    // Set behind the back of the fixture's page; only a page built afterwards has to show it.
    processor->currentStateSlot = 1;
    PluginGUI reopened (*processor);
    EXPECT_TRUE (reopened.getControls().abSwitch.getToggleState());
}

TEST_F (MainPage, AltClickResetsTheClipAndKneeKnobsOnly)
{
    auto all = controls();
    setParameter (*processor, clipperSwitchId, 1.0f);
    setParameter (*processor, clipKneeId, 3.0f);
    setParameter (*processor, clipperId, -6.0f);
    setParameter (*processor, clipperOutGainId, -3.0f);
    // Puts Alt into the held-key state, while the events below carry it as their own modifier, so
    // both sources agree.
    HeldKeys keys (juce::ModifierKeys::altModifier);

    // All three knobs are clicked and clipOut is the counter-check: its -3 must survive, while the
    // other two return to 0.
    for (auto* knob : { &all.clipKnee, &all.clipperKnob, &all.clipOut })
        page->mouseDown (mouseEvent (*knob, juce::ModifierKeys::altModifier));

    pumpMessages();
    EXPECT_EQ (rawValue (*processor, clipKneeId), 0.0f);
    EXPECT_EQ (rawValue (*processor, clipperId), 0.0f);
    EXPECT_EQ (rawValue (*processor, clipperOutGainId), -3.0f);

    setParameter (*processor, clipKneeId, 3.0f);
    keys.change (0);
    page->mouseDown (mouseEvent (all.clipKnee));
    pumpMessages();
    EXPECT_EQ (rawValue (*processor, clipKneeId), 3.0f) << "a plain click resets nothing";
}

TEST_F (MainPage, SizeButtonStoresTheWindowSizeAndTheHostHearsOfItAtTheNextTick)
{
    auto all = controls();
    // Otherwise the page's own timer could fire while the click is being pumped and clear the flag
    // before it is checked.
    page->stopTimer (PluginGUI::pageTimer); // the test plays the next tick
    page->setSize (700, 752);
    const auto infoDumpBefore = rawValue (*processor, infoDumpId);

    click (all.size);
    EXPECT_EQ (processor->getExtraProperty (widthKey, extraChildType), juce::var (700));
    EXPECT_EQ (processor->getExtraProperty (heightKey, extraChildType), juce::var (752));
    EXPECT_TRUE (processor->hostSaveRequestFlag.load());
    EXPECT_FALSE (processor->parametersChangedFlag.load()) << "the window's size is no change of the preset";

    page->timerCallback (PluginGUI::pageTimer);
    EXPECT_FALSE (processor->hostSaveRequestFlag.load());
    // The tick clears the request at once, but the new infoDump value is read only after the queue
    // has run.
    pumpMessages();
    EXPECT_NE (rawValue (*processor, infoDumpId), infoDumpBefore);
}

TEST_F (MainPage, StartsTheModifiedMarkerTimerOneSecondAfterOpening)
{
    EXPECT_EQ (page->getTimerInterval (PluginGUI::startupTimer), 1000);
    // The processor's marker timer stays off until the page's one-second timer has fired, so
    // changes made while the window opens are not taken for the user's.
    EXPECT_FALSE (processor->isTimerRunning (PluginProcessor::modifiedMarkerTimer));

    // Stands for such an early change. The startup tick must drop it, start the marker timer and
    // stop itself, as it is needed only once.
    processor->parametersChangedFlag = true;
    page->timerCallback (PluginGUI::startupTimer);
    EXPECT_FALSE (processor->parametersChangedFlag.load());
    EXPECT_EQ (processor->getTimerInterval (PluginProcessor::modifiedMarkerTimer), 400);
    EXPECT_FALSE (page->isTimerRunning (PluginGUI::startupTimer));
}

TEST_F (MainPage, StageKnobsFindTheirLookAndFeelIgnoringCase)
{
    // A set of pointers: eight entries at the end prove that the eight knobs share no
    // look-and-feel object.
    std::set<LAFs::SliderLAF*> found;

    for (const auto& id : { oomphSmoothingId, poomphSmoothingId, sweetId, o2Id, clipKneeId, saturationId, clipperId, clipperOutGainId })
    {
        // The id is passed in upper case to prove that the lookup ignores case.
        auto* laf = page->getKnobLAFForParameter (id.toUpperCase());
        EXPECT_NE (laf, nullptr) << id;
        found.insert (laf);
    }

    EXPECT_EQ (found.size(), 8u);
    EXPECT_EQ (page->getKnobLAFForParameter (mixId), nullptr);
}

TEST_F (MainPage, ItsOwnTickAsksForNoRepaint)
{
    // Starts counting just before the tick, so repaints from building the page are left out.
    auto& repaints = countRepaints (*page);
    page->timerCallback (PluginGUI::pageTimer);
    EXPECT_EQ (repaints.requests, 0) << "the level panel repaints what changed in it itself";
}

} // namespace
