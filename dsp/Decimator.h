#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Windowed-sinc FIR that takes every decimationFactor-th sample of its
// filtered input, computing only the kept outputs.
class Decimator
{
public:
    Decimator() = default;

    // Allocates; call before processing.
    void initialize (double newSampleRate, double passBandHz, int ratio, int kernelSize);

    // Reads ratio × count input samples. Does nothing before initialize.
    void decimate (const double* input, double* output, int count) noexcept;

    // left.decimate and right.decimate in one pass, the two channels side by
    // side. Both must have been initialised alike.
    static void decimate (Decimator& left, Decimator& right, const double* leftInput, const double* rightInput, double* leftOutput,
                          double* rightOutput, int count) noexcept;

    int getDecimationFactor() const noexcept { return decimationFactor; }
    const std::vector<double>& getTaps() const noexcept { return taps; }

    // How far the centre of the kernel that initialize designs for kernelSize
    // lies before the newest input each output reads, in input samples. Needs
    // no initialize, so a latency can be told before preparing.
    static double getGroupDelay (int kernelSize) noexcept;

private:
    double sampleRate = 0.0;
    double oversampledRate = 0.0;
    int decimationFactor = 1;

    // The kernel's tap count: odd, so that it has a centre tap.
    static int getTapCount (int kernelSize) noexcept;
    template <typename Value>
    static void filterWindow (const Value* window, const Value* taps, size_t numTaps, size_t factor, Value* output, size_t count) noexcept;

    std::vector<double> taps;
    // The inputs since the last output that the next outputs still reach,
    // oldest first; then room for the inputs of one run of outputs.
    std::vector<double> window;
    size_t carried = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Decimator)
};
