/*
 * Runs copyBuffer, copyFloatToDouble and copyDoubleToFloat and compares what they write, sample by
 * sample, with a plain cast of the source. The helpers take the copy as a function pointer, so the
 * shape check and the memory check each serve three pairs of sample types. The remaining tests
 * cover JUCE's cleared flag, bit-exact conversion and rounding. Random sources have fixed seeds,
 * so a failure repeats with the same samples.
 */
#include "dsp/BufferCopy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <utility>

namespace
{
template <typename Source, typename Destination>
using CopyFunction = void (*) (const juce::AudioBuffer<Source>&, juce::AudioBuffer<Destination>&);

// Values lie in [-1, 1). They are computed as floats even when Sample is double, so narrowing them
// back to float loses nothing; rounding has its own test at the end.
template <typename Sample>
juce::AudioBuffer<Sample> noise (int channels, int samples, juce::Random& random)
{
    juce::AudioBuffer<Sample> buffer (channels, samples);

    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (channel, i, static_cast<Sample> (random.nextFloat() * 2.0f - 1.0f));

    return buffer;
}

// Asking for a write pointer also drops the buffer's cleared flag, so JUCE treats the result as
// holding samples even when the value is zero.
template <typename Sample>
juce::AudioBuffer<Sample> filled (int channels, int samples, Sample value)
{
    juce::AudioBuffer<Sample> buffer (channels, samples);

    for (int channel = 0; channel < channels; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, samples);

    return buffer;
}

// Shapes are compared first because the loop indexes the destination by the source's size. A
// failed ASSERT leaves only this helper; the calling test carries on with its next case.
template <typename Source, typename Destination>
void expectSameSamples (const juce::AudioBuffer<Source>& source, const juce::AudioBuffer<Destination>& destination)
{
    ASSERT_EQ (destination.getNumChannels(), source.getNumChannels());
    ASSERT_EQ (destination.getNumSamples(), source.getNumSamples());

    for (int channel = 0; channel < source.getNumChannels(); ++channel)
        for (int i = 0; i < source.getNumSamples(); ++i)
            ASSERT_EQ (destination.getSample (channel, i), static_cast<Destination> (source.getSample (channel, i)))
                << "channel " << channel << ", sample " << i;
}

template <typename Source, typename Destination>
void checkShapes (CopyFunction<Source, Destination> copy)
{
    struct Shape
    {
        int channels;
        int samples;
    };

    // Each source meets each destination, 20 pairs in all. 1x300 into 1x16 has to grow, 1x300 into
    // 4x1024 has to shrink, and the empty sources must leave an empty destination with the same
    // channel and sample counts.
    const Shape sources[] = { { 2, 64 }, { 1, 300 }, { 0, 64 }, { 2, 0 }, { 0, 0 } };
    const Shape destinations[] = { { 1, 16 }, { 2, 64 }, { 4, 1024 }, { 0, 0 } };
    // One generator serves all the pairs, so each source holds different noise.
    juce::Random random (11);

    for (const auto& from : sources)
    {
        for (const auto& to : destinations)
        {
            SCOPED_TRACE (juce::String (from.channels) + "x" + juce::String (from.samples) + " into "
                          + juce::String (to.channels) + "x" + juce::String (to.samples));
            const auto source = noise<Source> (from.channels, from.samples, random);
            // 9 is outside the noise range, so a sample that the copy fails to write cannot pass
            // for a copied one.
            auto destination = filled<Destination> (to.channels, to.samples, 9);

            copy (source, destination);
            expectSameSamples (source, destination);
        }
    }
}

// Checks that a destination with enough room takes a new shape without moving its memory, which
// matters where the copy runs on the audio thread.
template <typename Source, typename Destination>
void checkNoReallocation (CopyFunction<Source, Destination> copy)
{
    juce::Random random (5);
    // Sized the way the processor prepares its buffers.
    juce::AudioBuffer<Destination> destination;
    destination.setSize (4, 1024);
    // The channel list sits at the start of the buffer's one allocation.
    const auto* memory = destination.getArrayOfReadPointers();

    // The order matters: 4x1024 fills the prepared size exactly, 1x7 shrinks far below it, and
    // 3x1000 then grows again. A copy that gave up its room on shrinking would have to allocate at
    // the last step.
    for (const auto& [channels, samples] : { std::pair { 2, 512 }, std::pair { 4, 1024 }, std::pair { 1, 7 }, std::pair { 3, 1000 } })
    {
        const auto source = noise<Source> (channels, samples, random);
        copy (source, destination);
        EXPECT_EQ (destination.getArrayOfReadPointers(), memory);
        expectSameSamples (source, destination);
    }
}
} // namespace

