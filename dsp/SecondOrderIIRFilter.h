#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// Direct-form II biquad designed at 48 kHz. For any other rate it is
// re-derived from its analogue prototype (high, band and low gains, Q and the
// pre-warped corner), so it keeps the same shape at every rate.
class SecondOrderIIRFilter
{
public:
    // a0 is 1.
    struct Coefficients
    {
        double b0, b1, b2, a1, a2;
    };

    explicit SecondOrderIIRFilter (const Coefficients& designAt48k);

    // Allocates the per-channel state; call before processing.
    void prepare (double sampleRate, int numChannels);

    // In place, on the channels that were prepared.
    void process (juce::AudioBuffer<double>& buffer) noexcept;

    const Coefficients& getCoefficients() const noexcept { return coefficients; }

private:
    Coefficients coefficients48k;
    Coefficients coefficients;
    double q;
    double highGain;
    double bandGain;
    double lowGain;
    double warpedAngle;
    int numChannels = 0;
    std::vector<double> state1;
    std::vector<double> state2;
};
