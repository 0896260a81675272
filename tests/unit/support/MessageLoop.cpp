// The X11 side of the message loop helpers needs Xlib's declarations (JUCE
// includes them on Linux only), which clash with names elsewhere in the tests,
// so it lives apart.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "unit/support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX
#include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

void deliverDisplayEvents()
{
#if JUCE_LINUX
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (display == nullptr)
        return;

    // Sends what Xlib still holds (a pointer warp is only buffered) and counts
    // the events it has read, including those a round trip read earlier.
    const auto queued = [display]
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        return XEventsQueued (display, QueuedAfterFlush);
    }();

    if (queued > 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (ConnectionNumber (display));
#endif
}
