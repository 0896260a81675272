#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Hands consecutive blocks of at most blockSize samples of audio to process,
// each a view onto audio, so the processing happens in place.
template <typename Sample, typename ProcessBlock>
void processInBlocks (juce::AudioBuffer<Sample>& audio, int blockSize, ProcessBlock&& process)
{
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<Sample> block (audio.getArrayOfWritePointers(),
                                         audio.getNumChannels(),
                                         start,
                                         std::min (blockSize, audio.getNumSamples() - start));
        process (block);
    }
}
