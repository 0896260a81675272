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

    int getDecimationFactor() const noexcept { return decimationFactor; }
    const std::vector<double>& getTaps() const noexcept { return taps; }

private:
    double sampleRate = 0.0;
    double oversampledRate = 0.0;
    int decimationFactor = 1;
    std::vector<double> taps;
    std::vector<double> history; // ring of the latest taps.size() input samples
    size_t writeIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Decimator)
};
