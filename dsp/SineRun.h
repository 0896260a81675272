#pragma once

// The sine of every float of a run, in place. On every x86-64 processor with
// FMA the sines are glibc's FMA sinf to the bit, on any platform (four
// values share each instruction where the processor has AVX2 as well), so
// renders agree across platforms; elsewhere std::sin runs.
class SineRun
{
public:
    static void apply (float* values, int count) noexcept;
    static float sine (float value) noexcept;

    // Whether apply runs four lanes at a time on this machine.
    static bool isVectorised() noexcept;
};
