#pragma once

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define K72_TWO_LANES_SSE2 1
#else
#define K72_TWO_LANES_SSE2 0
#endif

// Two doubles side by side (two channels, or two neighbouring samples), so
// that one instruction serves both. Every operation is the plain IEEE
// operation on each lane: a lane computes to the bit what the same scalar
// code computes.
struct TwoLanes
{
#if K72_TWO_LANES_SSE2
    __m128d value;

    static TwoLanes of (double left, double right) noexcept { return { _mm_set_pd (right, left) }; }
    static TwoLanes both (double v) noexcept { return { _mm_set1_pd (v) }; }
    static TwoLanes load (const double* pair) noexcept { return { _mm_loadu_pd (pair) }; }
    void store (double* pair) const noexcept { _mm_storeu_pd (pair, value); }

    double left() const noexcept { return _mm_cvtsd_f64 (value); }
    double right() const noexcept { return _mm_cvtsd_f64 (_mm_unpackhi_pd (value, value)); }

    friend TwoLanes operator+ (TwoLanes a, TwoLanes b) noexcept { return { _mm_add_pd (a.value, b.value) }; }
    friend TwoLanes operator- (TwoLanes a, TwoLanes b) noexcept { return { _mm_sub_pd (a.value, b.value) }; }
    friend TwoLanes operator* (TwoLanes a, TwoLanes b) noexcept { return { _mm_mul_pd (a.value, b.value) }; }
#else
    double l, r;

    static TwoLanes of (double left, double right) noexcept { return { left, right }; }
    static TwoLanes both (double v) noexcept { return { v, v }; }
    static TwoLanes load (const double* pair) noexcept { return { pair[0], pair[1] }; }
    void store (double* pair) const noexcept { pair[0] = l, pair[1] = r; }

    double left() const noexcept { return l; }
    double right() const noexcept { return r; }

    friend TwoLanes operator+ (TwoLanes a, TwoLanes b) noexcept { return { a.l + b.l, a.r + b.r }; }
    friend TwoLanes operator- (TwoLanes a, TwoLanes b) noexcept { return { a.l - b.l, a.r - b.r }; }
    friend TwoLanes operator* (TwoLanes a, TwoLanes b) noexcept { return { a.l * b.l, a.r * b.r }; }
#endif
};
