#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Xlib's display connection; its header's macros would clash with JUCE's names.
struct _XDisplay;

// The display's mouse and keyboard driven through the X server's test
// extension, on a connection of its own: the editor's window receives the
// events a person's hands would send, in the order they are sent.
class XTestInput
{
public:
    static constexpr unsigned int leftButton = 1;
    static constexpr unsigned int rightButton = 3;

    XTestInput();
    ~XTestInput();

    bool isOpen() const { return display != nullptr; }

    void moveTo (juce::Point<int> screenPoint);
    void press (unsigned int button);
    void release (unsigned int button);

    // Presses and releases the button the given number of times at the point,
    // all sent at once, as quickly as a double-click of a hand.
    void click (juce::Point<int> screenPoint, unsigned int button = leftButton, int clicks = 1);

    // Types the characters (those of a US keyboard that need no Shift: digits,
    // '-', '.', letters in lower case) and then the Return key.
    void typeAndReturn (const char* text);

    // Presses and releases the Escape key.
    void pressEscape();

    // Moves the keyboard focus away from every window of the tests, as a window
    // manager does for a moment when it hands the focus around a click: the
    // window that had it gets a FocusOut.
    void focusRootWindow();

private:
    void tap (unsigned long keySymbol);

    _XDisplay* display;

    JUCE_DECLARE_NON_COPYABLE (XTestInput)
};
