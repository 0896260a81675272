// The modified marker of an editor in a real window on the display. The window
// covers whatever other tests put where the pointer is, so this runs with the
// other display tests, one at a time.

#include "editor/PluginEditor.h"
#include "unit/editor/EditorTestSupport.h"
#include "unit/processor/ProcessorTestSupport.h"
#include "unit/processor/TemporaryDocumentsFolder.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace
{
class EditorModifiedMarker : public testing::Test
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "the editor opens in a window on the display";
    }

    std::unique_ptr<PluginEditor> openEditor() { return std::make_unique<PluginEditor> (*processor); }

    // The saved preset stays out of the folder that later tests start from.
    TemporaryDocumentsFolder documents;
    std::unique_ptr<PluginProcessor> processor = ProcessorTestSupport::makeProcessor();
};
} // namespace

TEST_F (EditorModifiedMarker, SaveAsClearsTheModifiedMarkerAndTheHostSaveRequestLeavesItOff)
{
    const auto editor = openEditor();
    editor->addToDesktop (0);
    editor->setVisible (true);
    const auto marker = [this]
    { return static_cast<int> (processor->getExtraProperty (redDotStateKey, extraChildType)); };

    // A second after opening, the page starts the processor's marker timer.
    ASSERT_TRUE (pumpUntil ([this]
                            { return processor->isTimerRunning (PluginProcessor::modifiedMarkerTimer); }));
    ProcessorTestSupport::setParameter (*processor, gainInId, 3.0f);
    ASSERT_TRUE (pumpUntil ([&marker]
                            { return marker() == 1; }))
        << "a change of the user's";

    const auto infoDumpBefore = ProcessorTestSupport::rawValue (*processor, infoDumpId);
    editor->getMainPage().getControls().presetBar.saveStateAs (processor->presetsFolder.getChildFile ("Mine" + presetExtension));
    EXPECT_EQ (marker(), 0);
    ASSERT_TRUE (pumpUntil ([&]
                            { return ProcessorTestSupport::rawValue (*processor, infoDumpId) != infoDumpBefore; }))
        << "the host hears of the saved state";

    // Three periods of the processor's marker timer.
    pumpFor (3 * PluginGUI::modifiedMarkerMilliseconds);
    EXPECT_EQ (marker(), 0);
    editor->removeFromDesktop();
}
