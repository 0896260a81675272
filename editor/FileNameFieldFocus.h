#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Where the system offers no file dialog, JUCE shows its own, which gives the
// keyboard focus to its window rather than to its file-name field, so a name
// typed at once goes nowhere. This hands the focus to the name field, now and
// whenever the dialog's window gains the focus later (as it does once a window
// manager has mapped it), and lets Escape cancel the dialog from the field.
void focusFileNameField (juce::FileChooserDialogBox& dialog);
