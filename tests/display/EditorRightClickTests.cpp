// Right clicks on the editor in a real window, through the display's own
// mouse: a right click is no click on a button, while the knobs keep their
// right-button fine drag and the selector its backward step. The pointer is
// shared by everything on the display, so these run alone.

#include "display/EditorWindow.h"
#include "display/XTestInput.h"
#include "unit/editor/EditorTestSupport.h"
#include "unit/processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace
{
struct ClickCount : public juce::Button::Listener
{
    void buttonClicked (juce::Button*) override { ++clicks; }
    int clicks { 0 };
};

void collectShowingButtons (juce::Component& parent, juce::Array<juce::Button*>& buttons)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->isShowing() && ! button->getBounds().isEmpty())
            buttons.add (button);

        collectShowingButtons (*child, buttons);
    }
}

class EditorRightClick : public testing::Test
{
protected:
    void SetUp() override
    {
        if (! hasDisplay() || ! input.isOpen())
            GTEST_SKIP() << "the clicks go through the display";

        editor = openEditorWindow (*processor);
    }

    void TearDown() override { editor.reset(); }

    juce::Point<int> centreOf (juce::Component& component) { return component.getScreenBounds().getCentre(); }

    void pointAt (juce::Component& component)
    {
        input.moveTo (centreOf (component));
        ASSERT_TRUE (pumpUntil ([&component]
                                { return component.isMouseOver (true); }))
            << component.getName();
    }

    // Presses and releases the button over the component, dragging it the given
    // distance upwards in small steps on the way; returns once the editor has
    // handled the release.
    void pressAndRelease (juce::Component& component, unsigned int button, int upwards = 0)
    {
        pointAt (component);
        const auto& mouse = juce::Desktop::getInstance().getMainMouseSource();
        const auto before = mouse.getLastMouseDownTime();

        if (upwards == 0)
        {
            input.click (centreOf (component), button);
        }
        else
        {
            input.press (button);

            for (int moved = 2; moved <= upwards; moved += 2)
                input.moveTo (centreOf (component).translated (0, -moved));

            input.release (button);
        }

        ASSERT_TRUE (pumpUntil ([&mouse, before]
                                { return mouse.getLastMouseDownTime() != before && ! mouse.isDragging(); }));
    }

    XTestInput input;
    std::unique_ptr<PluginProcessor> processor = ProcessorTestSupport::makeProcessor();
    std::unique_ptr<PluginEditor> editor;
};

TEST_F (EditorRightClick, ChangesNothingOnAnyButton)
{
    juce::Array<juce::Button*> buttons;
    collectShowingButtons (*editor, buttons);
    // The menu button, the preset bar's four and the page's switches.
    ASSERT_GE (buttons.size(), 20);

    const auto defaultPreset = processor->presetsFolder.getChildFile ("Default" + presetExtension);
    const auto defaultPresetBytes = defaultPreset.loadFileAsString();
    // The preset bar records the selection it restores once the editor is open.
    ASSERT_TRUE (pumpUntil ([this]
                            { return processor->getExtraProperty (presetIndexKey, extraChildType).toString() == "0"; }));
    const auto tree = ProcessorTestSupport::treeSnapshot (*processor);

    for (auto* button : buttons)
    {
        SCOPED_TRACE (button->getName() + " at " + button->getBounds().toString());
        ClickCount count;
        button->addListener (&count);
        const auto toggled = button->getToggleState();

        pressAndRelease (*button, XTestInput::rightButton);

        EXPECT_EQ (count.clicks, 0);
        EXPECT_EQ (button->getToggleState(), toggled);
        button->removeListener (&count);
    }

    EXPECT_EQ (defaultPreset.loadFileAsString(), defaultPresetBytes) << "Save wrote the Default preset";
    EXPECT_EQ (processor->currentStateSlot, 0) << "A/B switched";
    EXPECT_EQ (ProcessorTestSupport::treeSnapshot (*processor), tree);
}

TEST_F (EditorRightClick, ALeftClickStillSwitchesTheStateSlot)
{
    auto& abSwitch = editor->getMainPage().getControls().abSwitch;
    pressAndRelease (abSwitch, XTestInput::leftButton);

    EXPECT_EQ (processor->currentStateSlot, 1);
}

TEST_F (EditorRightClick, DragsAKnobFinerThanTheLeftButton)
{
    auto& saturation = editor->getMainPage().getControls().saturation;
    constexpr int distance = 40;

    pressAndRelease (saturation, XTestInput::rightButton, distance);
    const auto fineChange = saturation.getValue();
    saturation.setValue (0.0);
    pressAndRelease (saturation, XTestInput::leftButton, distance);
    const auto plainChange = saturation.getValue();

    EXPECT_GT (fineChange, 0.0);
    EXPECT_LT (fineChange, plainChange / 2.0) << "plain " << plainChange;
}

TEST_F (EditorRightClick, StepsTheOversamplingSelectorBackwards)
{
    auto& selector = editor->getMainPage().getControls().osType;
    ASSERT_EQ (selector.getValue(), 0.0);

    pressAndRelease (selector, XTestInput::rightButton);
    EXPECT_EQ (selector.getValue(), 2.0);
    pressAndRelease (selector, XTestInput::leftButton);
    EXPECT_EQ (selector.getValue(), 0.0);
}
} // namespace
