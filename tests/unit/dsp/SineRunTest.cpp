#include "dsp/SineRun.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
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

// Every value through SineRun::apply against std::sin, bit for bit (any NaN
// for a NaN). Returns how many differ, and reports the first few.
int countMismatches (const std::vector<float>& inputs)
{
    auto sines = inputs;
    SineRun::apply (sines.data(), (int) sines.size());
    int mismatches = 0;

    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const auto expected = std::sin (inputs[i]);

        if (bitsOf (expected) != bitsOf (sines[i]) && ! (std::isnan (expected) && std::isnan (sines[i])))
        {
            if (++mismatches <= 5)
                ADD_FAILURE() << "sin " << std::hexfloat << inputs[i] << ": " << expected << " expected, " << sines[i] << " given";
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

TEST (SineRunTest, MatchesStdSinAcrossTheFloats)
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
