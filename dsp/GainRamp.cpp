#include "dsp/GainRamp.h"

void GainRamp::setTarget (double gain)
{
    target = gain;
}

void GainRamp::setGain (double gain)
{
    current = gain;
    target = gain;
}

void GainRamp::apply (juce::AudioBuffer<double>& buffer)
{
    // The block ends on the target read here; one set meanwhile is reached by
    // the end of the next block instead of jumping at its start.
    const auto end = target.load();
    buffer.applyGainRamp (0, buffer.getNumSamples(), current.load() * scale, end * scale);
    current = end;
}
