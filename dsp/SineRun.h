#pragma once

// std::sin on every float of a run, in place, to the bit. Where the C
// library's sinf is its fused multiply-add version (glibc on a processor with
// FMA and AVX2), four values share each instruction of that same algorithm;
// otherwise, and for values outside its fast range, std::sin itself runs.
class SineRun
{
public:
    static void apply (float* values, int count) noexcept;

    // Whether apply runs four lanes at a time on this machine.
    static bool isVectorised() noexcept;
};
