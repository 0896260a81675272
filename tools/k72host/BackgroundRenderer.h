#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Plays a signal through a processor in a loop on its own thread, block by
// block at the pace of real time, the way a host's audio thread would while
// the user looks at the editor. Stops and joins in its destructor.
class BackgroundRenderer : private juce::Thread
{
public:
    BackgroundRenderer (juce::AudioProcessor& processor, juce::AudioBuffer<float> signal, double sampleRate, int blockSize);
    ~BackgroundRenderer() override;

    int getBlocksRendered() const noexcept { return blocksRendered.load(); }

private:
    void run() override;

    juce::AudioProcessor& processor;
    const juce::AudioBuffer<float> signal;
    const double sampleRate;
    const int blockSize;
    std::atomic<int> blocksRendered { 0 };
};
