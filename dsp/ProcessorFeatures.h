#pragma once

#include "dsp/TwoLanes.h"

#include <juce_core/juce_core.h>

// The x86 vector intrinsics, and GCC/Clang's per-function target attribute
// that lets one build carry AVX code beside its SSE2 baseline.
#if K72_TWO_LANES_SSE2 && defined(__GNUC__)
#define K72_X86_INTRINSICS 1
#include <immintrin.h>
#else
#define K72_X86_INTRINSICS 0
#endif

// What the processor running the module offers beyond the build's baseline.
// Asked once when the module loads, so the audio thread never waits on a
// guarded first use.
namespace ProcessorFeatures
{
inline const bool hasAvx = juce::SystemStats::hasAVX();
} // namespace ProcessorFeatures
