#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// Hands consecutive blocks of audio to process, each a view onto audio so the
// processing happens in place. The blocks take the given sizes in turn, over
// and over; the last one may be shorter.
template <typename Sample, typename ProcessBlock>
void processInBlocks (juce::AudioBuffer<Sample>& audio, const std::vector<int>& blockSizes, ProcessBlock&& process)
{
    jassert (! blockSizes.empty());
    size_t next = 0;

    for (int start = 0; start < audio.getNumSamples(); next = (next + 1) % blockSizes.size())
    {
        const auto length = std::min (std::max (1, blockSizes[next]), audio.getNumSamples() - start);
        juce::AudioBuffer<Sample> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, length);
        process (block);
        start += length;
    }
}

template <typename Sample, typename ProcessBlock>
void processInBlocks (juce::AudioBuffer<Sample>& audio, int blockSize, ProcessBlock&& process)
{
    processInBlocks (audio, std::vector<int> { blockSize }, std::forward<ProcessBlock> (process));
}
