#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

// One meter level in dB with its fall ramp. The ramp is only ever changed on the
// audio thread (measurement, and the timer's advance handed over to it); every
// change publishes the current value so the editor and the timers can read it
// from the message thread without a race.
class LevelRecord
{
public:
    void reset (double sampleRate, double rampSeconds, double value);
    void jumpTo (double value);
    void fallTowards (double target);
    void skip (int steps);

    double getCurrentValue() const noexcept { return smoother.getCurrentValue(); }
    double getPublishedValue() const noexcept { return published.load (std::memory_order_relaxed); }

private:
    void publish() noexcept { published.store (smoother.getCurrentValue(), std::memory_order_relaxed); }

    juce::SmoothedValue<double> smoother;
    std::atomic<double> published { 0.0 };
};
