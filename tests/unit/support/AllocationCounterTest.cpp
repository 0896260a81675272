#include "unit/support/AllocationCounter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <memory>

// The no-allocation checks are only worth something if the counter sees both
// operator new and JUCE's malloc-based buffers.
TEST (AllocationCounterTest, SeesNewAndAudioBufferAllocations)
{
    ScopedAllocationCounter allocations;

    auto value = std::make_unique<int> (1);
    EXPECT_EQ (allocations.getCount(), 1);

    juce::AudioBuffer<float> buffer { 2, 64 };
    EXPECT_GE (allocations.getCount(), 2);
}
