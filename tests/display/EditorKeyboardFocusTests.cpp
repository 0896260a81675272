// Values typed into the clipper's fields of the editor in a real window, after
// the window has lost and regained the keyboard focus the way a window manager
// hands it around a click. The real mouse and keyboard of the display are
// shared by everything on it, so these run alone.

#include "display/EditorWindow.h"
#include "display/XTestInput.h"
#include "unit/editor/EditorTestSupport.h"
#include "unit/processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace EditorTestSupport;

namespace
{
// Every knob of the page is named after its parameter.
juce::Slider* knobOf (juce::Component& page, const juce::String& parameterId)
{
    for (auto* child : page.getChildren())
        if (auto* knob = dynamic_cast<juce::Slider*> (child); knob != nullptr && knob->getName() == parameterId)
            return knob;

    return nullptr;
}

juce::Label* valueBoxOf (juce::Slider& knob)
{
    for (auto* child : knob.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;

    return nullptr;
}

bool saveAsDialogHoldsTheFocus()
{
    const auto dialogs = findDialogs ("Save Current Preset");
    return dialogs.size() == 1 && dialogs[0]->isShowing() && dialogs[0]->hasKeyboardFocus (true);
}

bool saveAsDialogIsShowing()
{
    const auto dialogs = findDialogs ("Save Current Preset");
    return std::any_of (dialogs.begin(), dialogs.end(), [] (auto* dialog)
                        { return dialog->isShowing(); });
}

class EditorKeyboardFocus : public testing::Test
{
protected:
    void SetUp() override
    {
        if (! hasDisplay() || ! input.isOpen())
            GTEST_SKIP() << "the keys and clicks go through the display";
    }

    XTestInput input;
};

TEST_F (EditorKeyboardFocus, ATypedValueReachesTheClipperFieldAfterTheWindowLostAndRegainedTheFocus)
{
    struct Case
    {
        const juce::String& parameterId;
        const char* typed;
        float value;
    };

    for (const auto& c : { Case { clipperId, "-6", -6.0f }, Case { clipperOutGainId, "-4.5", -4.5f }, Case { clipKneeId, "3.5", 3.5f } })
    {
        SCOPED_TRACE (c.parameterId);

        const auto processor = ProcessorTestSupport::makeProcessor();
        ProcessorTestSupport::setParameter (*processor, clipperSwitchId, 1.0f);
        const auto editor = openEditorWindow (*processor);
        auto all = editor->getMainPage().getControls();
        auto* field = knobOf (editor->getMainPage(), c.parameterId);
        ASSERT_NE (field, nullptr);
        auto* valueBox = valueBoxOf (*field);
        ASSERT_NE (valueBox, nullptr);

        // Another control holds the focus first.
        input.click (all.oomph.getScreenBounds().getCentre());
        ASSERT_TRUE (pumpUntil ([&all]
                                { return all.oomph.hasKeyboardFocus (false); }));

        // The window loses the focus; the click that opens the field brings it
        // back, and the window's focus-in arrives after the click.
        input.focusRootWindow();
        ASSERT_TRUE (pumpUntil ([]
                                { return juce::Component::getCurrentlyFocusedComponent() == nullptr; }));
        input.click (field->getScreenBounds().getCentre(), XTestInput::leftButton, 2);
        ASSERT_TRUE (pumpUntil ([valueBox]
                                { return valueBox->isBeingEdited(); }));

        input.typeAndReturn (c.typed);
        EXPECT_TRUE (pumpUntil ([&]
                                { return ! valueBox->isBeingEdited() && std::abs (ProcessorTestSupport::rawValue (*processor, c.parameterId) - c.value) < 0.001f; }))
            << "the field " << (valueBox->isBeingEdited() ? "stayed open" : "closed") << " and holds "
            << ProcessorTestSupport::rawValue (*processor, c.parameterId);
    }
}

// Save As opens its dialog with the name field holding the focus: the name
// typed at once, and Return, save the preset under that name.
TEST_F (EditorKeyboardFocus, TheSaveAsDialogTakesANameTypedAtOnce)
{
    const auto processor = ProcessorTestSupport::makeProcessor();
    const auto editor = openEditorWindow (*processor);
    input.click (editor->getMainPage().getControls().presetBar.getSaveAsButton().getScreenBounds().getCentre());

    ASSERT_TRUE (pumpUntil (saveAsDialogHoldsTheFocus));
    input.typeAndReturn ("typed");

    const auto saved = processor->presetsFolder.getChildFile ("typed" + presetExtension);
    EXPECT_TRUE (pumpUntil ([&saved]
                            { return saved.existsAsFile(); }));
    closeDialogs ("Save Current Preset");
}

// With the name field holding the focus, Escape still cancels the dialog, as
// it does when the dialog holds the focus itself; nothing is saved.
TEST_F (EditorKeyboardFocus, EscapeCancelsTheSaveAsDialog)
{
    const auto processor = ProcessorTestSupport::makeProcessor();
    const auto editor = openEditorWindow (*processor);
    const auto filesBefore = processor->presetsFolder.findChildFiles (juce::File::findFiles, false).size();
    input.click (editor->getMainPage().getControls().presetBar.getSaveAsButton().getScreenBounds().getCentre());

    ASSERT_TRUE (pumpUntil (saveAsDialogHoldsTheFocus));
    input.pressEscape();

    EXPECT_TRUE (pumpUntil ([]
                            { return ! saveAsDialogIsShowing(); }));
    EXPECT_EQ (processor->presetsFolder.findChildFiles (juce::File::findFiles, false).size(), filesBefore);
    closeDialogs ("Save Current Preset");
}
} // namespace
