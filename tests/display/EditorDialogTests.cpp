// Dialogs of the editor window as real windows on the display. A dialog takes
// the focus from other windows, so these run one at a time with the other
// display tests.

#include "editor/PluginEditor.h"
#include "processor/Platform.h"
#include "unit/editor/EditorTestSupport.h"
#include "unit/processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace
{
// Checks that the editor's menu items open their dialogs by calling handleMenuResult directly,
// with no pop-up involved. Each test builds an editor on the fixture's processor, triggers an
// item, pumps the message loop until exactly one dialog of the expected title exists, then closes
// it. Without a display every test is skipped.
class EditorDialogs : public testing::Test
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "dialogs open on the display";
    }

    std::unique_ptr<PluginEditor> openEditor() { return std::make_unique<PluginEditor> (*processor); }
    juce::File defaultPresetFile() const { return processor->presetsFolder.getChildFile ("Default" + presetExtension); }

    std::unique_ptr<PluginProcessor> processor = ProcessorTestSupport::makeProcessor();
};

TEST_F (EditorDialogs, EveryMissingGuideShowsTheWarning)
{
    juce::Array<juce::File> opened;
    Platform::setDocumentOpenerOverride ([&opened] (const juce::File& file)
                                         { opened.add (file); });
    const auto editor = openEditor();

    // A warning left open would let the next item pass on the old dialog, so each is closed before
    // the next turn.
    for (int itemId = 3; itemId <= 9; ++itemId)
    {
        editor->handleMenuResult (itemId);
        EXPECT_TRUE (pumpUntil ([]
                                { return findDialogs ("WARNING").size() == 1; }))
            << itemId;
        closeDialogs ("WARNING");
    }

    // The opener holds a reference to the local array, so it must be cleared before the test
    // returns.
    Platform::setDocumentOpenerOverride ({});
    EXPECT_TRUE (opened.isEmpty());
}

TEST_F (EditorDialogs, SetDefaultSizeSaysSoWhenItCannotStoreTheSize)
{
    // With no Default preset there is nowhere to store the size; the item must not create the file
    // either.
    ASSERT_TRUE (defaultPresetFile().deleteFile());
    const auto editor = openEditor();
    editor->handleMenuResult (PluginEditor::setDefaultSizeItem);

    EXPECT_TRUE (pumpUntil ([]
                            { return findDialogs ("Set Default Size").size() == 1; }));
    closeDialogs ("Set Default Size");
    EXPECT_FALSE (defaultPresetFile().exists());
}
} // namespace
