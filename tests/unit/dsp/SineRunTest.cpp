#include "dsp/SineRun.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace
{
float fromBits (uint32_t bits)
{
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

uint32_t bitsOf (float value)
{
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

// What each sine is held to: the C library's own sinf where that is glibc's
// FMA build, which SineRun follows (glibc takes it where the processor has FMA
// and AVX2), and where SineRun itself falls back to the C library (no FMA).
// Elsewhere SineRun's one-at-a-time form, which the four-lane form must then
// match; GivesGlibcsAnswers pins that form to glibc.
float referenceSine (float x)
{
#if defined(__GLIBC__)
    const auto libraryIsTheReference = ! juce::SystemStats::hasFMA3() || juce::SystemStats::hasAVX2();
#else
    const auto libraryIsTheReference = ! juce::SystemStats::hasFMA3();
#endif

    if (libraryIsTheReference)
        return std::sin (x);

    SineRun::apply (&x, 1);
    return x;
}

// Every value through SineRun::apply, as one run and one value at a time,
// against the reference, bit for bit (any NaN for a NaN). Returns how many
// differ, and reports the first few.
int countMismatches (const std::vector<float>& inputs)
{
    auto sines = inputs;
    SineRun::apply (sines.data(), (int) sines.size());
    int mismatches = 0;

    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const auto expected = referenceSine (inputs[i]);
        auto alone = inputs[i];
        SineRun::apply (&alone, 1);

        for (const auto given : { sines[i], alone })
            if (bitsOf (expected) != bitsOf (given) && ! (std::isnan (expected) && std::isnan (given)))
            {
                if (++mismatches <= 5)
                    ADD_FAILURE() << "sin " << std::hexfloat << inputs[i] << ": " << expected << " expected, " << given << " given";
            }
    }

    return mismatches;
}

// The edges of each path: zeros, subnormals, where sin x is x, where the
// quadrant reduction starts, where glibc's slow reduction takes over, and
// what is not a number; an odd count leaves a tail for the scalar loop.
std::vector<float> edgeValues()
{
    std::vector<float> values;
    const auto inf = std::numeric_limits<float>::infinity();

    for (const auto magnitude : { 0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(), 0x1.8p-12f,
                                  0x1.fffffep-12f, 0x1p-11f, 0x1.7ffffep-1f, 0.75f, 0.7853982f, 1.5707964f, 3.1415927f, 119.99999f,
                                  120.0f, 1.0e6f, std::numeric_limits<float>::max(), inf,
                                  // where the fused steps of glibc's algorithm change the rounded result
                                  0x1.ab6152p+5f, 0x1.46b80ep+6f, 0x1.46ba88p+6f, 0x1.52e6cp+6f, 0x1.9eb0a8p+6f, 0x1.d0f4aap+6f })
        for (const auto sign : { 1.0f, -1.0f })
        {
            values.push_back (sign * magnitude);
            values.push_back (std::nextafter (sign * magnitude, 0.0f));
            values.push_back (std::nextafter (sign * magnitude, sign * inf));
        }

    values.push_back (std::numeric_limits<float>::quiet_NaN());
    return values;
}
} // namespace

TEST (SineRunTest, MatchesItsReferenceAcrossTheFloats)
{
    std::cout << "[          ] four lanes at a time: " << (SineRun::isVectorised() ? "yes" : "no") << '\n';

    // Bit patterns from first to last in chunks: a stride prime to every power
    // of two over all of them, then every float in the fold's busiest range.
    const auto sweep = [] (uint64_t first, uint64_t last, uint64_t stride)
    {
        std::vector<float> chunk;
        int mismatches = 0;

        for (auto bits = first; bits <= last; bits += stride)
        {
            chunk.push_back (fromBits ((uint32_t) bits));

            if (chunk.size() == 65536 || bits + stride > last)
            {
                mismatches += countMismatches (chunk);
                chunk.clear();
            }
        }

        return mismatches;
    };

    EXPECT_EQ (sweep (0, 0xffffffff, 127), 0);

    for (const auto sign : { 1.0f, -1.0f })
        EXPECT_EQ (sweep (bitsOf (sign * 0.5f), bitsOf (sign * 2.0f), 1), 0);
}

TEST (SineRunTest, EdgesMatchWithAndWithoutDenormalsFlushed)
{
    EXPECT_EQ (countMismatches (edgeValues()), 0);

    const juce::ScopedNoDenormals noDenormals;
    EXPECT_EQ (countMismatches (edgeValues()), 0);
}

// glibc's FMA sinf at the values where its fused steps change the rounded
// result, at the ends of its fast range, and through its table's reduction:
// what every platform's build must give where the processor has FMA.
TEST (SineRunTest, GivesGlibcsAnswers)
{
    if (! juce::SystemStats::hasFMA3())
        GTEST_SKIP() << "without FMA the C library's own sinf runs";

    const std::pair<float, float> sines[] = {
        { 0x1.ab6152p+5f, -0x1.fa1152p-7f }, { 0x1.46b80ep+6f, -0x1.b54768p-10f }, { 0x1.46ba88p+6f, 0x1.897112p-11f },
        { 0x1.52e6cp+6f, 0x1.8f6114p-4f },   { 0x1.9eb0a8p+6f, 0x1.5dcc9cp-15f },  { 0x1.d0f4aap+6f, -0x1.a44af8p-20f },
        { 0x1.8p-12f, 0x1.8p-12f },          { 0x1.921fb6p-1f, 0x1.6a09e6p-1f },   { 0x1.921fb6p+0f, 0x1p+0f },
        { 0x1.921fb6p+1f, -0x1.777a5cp-24f }, { 0x1.dffffep+6f, 0x1.29450ep-1f },  { 0x1.ep+6f, 0x1.2945dep-1f },
        { 0x1.34a456p+10f, 0x1.3fd54ap-4f }, { 0x1.e848p+19f, -0x1.6664b2p-2f },   { 0x1.921fb6p+24f, 0x1.56b72cp-1f },
        { 0x1.fffffep+127f, -0x1.0b3366p-1f },
    };

    for (const auto& [x, sine] : sines)
        for (const auto sign : { 1.0f, -1.0f })
        {
            // Four at a time where the processor can, and the tail alone.
            std::vector<float> run (5, sign * x);
            SineRun::apply (run.data(), (int) run.size());

            for (const auto given : run)
                EXPECT_EQ (bitsOf (given), bitsOf (sign * sine)) << std::hexfloat << sign * x << ": " << sign * sine << " expected, " << given << " given";
        }
}
