// Editors of several instances on one host run loop, as Ardour gives every
// plug-in window the same one: closing one instance's editor and deleting the
// instance must leave every other editor served.

#include "ToolRun.h"
#include "Vst3TestHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace
{
constexpr auto patience = std::chrono::seconds (10);

// The share of pixels two pictures of one window have in common.
double sameShare (const std::vector<unsigned long>& a, const std::vector<unsigned long>& b)
{
    if (a.size() != b.size() || a.empty())
        return 0.0;

    size_t same = 0;

    for (size_t i = 0; i < a.size(); ++i)
        same += a[i] == b[i] ? 1u : 0u;

    return static_cast<double> (same) / static_cast<double> (a.size());
}

class Vst3SharedRunLoop : public testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display: run under xvfb-run (tools/test.sh does)";

        display = std::make_unique<HostDisplay>();
        ASSERT_NE (display->get(), nullptr);
        module = std::make_unique<Vst3Module> (BuiltFiles::vst3Bundle().toStdString());
        ASSERT_EQ (module->error, "");
    }

    // Serves the run loop until the editor has painted its window and shows
    // the same picture twice in a row.
    std::vector<unsigned long> settledPicture (const EditorWindow& editor)
    {
        std::vector<unsigned long> previous, current;
        runLoop.runUntil ([&]
                          {
                              previous = std::exchange (current, editor.pixels());
                              return editor.paintedShare() > 0.99 && sameShare (previous, current) == 1.0; },
                          patience);
        return current;
    }

    std::unique_ptr<HostDisplay> display;
    SharedRunLoop runLoop;
    std::unique_ptr<Vst3Module> module;
};
} // namespace

// The plug-in serves every editor's events and timers through handlers it
// registers on the run loop; the editor paints from a timer when the window
// system asks it to. So the editor that stays must keep its registrations
// and repaint once its window is shown again.
TEST_F (Vst3SharedRunLoop, AnEditorKeepsRunningWhenAnotherInstanceIsDeleted)
{
    auto going = std::make_unique<Vst3Instance> (*module->factory());
    Vst3Instance staying (*module->factory());
    auto goingEditor = std::make_unique<EditorWindow> (*going, runLoop, *display->get(), 0);
    const auto registeredByTheFirstView = runLoop.eventHandlers();
    EditorWindow stayingEditor (staying, runLoop, *display->get(), 1100);
    ASSERT_TRUE (goingEditor->isOpen());
    ASSERT_TRUE (stayingEditor.isOpen());

    const auto registeredWithBothOpen = runLoop.eventHandlers();
    const auto timersWithBothOpen = runLoop.timers();
    ASSERT_FALSE (registeredByTheFirstView.empty()) << "the first view registered nothing on the host's run loop";
    ASSERT_FALSE (registeredWithBothOpen.empty());
    const auto picture = settledPicture (stayingEditor);
    ASSERT_GT (stayingEditor.paintedShare(), 0.99) << "the editor never painted";

    goingEditor.reset();
    going.reset();

    EXPECT_EQ (runLoop.eventHandlers(), registeredWithBothOpen) << "the remaining editor's event handler is no longer registered";
    EXPECT_EQ (runLoop.timers(), timersWithBothOpen);

    stayingEditor.hideAndShow();
    EXPECT_TRUE (runLoop.runUntil ([&]
                                   { return sameShare (stayingEditor.pixels(), picture) > 0.99; },
                                   patience))
        << "the remaining editor did not paint again";
}
