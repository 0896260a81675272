#pragma once

#include <juce_core/juce_core.h>

// Where the slow random drifts read the time and draw their random numbers.
// The system source reads the wall clock and draws from a lock-free
// generator that the audio thread and the parameter threads share safely. A
// render that must come out the same every time gives the processor a
// SteppedDriftSource instead.
class DriftSource
{
public:
    virtual ~DriftSource() = default;

    virtual juce::uint32 getMillisecondCounter() = 0;

    // A whole number in [0, maxValue).
    virtual int nextInt (int maxValue) = 0;

    static DriftSource& system();
};

// A seeded generator and a clock that moves only when its owner advances it,
// by the audio rendered rather than the time it took.
class SteppedDriftSource : public DriftSource
{
public:
    SteppedDriftSource (juce::int64 seed, juce::uint32 startMilliseconds);

    void advance (int numSamples, double sampleRate) noexcept;

    juce::uint32 getMillisecondCounter() override;
    int nextInt (int maxValue) override;

private:
    juce::Random random;
    double elapsedMilliseconds;
};
