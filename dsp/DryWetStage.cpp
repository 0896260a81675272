#include "dsp/DryWetStage.h"

#include "dsp/BufferCopy.h"

DryWetStage::DryWetStage()
{
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::linear);

    // Usable before the owner prepares it, for blocks up to wetBuffer's size.
    mixer.prepare ({ sampleRate, static_cast<juce::uint32> (wetBuffer.getNumSamples()), static_cast<juce::uint32> (wetBuffer.getNumChannels()) });
    wetBuffer.clear();
}

void DryWetStage::setMix (float mix)
{
    // The mixer's proportion is its wet share; here the wet side is the processed signal.
    mixer.setWetMixProportion (juce::jlimit (0.0f, 1.0f, 1.0f - mix));
}

void DryWetStage::prepare (const juce::dsp::ProcessSpec& spec)
{
    wetBuffer.setSize (2, static_cast<int> (spec.maximumBlockSize));
    wetBuffer.clear();
    mixer.prepare (spec);
    sampleRate = spec.sampleRate;
}

void DryWetStage::process (juce::AudioBuffer<double>& io)
{
    mixer.pushDrySamples (juce::dsp::AudioBlock<const double> (io));
    mixer.mixWetSamples (juce::dsp::AudioBlock<double> (wetBuffer));
    copyBuffer (wetBuffer, io);
}
