#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// Lets the message loop of the test thread deliver what is pending:
// asynchronous notifications, posted clicks, item actions and timers.
inline void pumpMessages (int iterations = 5)
{
    for (int i = 0; i < iterations; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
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

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}

// Runs the message loop for a span of wall-clock time, for checks that
// something does not happen while its timers fire.
inline void pumpFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

    while (juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}
