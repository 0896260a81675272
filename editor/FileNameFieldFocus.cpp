#include "editor/FileNameFieldFocus.h"

namespace
{
// The file browser's name field is the one text editor of its own.
juce::TextEditor* findFileNameField (juce::Component& parent)
{
    const auto isBrowser = dynamic_cast<juce::FileBrowserComponent*> (&parent) != nullptr;

    for (auto* child : parent.getChildren())
    {
        if (auto* field = dynamic_cast<juce::TextEditor*> (child); field != nullptr && isBrowser)
            return field;

        if (auto* field = findFileNameField (*child))
            return field;
    }

    return nullptr;
}
} // namespace

void focusFileNameField (juce::FileChooserDialogBox& dialog)
{
    auto* field = findFileNameField (dialog);

    if (field == nullptr)
        return;

    // A window that gains the focus hands it to the first of its controls in
    // focus order, unless it takes it itself.
    dialog.setWantsKeyboardFocus (false);
    field->setExplicitFocusOrder (1);
    field->grabKeyboardFocus();

    // The field keeps Escape for itself, so the dialog's Cancel shortcut would
    // never hear it; it closes the dialog as Cancel does, by hiding it.
    field->onEscapeKey = [window = juce::Component::SafePointer<juce::Component> (&dialog)]
    {
        if (window != nullptr)
            window->setVisible (false);
    };
}
