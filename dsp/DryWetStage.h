#pragma once

#include <juce_dsp/juce_dsp.h>

// Mixes the latency-aligned dry input into the processed block. The caller
// fills wetBuffer with the processed block, of the dry block's shape, before
// process.
class DryWetStage
{
public:
    DryWetStage();

    // 0 gives the processed signal alone, 1 the dry signal alone.
    void setMix (float mix);
    void prepare (const juce::dsp::ProcessSpec& spec);
    void process (juce::AudioBuffer<double>& io);

    juce::AudioBuffer<double> wetBuffer { 2, 4096 };

private:
    juce::dsp::DryWetMixer<double> mixer;
    double sampleRate { 44100.0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DryWetStage)
};
