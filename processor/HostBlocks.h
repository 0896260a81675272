#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// What hosts hand over is not always what they announced: blocks longer than
// the prepared size, and samples no signal should hold.
namespace HostBlocks
{
// Calls process with consecutive views onto buffer of at most maximumSize
// samples each, so the chain never sees more than it was prepared for.
template <typename Sample, typename Process>
void forEachPreparedBlock (juce::AudioBuffer<Sample>& buffer, int maximumSize, Process&& process)
{
    const auto step = juce::jmax (1, maximumSize);

    for (int start = 0; start < buffer.getNumSamples(); start += step)
    {
        juce::AudioBuffer<Sample> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                         juce::jmin (step, buffer.getNumSamples() - start));
        process (block);
    }
}

// The loudest input the chain takes, +100 dBFS: far beyond any real signal,
// and low enough that no gain or single-precision stage overflows on it.
inline constexpr double largestInput = 1.0e5;

// Non-finite samples become silence; finite ones are limited to largestInput.
void makeSafe (juce::AudioBuffer<double>& buffer) noexcept;

bool isFinite (const juce::AudioBuffer<double>& buffer) noexcept;
} // namespace HostBlocks
