/*
 * Turns mouse and keyboard calls into X test-extension requests on a private connection. Requests
 * gather in Xlib's buffer, and each public method ends with a flush that sends them in order. The
 * connection is null when no display opens, so callers check isOpen() before sending anything.
 */
#include "display/XTestInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

XTestInput::XTestInput() :
    display (XOpenDisplay (nullptr)) { }

XTestInput::~XTestInput()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

void XTestInput::moveTo (juce::Point<int> screenPoint)
{
    // Screen -1 means the one the pointer is already on.
    XTestFakeMotionEvent (display, -1, screenPoint.x, screenPoint.y, CurrentTime);
    XFlush (display);
}

void XTestInput::press (unsigned int button)
{
    XTestFakeButtonEvent (display, button, True, CurrentTime);
    XFlush (display);
}

void XTestInput::release (unsigned int button)
{
    XTestFakeButtonEvent (display, button, False, CurrentTime);
    XFlush (display);
}

void XTestInput::click (juce::Point<int> screenPoint, unsigned int button, int clicks)
{
    XTestFakeMotionEvent (display, -1, screenPoint.x, screenPoint.y, CurrentTime);

    // For two clicks, the motion, press, release, press and release leave in one flush.
    for (int i = 0; i < clicks; ++i)
    {
        XTestFakeButtonEvent (display, button, True, CurrentTime);
        XTestFakeButtonEvent (display, button, False, CurrentTime);
    }

    XFlush (display);
}

void XTestInput::typeAndReturn (const char* text)
{
    // Latin-1 characters are their own key symbols.
    for (auto* c = text; *c != 0; ++c)
        tap (static_cast<unsigned char> (*c));

    tap (XK_Return);
    XFlush (display);
}

void XTestInput::pressEscape()
{
    tap (XK_Escape);
    XFlush (display);
}

void XTestInput::focusRootWindow()
{
    XSetInputFocus (display, DefaultRootWindow (display), RevertToPointerRoot, CurrentTime);
    XFlush (display);
}

// Only queues the key's press and release; the caller flushes. The keycode carries no modifier, so
// 'A' would arrive as 'a'.
void XTestInput::tap (unsigned long keySymbol)
{
    const auto key = XKeysymToKeycode (display, keySymbol);
    XTestFakeKeyEvent (display, key, True, CurrentTime);
    XTestFakeKeyEvent (display, key, False, CurrentTime);
}
