#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

// A delay of a few whole samples at an oversampled rate. An oversampler's
// delay is often a fraction of a base-rate sample off a whole number; at the
// oversampled rate that fraction is whole samples, so delaying the
// oversampled signal by them makes the path's delay whole without any
// interpolation.
class OversampledDelay
{
public:
    static constexpr int maximumDelay = 16;

    // The whole number of samples a delay is raised to; delays whole to
    // within rounding stay as they are.
    static int wholeDelay (double delay) noexcept;

    // The oversampled samples that take a path delaying by delay base-rate
    // samples to its whole delay, at factor times the rate. The oversamplers
    // here always land on a whole oversampled sample.
    static int paddingToWholeDelay (double delay, int factor) noexcept;

    // Allocates; the memory starts silent.
    void prepare (int numChannels);

    // Real-time safe. A new length starts from silence.
    void setDelay (int samples) noexcept;
    int getDelay() const noexcept { return delay; }
    void clear() noexcept;

    // Delays the prepared channels of the block in place.
    void process (juce::dsp::AudioBlock<double> block) noexcept;

private:
    std::vector<std::array<double, maximumDelay>> memory;
    int delay = 0;
    int position = 0;
};
