/*
 * Feeds a looped signal through a processor on a separate thread, paced by the clock. The
 * constructor starts the thread and the destructor stops it, so the processor must outlive this
 * object.
 */
#include "tools/k72host/BackgroundRenderer.h"

BackgroundRenderer::BackgroundRenderer (juce::AudioProcessor& processorToPlay, juce::AudioBuffer<float> signalToLoop,
                                        double rate, int samplesPerBlock) :
    juce::Thread ("k72host audio"),
    processor (processorToPlay),
    signal (std::move (signalToLoop)),
    sampleRate (rate),
    blockSize (samplesPerBlock)
{
    // Comes last, once the members that run reads are initialised.
    startThread (juce::Thread::Priority::high);
}

BackgroundRenderer::~BackgroundRenderer()
{
    stopThread (5000);
}

void BackgroundRenderer::run()
{
    const auto channels = signal.getNumChannels();
    const auto length = signal.getNumSamples();
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::AudioBuffer<double> doubleBlock (channels, blockSize);
    juce::MidiBuffer midi;
    const auto blockMilliseconds = 1000.0 * blockSize / sampleRate;
    auto position = 0;
    auto nextBlockTime = juce::Time::getMillisecondCounterHiRes();

    while (! threadShouldExit() && length > 0)
    {
        // The modulo wraps reads past the end: with 1000 samples and blocks of 512, the second
        // block takes 512 to 999, then 0 to 23.
        for (int channel = 0; channel < channels; ++channel)
            for (int sample = 0; sample < blockSize; ++sample)
                block.setSample (channel, sample, signal.getSample (channel, (position + sample) % length));

        position = (position + blockSize) % length;

        if (processor.isUsingDoublePrecision())
        {
            doubleBlock.makeCopyOf (block, true);
            processor.processBlock (doubleBlock, midi);
        }
        else
        {
            processor.processBlock (block, midi);
        }

        // Drops events the processor may have put out, which would otherwise be its next input.
        midi.clear();
        ++blocksRendered;
        // Counting from the planned time, not from now, keeps rounded waits from adding up. After
        // a late block, the next ones run without a wait until the schedule is met.
        nextBlockTime += blockMilliseconds;
        const auto remaining = nextBlockTime - juce::Time::getMillisecondCounterHiRes();

        if (remaining > 0.0)
            wait (static_cast<int> (remaining));
    }
}