TEST (BufferCopy, DestinationTakesTheSourceShapeAndSamples)
{
    checkShapes<double, double> (copyBuffer);
    checkShapes<float, double> (copyFloatToDouble);
    checkShapes<double, float> (copyDoubleToFloat);
}

TEST (BufferCopy, ADestinationWithRoomKeepsItsMemory)
{
    checkNoReallocation<double, double> (copyBuffer);
    checkNoReallocation<float, double> (copyFloatToDouble);
    checkNoReallocation<double, float> (copyDoubleToFloat);
}

// Covers the two outcomes for a source whose cleared flag is set: a destination holding 0.5 must
// get real zeros, while one that is already clear keeps its flag.
TEST (BufferCopy, ClearSourceZeroesAWrittenDestinationAndLeavesAClearOneClear)
{
    juce::AudioBuffer<double> source (2, 32);
    source.clear();

    auto written = filled<double> (2, 32, 0.5);
    copyBuffer (source, written);
    // With the flag off, getMagnitude has to read the samples, so the next check proves that the
    // zeros were really written.
    EXPECT_FALSE (written.hasBeenCleared());
    EXPECT_EQ (written.getMagnitude (0, 32), 0.0);

    juce::AudioBuffer<double> clear (2, 32);
    clear.clear();
    copyBuffer (source, clear);
    EXPECT_TRUE (clear.hasBeenCleared());
    EXPECT_EQ (clear.getMagnitude (0, 32), 0.0);
}

// Both destinations start with the cleared flag set. If it stayed set after a conversion, JUCE
// calls that skip cleared buffers would treat the converted audio as silence.
TEST (BufferCopy, ConversionsMarkTheDestinationWritten)
{
    juce::AudioBuffer<float> floatSource (2, 16);
    floatSource.clear();
    juce::AudioBuffer<double> doubleDestination (2, 16);
    doubleDestination.clear();

    copyFloatToDouble (floatSource, doubleDestination);
    EXPECT_FALSE (doubleDestination.hasBeenCleared());
    EXPECT_EQ (doubleDestination.getMagnitude (0, 16), 0.0);

    juce::AudioBuffer<float> floatDestination (2, 16);
    floatDestination.clear();
    copyDoubleToFloat (doubleDestination, floatDestination);
    EXPECT_FALSE (floatDestination.hasBeenCleared());
    EXPECT_EQ (floatDestination.getMagnitude (0, 16), 0.0f);
}

// A double holds each float value exactly, so the round trip must return the same bits, including
// for infinities, denormals and the sign of zero.
TEST (BufferCopy, FloatToDoubleAndBackIsExact)
{
    using limits = std::numeric_limits<float>;
    const float specials[] = { 0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 1.0e-30f, limits::denorm_min(), -limits::denorm_min(),
                               limits::min(), limits::max(), -limits::max(), limits::infinity(), -limits::infinity(),
                               limits::epsilon(), 1.0f + limits::epsilon(), 123456.789f };

    juce::Random random (3);
    auto original = noise<float> (2, 256, random);

    // Spreads the values over both channels, each at its own index: number 7, the negative
    // denormal, lands in channel 1 at sample 7.
    for (size_t i = 0; i < std::size (specials); ++i)
        original.setSample (static_cast<int> (i % 2), static_cast<int> (i), specials[i]);

    // Both start without channels or samples, so the copies must also size them.
    juce::AudioBuffer<double> wide;
    juce::AudioBuffer<float> back;
    copyFloatToDouble (original, wide);
    copyDoubleToFloat (wide, back);

    ASSERT_EQ (back.getNumChannels(), 2);
    ASSERT_EQ (back.getNumSamples(), 256);

    // Compares bytes because == would accept 0.0 in place of -0.0.
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ (std::memcmp (back.getReadPointer (channel), original.getReadPointer (channel), 256 * sizeof (float)), 0);
}

TEST (BufferCopy, DoubleToFloatRoundsToNearest)
{
    juce::AudioBuffer<double> source (1, 3);
    // Epsilon is the gap between 1.0f and the next float. 0.4 of it must round down to 1.0f and
    // 0.6 must round up; plain truncation would give 1.0f for both.
    source.setSample (0, 0, 1.0 + 0.4 * std::numeric_limits<float>::epsilon());
    source.setSample (0, 1, 1.0 + 0.6 * std::numeric_limits<float>::epsilon());
    source.setSample (0, 2, 0.1);

    juce::AudioBuffer<float> destination;
    copyDoubleToFloat (source, destination);

    EXPECT_EQ (destination.getSample (0, 0), 1.0f);
    EXPECT_EQ (destination.getSample (0, 1), 1.0f + std::numeric_limits<float>::epsilon());
    EXPECT_EQ (destination.getSample (0, 2), 0.1f);
}
