#pragma once

// What the processor running the module offers beyond the build's baseline.
// Asked once when the module loads, so the audio thread never waits on a
// guarded first use.
namespace ProcessorFeatures
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
inline const bool hasAvx = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx") != 0;
}();
#else
inline constexpr bool hasAvx = false;
#endif
} // namespace ProcessorFeatures
