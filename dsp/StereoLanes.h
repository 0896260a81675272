#pragma once

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define K72_STEREO_LANES_SSE2 1
#else
#define K72_STEREO_LANES_SSE2 0
#endif

// The left and right channels' values side by side, so that one instruction
// serves both. Every operation is the plain IEEE operation on each lane: a
// lane computes to the bit what the same scalar code computes.
struct StereoLanes
{
#if K72_STEREO_LANES_SSE2
    __m128d value;

    static StereoLanes of (double left, double right) noexcept { return { _mm_set_pd (right, left) }; }
    static StereoLanes both (double v) noexcept { return { _mm_set1_pd (v) }; }
    static StereoLanes load (const double* pair) noexcept { return { _mm_loadu_pd (pair) }; }
    void store (double* pair) const noexcept { _mm_storeu_pd (pair, value); }

    double left() const noexcept { return _mm_cvtsd_f64 (value); }
    double right() const noexcept { return _mm_cvtsd_f64 (_mm_unpackhi_pd (value, value)); }

    friend StereoLanes operator+ (StereoLanes a, StereoLanes b) noexcept { return { _mm_add_pd (a.value, b.value) }; }
    friend StereoLanes operator- (StereoLanes a, StereoLanes b) noexcept { return { _mm_sub_pd (a.value, b.value) }; }
    friend StereoLanes operator* (StereoLanes a, StereoLanes b) noexcept { return { _mm_mul_pd (a.value, b.value) }; }
#else
    double l, r;

    static StereoLanes of (double left, double right) noexcept { return { left, right }; }
    static StereoLanes both (double v) noexcept { return { v, v }; }
    static StereoLanes load (const double* pair) noexcept { return { pair[0], pair[1] }; }
    void store (double* pair) const noexcept { pair[0] = l, pair[1] = r; }

    double left() const noexcept { return l; }
    double right() const noexcept { return r; }

    friend StereoLanes operator+ (StereoLanes a, StereoLanes b) noexcept { return { a.l + b.l, a.r + b.r }; }
    friend StereoLanes operator- (StereoLanes a, StereoLanes b) noexcept { return { a.l - b.l, a.r - b.r }; }
    friend StereoLanes operator* (StereoLanes a, StereoLanes b) noexcept { return { a.l * b.l, a.r * b.r }; }
#endif
};
