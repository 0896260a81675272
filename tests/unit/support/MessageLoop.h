#pragma once

#include <juce_events/juce_events.h>

// Lets the message loop of the test thread deliver what is pending:
// asynchronous notifications, posted clicks, item actions and timers.
inline void pumpMessages (int iterations = 5)
{
    for (int i = 0; i < iterations; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}
