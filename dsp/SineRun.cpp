#include "dsp/SineRun.h"

#include "dsp/ProcessorFeatures.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#if K72_X86_INTRINSICS && defined(__x86_64__)
#define K72_SINE_RUN_FMA 1
#endif

namespace
{
#if K72_SINE_RUN_FMA
// glibc's sinf, the build it takes where the processor has FMA, so that every
// platform's render holds the same bits: below |x| = 120 the quadrant n from
// x times 2^24 * 2 / pi, the remainder r = x - n * pi / 2 in one fused step;
// beyond, n and r from the bits of x times a table of 4 / pi; then an odd
// polynomial for sin r or an even one for cos r, negated in the upper two
// quadrants. The constants are its table's; every fused step is one its FMA
// build takes.
constexpr double quadrantScale = 0x1.45f306dc9c883p+23;
constexpr double halfPi = 0x1.921fb54442d18p+0;
constexpr double halfPiOver2To62 = 0x1.921fb54442d18p-62;
constexpr double c0 = 1.0, c1 = -0x1.ffffffd0c621cp-2, c2 = 0x1.55553e1068f19p-5, c3 = -0x1.6c087e89a359dp-10, c4 = 0x1.99343027bf8c3p-16;
constexpr double s1 = -0x1.555545995a603p-3, s2 = 0x1.1107605230bc4p-7, s3 = -0x1.994eb3774cf24p-13;

// 4 / pi in 32-bit words, each a byte further on than the one before.
constexpr uint32_t fourOverPi[] = { 0xa2,       0xa2f9,     0xa2f983,   0xa2f9836e, 0xf9836e4e, 0x836e4e44,
                                    0x6e4e4415, 0x4e441529, 0x441529fc, 0x1529fc27, 0x29fc2757, 0xfc2757d1,
                                    0x2757d1f5, 0x57d1f534, 0xd1f534dd, 0xf534ddc0, 0x34ddc0db, 0xddc0db62,
                                    0xc0db6295, 0xdb629599, 0x6295993c, 0x95993c43, 0x993c4390, 0x3c439041 };

// The top twelve bits of |x|, as glibc's range checks read them.
constexpr int tinyTop = 0x397; // at or below: sin x is x
constexpr int fastTop = 0x42e; // above: the table's reduction, or NaN
constexpr int infinityTop = 0x7f8;

__attribute__ ((target ("fma"))) double sinePolynomial (double r) noexcept
{
    const auto r2 = r * r;
    const auto r3 = r2 * r;
    const auto tail = std::fma (r2, s3, s2);
    const auto r7 = r2 * r3;
    return std::fma (tail, r7, std::fma (r3, s1, r));
}

__attribute__ ((target ("fma"))) double cosinePolynomial (double r) noexcept
{
    const auto r2 = r * r;
    const auto r4 = r2 * r2;
    const auto head = std::fma (r2, c1, c0);
    const auto tail = std::fma (r2, c4, c3);
    const auto r6 = r2 * r4;
    return std::fma (tail, r6, std::fma (r4, c2, head));
}

// The remainder of |x| (at least 2) over pi / 2 and its quadrant, from the
// 24 bits of x against 96 bits of the table, as glibc's large reduction.
double reduceLarge (uint32_t bits, int& quadrant) noexcept
{
    const auto* table = fourOverPi + ((bits >> 26) & 15);
    const auto shift = (bits >> 23) & 7;
    const auto mantissa = ((bits & 0xffffff) | 0x800000) << shift;

    auto product = (uint64_t) (uint32_t) (mantissa * table[0]) << 32;
    product = (((uint64_t) mantissa * table[8]) >> 32 | product) + (uint64_t) mantissa * table[4];
    const auto n = (product + (1ull << 61)) >> 62;
    quadrant = (int) n;
    return (double) (int64_t) (product - (n << 62)) * halfPiOver2To62;
}

// The scalar twin of sineOfFour, for the run's tail and for the lanes that
// need the table; with FMA alone it does all the work.
__attribute__ ((target ("fma"))) float sineOf (float y) noexcept
{
    uint32_t bits;
    std::memcpy (&bits, &y, sizeof (bits));
    const auto top = (int) ((bits >> 20) & 0x7ff);

    if (top <= tinyTop)
        return y;

    if (top >= infinityTop)
        return y - y;

    double r;
    int quadrant;
    bool negative = false;

    if (top <= fastTop)
    {
        const double x = y;
        quadrant = ((int32_t) (x * quadrantScale) + 0x800000) >> 24;
        r = std::fma (-(double) quadrant, halfPi, x);
    }
    else
    {
        r = reduceLarge (bits, quadrant);
        negative = (bits >> 31) != 0;
    }

    const auto value = (quadrant & 1) != 0 ? cosinePolynomial (r) : sinePolynomial (r);
    return (float) (((quadrant & 2) != 0) != negative ? -value : value);
}

__attribute__ ((target ("avx2,fma"))) __m128 sineOfFour (__m128 y, int& slowLanes) noexcept
{
    const auto bits = _mm_castps_si128 (y);
    const auto top = _mm_and_si128 (_mm_srli_epi32 (bits, 20), _mm_set1_epi32 (0x7ff));
    const auto tiny = _mm_cmplt_epi32 (top, _mm_set1_epi32 (tinyTop + 1));
    slowLanes = _mm_movemask_ps (_mm_castsi128_ps (_mm_cmpgt_epi32 (top, _mm_set1_epi32 (fastTop))));

    const auto x = _mm256_cvtps_pd (y);
    const auto scaled = _mm256_mul_pd (x, _mm256_set1_pd (quadrantScale));
    // glibc's ((int32_t) scaled + 0x800000) >> 24, kept in double: every step
    // is exact for the fast range, and no value crosses to the integer units.
    const auto truncated = _mm256_round_pd (scaled, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    const auto n = _mm256_floor_pd (_mm256_mul_pd (_mm256_add_pd (truncated, _mm256_set1_pd (0x1p23)), _mm256_set1_pd (0x1p-24)));
    const auto r = _mm256_fnmadd_pd (n, _mm256_set1_pd (halfPi), x);
    const auto r2 = _mm256_mul_pd (r, r);

    // Adding 1.5 * 2^52 puts n's two's complement in the low bits. The
    // quadrant's bit 0 picks the cosine, its bit 1 the negation, each moved
    // to the sign bit of its lane.
    const auto quadrant = _mm256_castpd_si256 (_mm256_add_pd (n, _mm256_set1_pd (0x1.8p52)));
    const auto oddQuadrant = _mm256_castsi256_pd (_mm256_slli_epi64 (quadrant, 63));
    const auto negate = _mm256_and_pd (_mm256_castsi256_pd (_mm256_slli_epi64 (quadrant, 62)), _mm256_set1_pd (-0.0));

    // glibc negates r, or the cosine's coefficients, in the upper two
    // quadrants. Rounding to nearest is symmetric in sign, so negating the
    // finished polynomial gives the same bits.
    // sin: r + r^3 s1 + r^7 (s2 + r^2 s3).
    const auto r3 = _mm256_mul_pd (r2, r);
    const auto sineTail = _mm256_fmadd_pd (r2, _mm256_set1_pd (s3), _mm256_set1_pd (s2));
    const auto r7 = _mm256_mul_pd (r2, r3);
    const auto sineHead = _mm256_fmadd_pd (r3, _mm256_set1_pd (s1), r);
    const auto sine = _mm256_fmadd_pd (sineTail, r7, sineHead);

    // cos: (c0 + r^2 c1) + r^4 c2 + r^6 (c3 + r^2 c4).
    const auto r4 = _mm256_mul_pd (r2, r2);
    const auto cosineHead = _mm256_fmadd_pd (r2, _mm256_set1_pd (c1), _mm256_set1_pd (c0));
    const auto cosineTail = _mm256_fmadd_pd (r2, _mm256_set1_pd (c4), _mm256_set1_pd (c3));
    const auto r6 = _mm256_mul_pd (r2, r4);
    const auto cosineMiddle = _mm256_fmadd_pd (r4, _mm256_set1_pd (c2), cosineHead);
    const auto cosine = _mm256_fmadd_pd (cosineTail, r6, cosineMiddle);

    const auto polynomial = _mm256_blendv_pd (sine, cosine, oddQuadrant);
    const auto result = _mm256_cvtpd_ps (_mm256_xor_pd (polynomial, negate));
    return _mm_blendv_ps (result, y, _mm_castsi128_ps (tiny));
}

__attribute__ ((target ("avx2,fma"))) void applyFourAtATime (float* values, int count) noexcept
{
    int i = 0;

    for (; i + 4 <= count; i += 4)
    {
        const auto y = _mm_loadu_ps (values + i);
        int slowLanes = 0;
        _mm_storeu_ps (values + i, sineOfFour (y, slowLanes));

        // Far from zero, infinite or NaN: the table's reduction.
        if (slowLanes != 0)
        {
            float inputs[4];
            _mm_storeu_ps (inputs, y);

            for (int lane = 0; lane < 4; ++lane)
                if ((slowLanes >> lane) & 1)
                    values[i + lane] = sineOf (inputs[lane]);
        }
    }

    for (; i < count; ++i)
        values[i] = sineOf (values[i]);
}

enum class Path
{
    library,
    oneAtATime,
    fourAtATime
};

// Asked once when the module loads.
Path choosePath()
{
    if (! juce::SystemStats::hasFMA3())
        return Path::library;

    return juce::SystemStats::hasAVX2() ? Path::fourAtATime : Path::oneAtATime;
}

const Path path = choosePath();
#endif
} // namespace

void SineRun::apply (float* values, int count) noexcept
{
#if K72_SINE_RUN_FMA
    if (path == Path::fourAtATime)
    {
        applyFourAtATime (values, count);
        return;
    }
#endif

    for (int i = 0; i < count; ++i)
        values[i] = sine (values[i]);
}

float SineRun::sine (float value) noexcept
{
#if K72_SINE_RUN_FMA
    if (path != Path::library)
        return sineOf (value);
#endif

    return std::sin (value);
}

bool SineRun::isVectorised() noexcept
{
#if K72_SINE_RUN_FMA
    return path == Path::fourAtATime;
#else
    return false;
#endif
}
