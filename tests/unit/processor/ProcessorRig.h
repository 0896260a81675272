#pragma once

#include "unit/processor/ProcessorTestSupport.h"

#include <initializer_list>
#include <utility>

// A processor driven the way a host drives it: parameters through the tree,
// audio in blocks of the prepared size.
struct ProcessorRig
{
    using Setting = std::pair<const juce::String&, float>;

    explicit ProcessorRig (juce::AudioProcessor::WrapperType wrapperType = juce::AudioProcessor::wrapperType_Undefined);

    void set (const juce::String& id, float value);
    void set (std::initializer_list<Setting> settings);
    void prepare (double sampleRate = 44100.0, int maximumBlockSize = 512);

    // One host block, of any size.
    template <typename Sample>
    void processBlock (juce::AudioBuffer<Sample>& block);

    // Processes samples [start, start + length) in place, in blocks of the prepared size.
    template <typename Sample>
    void process (juce::AudioBuffer<Sample>& buffer, int start, int length);

    // The output for the whole input.
    template <typename Sample>
    juce::AudioBuffer<Sample> render (const juce::AudioBuffer<Sample>& input);

    // One block of silence: lets the audio thread pick up pending settings.
    void processSilence (int numBlocks = 1);

    // Holds off every random drift, so that two processors fed the same audio
    // run the same filters however long either takes to render: the drifts
    // read a clock that never moves from the time they last fell due (0, so
    // call it before the first block).
    void freezeDrift();

    // Declared before the processor, which keeps a pointer to it.
    SteppedDriftSource stoppedClock { 0, 0 };
    std::unique_ptr<PluginProcessor> owner;
    PluginProcessor& processor;
    juce::MidiBuffer midi;
    int blockSize { 512 };
};

juce::AudioBuffer<double> noise (int numSamples, int seed, double amplitude = 0.5);
juce::AudioBuffer<double> sine (int numSamples, double frequency, double sampleRate, double leftAmplitude, double rightAmplitude);
juce::AudioBuffer<double> silence (int numSamples);
// Sample n of every channel holds (n + 1) / (numSamples + 1): each sample names
// its own position, and 0 marks a sample that was never written.
juce::AudioBuffer<double> positionRamp (int numSamples);

template <typename Sample>
void ProcessorRig::processBlock (juce::AudioBuffer<Sample>& block)
{
    processor.processBlock (block, midi);
}

template <typename Sample>
void ProcessorRig::process (juce::AudioBuffer<Sample>& buffer, int start, int length)
{
    for (int done = 0; done < length; done += blockSize)
    {
        juce::AudioBuffer<Sample> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start + done, juce::jmin (blockSize, length - done));
        processBlock (block);
    }
}

template <typename Sample>
juce::AudioBuffer<Sample> ProcessorRig::render (const juce::AudioBuffer<Sample>& input)
{
    juce::AudioBuffer<Sample> output;
    output.makeCopyOf (input);
    process (output, 0, output.getNumSamples());
    return output;
}
