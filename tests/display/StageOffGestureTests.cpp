// The stage-off gesture with the real mouse pointer over a page on the display.
// The pointer is shared by everything on the display, so these run alone.

#include "editor/PluginGUI.h"
#include "unit/editor/EditorTestSupport.h"
#include "unit/processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace
{
// Holding Ctrl and Alt over a knob, with the real mouse pointer over it.
class StageOffGesture : public testing::Test
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "the gesture follows the real mouse pointer";

        // Ticks come from the test alone; the pointer's own events also reset
        // the held keys, so keys are set after every move.
        page->stopTimer (PluginGUI::pageTimer);
        page->setSize (1028, 1104);
        page->addToDesktop (0);
        page->setVisible (true);
        ASSERT_TRUE (pumpUntil ([this]
                                { return page->isShowing(); }));
    }

    void TearDown() override
    {
        juce::ModifierKeys::currentModifiers = {};

        if (page != nullptr)
            page->removeFromDesktop();
    }

    // The display reports the move when it gets round to it, later on a loaded
    // machine; wait for it.
    void pointAt (juce::Component& component)
    {
        juce::Desktop::setMousePosition (component.getScreenBounds().getCentre());
        ASSERT_TRUE (pumpUntil ([&component]
                                { return component.isMouseOver (false); }))
            << component.getName();
    }

    void tick() { page->timerCallback (PluginGUI::pageTimer); }
    PluginGUI::Controls controls() { return page->getControls(); }

    std::unique_ptr<PluginProcessor> processor = ProcessorTestSupport::makeProcessor();
    std::unique_ptr<PluginGUI> page = std::make_unique<PluginGUI> (*processor);
};

TEST_F (StageOffGesture, BothKeysOverSweetSwitchItsStageOffUntilBothAreReleased)
{
    auto all = controls();
    pointAt (all.sweetKnob);

    HeldKeys keys (juce::ModifierKeys::ctrlModifier);
    tick();
    EXPECT_TRUE (processor->isStageEnabled (sweetId)) << "Ctrl alone";
    keys.change (juce::ModifierKeys::altModifier);
    tick();
    EXPECT_TRUE (processor->isStageEnabled (sweetId)) << "Alt alone";

    keys.change (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
    tick();
    EXPECT_FALSE (processor->isStageEnabled (sweetId));
    EXPECT_FALSE (page->getKnobLAFForParameter (sweetId)->stageActive);
    EXPECT_NEAR (all.sweetKnob.getAlpha(), 0.5f, 0.01f);
    EXPECT_FALSE (all.sweetKnob.isEnabled());

    pointAt (all.mix);
    keys.change (juce::ModifierKeys::ctrlModifier);
    tick();
    EXPECT_FALSE (processor->isStageEnabled (sweetId)) << "one key still held";

    keys.change (0);
    tick();
    EXPECT_TRUE (processor->isStageEnabled (sweetId)) << "released away from the knob";
    EXPECT_TRUE (page->getKnobLAFForParameter (sweetId)->stageActive);
    EXPECT_FLOAT_EQ (all.sweetKnob.getAlpha(), 1.0f);
    EXPECT_TRUE (all.sweetKnob.isEnabled());
}

TEST_F (StageOffGesture, OverTheOomphKnobItSwitchesTheOomphStageAndTheAttenuationKnobHasNone)
{
    auto all = controls();
    const auto bothKeys = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier;

    pointAt (all.oomphAttn);
    HeldKeys keys (bothKeys);
    tick();
    EXPECT_TRUE (processor->isStageEnabled (oomphSmoothingId));

    pointAt (all.oomphKnob);
    keys.change (bothKeys);
    tick();
    EXPECT_FALSE (processor->isStageEnabled (oomphSmoothingId));
    EXPECT_TRUE (processor->isStageEnabled (sweetId));
}
} // namespace
