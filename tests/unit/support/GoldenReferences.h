#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <cstring>

// Set by --update-golden on the test command line: golden tests then write
// the references they would otherwise compare against.
inline bool& goldenReferencesUpdate()
{
    static bool update = false;
    return update;
}

// FNV-1a over the bytes of a run of values: a compact, stable fingerprint of
// a render, in which a difference in any last bit changes the result.
class RenderHash
{
public:
    template <typename Value>
    void add (const Value* values, size_t count) noexcept
    {
        const auto* bytes = reinterpret_cast<const unsigned char*> (values);

        for (size_t i = 0; i < count * sizeof (Value); ++i)
            hash = (hash ^ bytes[i]) * prime;
    }

    template <typename Value>
    void add (Value value) noexcept
    {
        add (&value, 1);
    }

    juce::String toString() const { return juce::String::toHexString (static_cast<juce::int64> (hash)).paddedLeft ('0', 16); }

private:
    static constexpr std::uint64_t prime = 0x100000001b3ull;
    std::uint64_t hash { 0xcbf29ce484222325ull };
};

// Segment by segment, the RMS and the peak magnitude of a stream of values: a
// summary of a render that still means something where a platform's maths
// library moves the last bits, so it is compared within a tolerance.
class LevelTrace
{
public:
    explicit LevelTrace (size_t valuesPerSegmentToUse) :
        valuesPerSegment (valuesPerSegmentToUse) { }

    template <typename Value>
    void add (const Value* values, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            add (values[i]);
    }

    template <typename Value>
    void add (Value value)
    {
        const auto magnitude = std::abs (static_cast<double> (value));
        sumOfSquares += magnitude * magnitude;
        peak = juce::jmax (peak, magnitude);

        if (++valuesInSegment == valuesPerSegment)
            closeSegment();
    }

    // "rms:peak" per segment, the last one possibly short, comma separated.
    juce::String toString() const
    {
        auto segments = text;

        if (valuesInSegment > 0)
            segments.add (segmentText());

        return segments.joinIntoString (",");
    }

private:
    void closeSegment()
    {
        text.add (segmentText());
        sumOfSquares = peak = 0.0;
        valuesInSegment = 0;
    }

    juce::String segmentText() const
    {
        return juce::String (std::sqrt (sumOfSquares / (double) valuesInSegment), 9, true) + ":" + juce::String (peak, 9, true);
    }

    size_t valuesPerSegment;
    juce::StringArray text;
    double sumOfSquares { 0.0 }, peak { 0.0 };
    size_t valuesInSegment { 0 };
};

// A file of "name value" lines, one per golden case.
class GoldenReferenceFile
{
public:
    explicit GoldenReferenceFile (juce::File fileToUse) :
        file (std::move (fileToUse)) { }

    juce::String find (const juce::String& name) const
    {
        for (const auto& line : readLines())
            if (line.upToFirstOccurrenceOf (" ", false, false) == name)
                return line.fromFirstOccurrenceOf (" ", false, false);

        return {};
    }

    // Replaces the case's line, or adds it, keeping the lines sorted.
    bool store (const juce::String& name, const juce::String& value) const
    {
        juce::StringArray lines;

        for (const auto& line : readLines())
            if (line.upToFirstOccurrenceOf (" ", false, false) != name)
                lines.add (line);

        lines.add (name + " " + value);
        lines.sort (false);
        return file.replaceWithText (lines.joinIntoString ("\n") + "\n");
    }

private:
    juce::StringArray readLines() const
    {
        juce::StringArray lines;
        lines.addLines (file.loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    }

    juce::File file;
};
