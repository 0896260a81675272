#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// JUCE's own file dialog, which a save dialog is where the system offers none,
// gives the keyboard focus to its window rather than to its file-name field, so
// a name typed at once goes nowhere. This hands the focus to the name field, now
// and whenever the dialog's window gains the focus later (as it does when a
// window manager maps it).
void focusFileNameField (juce::FileChooserDialogBox& dialog);
