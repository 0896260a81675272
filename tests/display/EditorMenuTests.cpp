// The editor's menu as a real pop-up window on the display.

#include "editor/PluginEditor.h"
#include "unit/editor/EditorTestSupport.h"
#include "unit/processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace
{
// A pop-up menu is a window of its own on the desktop, without a title.
int countMenuWindows()
{
    auto count = 0;
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window->isVisible() && window->getName() == "menu")
            ++count;

    return count;
}

TEST (EditorMenu, ClosingTheEditorWithItsMenuOpenDismissesTheMenuAndTouchesNothing)
{
    if (! hasDisplay())
        GTEST_SKIP() << "the menu opens a window on the display";

    auto processor = ProcessorTestSupport::makeProcessor();
    auto editor = std::make_unique<PluginEditor> (*processor);
    editor->addToDesktop (0);
    editor->setVisible (true);
    // Menus close at once while their process has no focused window.
    editor->toFront (true);
    ASSERT_TRUE (pumpUntil ([&editor]
                            { return editor->isShowing(); }));

    editor->buttonClicked (&editor->getMenuButton());
    ASSERT_TRUE (pumpUntil ([]
                            { return countMenuWindows() > 0; }));

    const auto before = ProcessorTestSupport::treeSnapshot (*processor);
    editor.reset();

    EXPECT_TRUE (pumpUntil ([]
                            { return countMenuWindows() == 0; }));
    EXPECT_EQ (ProcessorTestSupport::treeSnapshot (*processor), before);
}
} // namespace
