#include "dsp/SineRun.h"

#include "dsp/ProcessorFeatures.h"

#include <cmath>
#include <cstring>
#include <iterator>

#if K72_X86_INTRINSICS && defined(__x86_64__) && defined(__GLIBC__)
#define K72_SINE_RUN_FMA 1
#endif

namespace
{
#if K72_SINE_RUN_FMA
// glibc's sinf for |x| below 120: the quadrant n from x times 2^24 * 2 / pi,
// the remainder r = x - n * pi / 2 in one fused step, then an odd polynomial
// for sin r or an even one for cos r, negated in the upper two quadrants. The
// constants are its table's; every fused step is one its FMA build takes.
constexpr double quadrantScale = 0x1.45f306dc9c883p+23;
constexpr double halfPi = 0x1.921fb54442d18p+0;
constexpr double c0 = 1.0, c1 = -0x1.ffffffd0c621cp-2, c2 = 0x1.55553e1068f19p-5, c3 = -0x1.6c087e89a359dp-10, c4 = 0x1.99343027bf8c3p-16;
constexpr double s1 = -0x1.555545995a603p-3, s2 = 0x1.1107605230bc4p-7, s3 = -0x1.994eb3774cf24p-13;

// The top twelve bits of |x|, as glibc's range checks read them.
constexpr int tinyTop = 0x397; // at or below: sin x is x
constexpr int fastTop = 0x42e; // above: glibc's slow reduction, or NaN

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

        // Far from zero, infinite or NaN: glibc's own answer.
        if (slowLanes != 0)
        {
            float inputs[4];
            _mm_storeu_ps (inputs, y);

            for (int lane = 0; lane < 4; ++lane)
                if ((slowLanes >> lane) & 1)
                    values[i + lane] = std::sin (inputs[lane]);
        }
    }

    for (; i < count; ++i)
        values[i] = std::sin (values[i]);
}

// The only magnitudes between 2^-12 and 120 whose sine, rounded to float,
// comes out differently when the same algorithm runs without fused steps.
constexpr float fusedOnlyMagnitudes[] = { 0x1.ab6152p+5f, 0x1.46b80ep+6f, 0x1.46ba88p+6f, 0x1.52e6cp+6f, 0x1.9eb0a8p+6f, 0x1.d0f4aap+6f };

// glibc picks its FMA sinf where the processor has FMA and AVX2; a different
// library, or a different choice, shows on these probes (the values above
// among them), and then std::sin does all the work. Asked once when the
// module loads.
bool fourAtATimeMatchesLibrary()
{
    if (! juce::SystemStats::hasFMA3() || ! juce::SystemStats::hasAVX2())
        return false;

    constexpr int numSpread = 4096;
    constexpr int numProbes = numSpread + 2 * (int) std::size (fusedOnlyMagnitudes);
    float probes[numProbes];

    for (int i = 0; i < numSpread; ++i)
        probes[i] = (i % 2 == 0 ? 2.0f : 130.0f) * ((float) i / numSpread - 0.5f) + 1.0e-4f * (float) (i % 7);

    for (size_t i = 0; i < std::size (fusedOnlyMagnitudes); ++i)
    {
        probes[numSpread + 2 * i] = fusedOnlyMagnitudes[i];
        probes[numSpread + 2 * i + 1] = -fusedOnlyMagnitudes[i];
    }

    float sines[numProbes];
    std::memcpy (sines, probes, sizeof (probes));
    applyFourAtATime (sines, numProbes);

    for (int i = 0; i < numProbes; ++i)
    {
        const auto expected = std::sin (probes[i]);

        if (std::memcmp (&expected, sines + i, sizeof (float)) != 0)
            return false;
    }

    return true;
}

const bool vectorised = fourAtATimeMatchesLibrary();
#else
constexpr bool vectorised = false;
#endif
} // namespace

void SineRun::apply (float* values, int count) noexcept
{
#if K72_SINE_RUN_FMA
    if (vectorised)
    {
        applyFourAtATime (values, count);
        return;
    }
#endif

    for (int i = 0; i < count; ++i)
        values[i] = std::sin (values[i]);
}

bool SineRun::isVectorised() noexcept
{
    return vectorised;
}
