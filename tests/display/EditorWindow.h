#pragma once

#include "editor/PluginEditor.h"
#include "unit/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>

// The editor in a window of its own on the display, as a person meets it: the
// window holds the keyboard focus (its first focus-in handled) and has been
// painted once, which is when a knob builds its value box at its size.
inline std::unique_ptr<PluginEditor> openEditorWindow (PluginProcessor& processor)
{
    auto editor = std::make_unique<PluginEditor> (processor);
    editor->addToDesktop (0);
    editor->setVisible (true);
    editor->toFront (true);
    EXPECT_TRUE (pumpUntil ([&editor]
                            { return editor->isShowing() && editor->hasKeyboardFocus (true); }));
    editor->getPeer()->performAnyPendingRepaintsNow();
    return editor;
}
