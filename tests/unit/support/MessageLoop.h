#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// Hands JUCE the display's events that its message loop would leave waiting.
// JUCE reads X events only when the connection has bytes to read, but any
// round trip to the X server (a paint, a window property read) moves the
// events that arrived meanwhile into Xlib's own queue, where nothing wakes the
// loop for them until the display sends something else; and Xlib sends a
// pointer warp only when something flushes it. A test that moves the pointer
// once and waits would wait for nothing, depending on when the server's
// answer came. Does nothing where the display is not X11.
void deliverDisplayEvents();

// Runs the message loop once for up to the given time, with the display's
// events delivered first.
inline void dispatchMessages (int milliseconds)
{
    deliverDisplayEvents();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Lets the message loop of the test thread deliver what is pending:
// asynchronous notifications, posted clicks, item actions and timers.
inline void pumpMessages (int iterations = 5)
{
    for (int i = 0; i < iterations; ++i)
        dispatchMessages (5);
}

// Runs the message loop until the condition holds, or until the deadline has
// passed on the wall clock: a loaded machine delivers late, never never.
// Returns whether the condition held.
inline bool pumpUntil (const std::function<bool()>& condition, int deadlineMilliseconds = 10000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (deadlineMilliseconds);

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return condition();

        dispatchMessages (5);
    }

    return true;
}

// Runs the message loop for a span of wall-clock time, for checks that
// something does not happen while its timers fire.
inline void pumpFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

    while (juce::Time::getMillisecondCounter() < end)
        dispatchMessages (5);
}
