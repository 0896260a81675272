#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// Runs a function on the message thread once after it has been triggered from
// any thread; several triggers before it runs collapse into one call.
class MessageThreadCall : public juce::AsyncUpdater
{
public:
    explicit MessageThreadCall (std::function<void()> functionToCall) :
        function (std::move (functionToCall)) { }
    ~MessageThreadCall() override { cancelPendingUpdate(); }

    void handleAsyncUpdate() override { function(); }

private:
    std::function<void()> function;
};
