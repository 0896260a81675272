// Renders a fixed signal through the whole processor in every oversampling
// mode, with the clipper on and off and with the optional stages on and off,
// and compares fingerprints of the audio, the meters, the loudness and the
// gain reduction with references made earlier. Drift reads a stepped clock
// and a seeded generator, so a render repeats to the last bit: any change in
// the arithmetic of any block shows here. After an intended change of the
// output, run k72_tests --gtest_filter='*GoldenRender*' --update-golden.
//
// The fingerprints hold for glibc's maths. Coefficients and gains come from
// std::pow, std::exp, std::tan, std::atan and std::log10 (the decimator's
// kernel from std::sin and std::cos), whose last bits differ between C
// libraries, so elsewhere each render is held to the levels of its Linux
// render instead: per quarter second, the RMS and peak of the audio and of
// the readings, within a relative tolerance of 1e-4 (0.001 dB). A Windows
// render differs from the Linux one by at most about 1e-5 of a sample's value.

#include "unit/processor/ProcessorRig.h"
#include "unit/support/GoldenReferences.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;
constexpr int numSamples = 3 * 44100;
constexpr juce::int64 driftSeed = 72;
// The processors' drift starts due, as it does on a host's wall clock.
constexpr juce::uint32 clockStartMilliseconds = 100000;
constexpr int meterTimerSamples = static_cast<int> (sampleRate * PluginProcessor::meterTimerMilliseconds / 1000.0);
constexpr int holdTimerSamples = static_cast<int> (sampleRate);
constexpr int blocksPerSegment = 22; // about a quarter of a second
constexpr double levelTolerance = 1.0e-4;

struct GoldenCase
{
    const char* name;
    float osSwitch, osType;
    bool clipper, extras, singlePrecision;
};

// Extras: O2, Oomph and Poomph with their attenuations, dual mono and MOD.
const GoldenCase goldenCases[] = {
    { "off", 0, 0, false, false, false },
    { "off-clip", 0, 0, true, false, false },
    { "off-extras", 0, 0, false, true, false },
    { "off-clip-extras", 0, 0, true, true, false },
    { "vint", 1, 0, false, false, false },
    { "vint-clip", 1, 0, true, false, false },
    { "vint-extras", 1, 0, false, true, false },
    { "vint-clip-extras", 1, 0, true, true, false },
    { "int", 1, 1, false, false, false },
    { "int-clip", 1, 1, true, false, false },
    { "int-extras", 1, 1, false, true, false },
    { "int-clip-extras", 1, 1, true, true, false },
    { "hd", 1, 2, false, false, false },
    { "hd-clip", 1, 2, true, false, false },
    { "hd-extras", 1, 2, false, true, false },
    { "hd-clip-extras", 1, 2, true, true, false },
    { "hd-clip-extras-float", 1, 2, true, true, true },
};

// Names the case in test output instead of its bytes.
void PrintTo (const GoldenCase& c, std::ostream* os)
{
    *os << c.name;
}

// A low tone, a rising sweep and a little noise under a swelling envelope
// that drives the clipper hard at its peak, a stretch of silence in which
// the filters' tails decay towards the denormal range, and a second swell.
juce::AudioBuffer<double> makeGoldenSignal()
{
    juce::AudioBuffer<double> signal (2, numSamples);
    juce::Random random (11);
    const auto twoPi = juce::MathConstants<double>::twoPi;
    const auto silenceStart = numSamples / 2;
    const auto silenceEnd = silenceStart + numSamples / 6;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto t = i / sampleRate;
        const auto silent = i >= silenceStart && i < silenceEnd;
        const auto envelope = silent ? 0.0 : 0.2 + 0.9 * std::pow (std::sin (juce::MathConstants<double>::pi * t / 1.5), 2.0);
        const auto sweepPhase = twoPi * 100.0 * 1.5 / std::log (80.0) * (std::pow (80.0, t / 1.5) - 1.0);

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto tone = std::sin (twoPi * (channel == 0 ? 55.0 : 57.0) * t);
            const auto sweep = std::sin (sweepPhase + channel * 0.7);
            const auto hiss = random.nextDouble() - 0.5;
            signal.setSample (channel, i, envelope * (0.5 * tone + 0.35 * sweep + 0.05 * hiss));
        }
    }

    return signal;
}

// Made once: every case renders the same input.
const juce::AudioBuffer<double>& goldenSignal()
{
    static const auto signal = makeGoldenSignal();
    return signal;
}

constexpr int numMeterReadings = 10;

struct Fingerprints
{
    RenderHash audio, meters, loudness, gainReduction;
    LevelTrace audioLevels { (size_t) (2 * blockSize * blocksPerSegment) }, meterLevels { numMeterReadings * blocksPerSegment },
        loudnessLevels { blocksPerSegment }, gainReductionLevels { blocksPerSegment };

    juce::String toString() const
    {
        return "audio=" + audio.toString() + " meters=" + meters.toString() + " loudness=" + loudness.toString()
               + " gainReduction=" + gainReduction.toString();
    }

    juce::String levelsToString() const
    {
        return "audio=" + audioLevels.toString() + " meters=" + meterLevels.toString() + " loudness=" + loudnessLevels.toString()
               + " gainReduction=" + gainReductionLevels.toString();
    }
};

// Every number of two level lines agrees within the tolerance; says where not.
testing::AssertionResult levelsAgree (const juce::String& given, const juce::String& expected)
{
    juce::StringArray givenNumbers, expectedNumbers;
    givenNumbers.addTokens (given, " ,:=", "");
    expectedNumbers.addTokens (expected, " ,:=", "");

    if (givenNumbers.size() != expectedNumbers.size())
        return testing::AssertionFailure() << "the level lines differ in shape";

    for (int i = 0; i < givenNumbers.size(); ++i)
    {
        if (! givenNumbers[i].containsAnyOf ("0123456789"))
        {
            if (givenNumbers[i] != expectedNumbers[i])
                return testing::AssertionFailure() << givenNumbers[i] << " where " << expectedNumbers[i] << " was expected";

            continue;
        }

        const auto a = givenNumbers[i].getDoubleValue(), b = expectedNumbers[i].getDoubleValue();

        if (std::abs (a - b) > levelTolerance * juce::jmax (std::abs (a), std::abs (b)) + 1.0e-12)
            return testing::AssertionFailure() << "number " << i << ": " << givenNumbers[i] << " where " << expectedNumbers[i] << " was expected";
    }

    return testing::AssertionSuccess();
}

void configure (ProcessorRig& rig, const GoldenCase& c)
{
    rig.set ({ { osId, c.osSwitch },
               { osTypeId, c.osType },
               { clipperSwitchId, c.clipper ? 1.0f : 0.0f },
               { clipperId, -3.0f },
               { sweetSwitchId, 1.0f },
               { sweetId, 50.0f },
               { gainInId, 6.0f },
               { saturationId, 0.8f } });

    if (c.extras)
        rig.set ({ { o2SwitchId, 1.0f },
                   { o2Id, 60.0f },
                   { oomphSwitchId, 1.0f },
                   { oomphId, 30.0f },
                   { oomphSmoothingId, 40.0f },
                   { poomphSwitchId, 1.0f },
                   { poomphId, 60.0f },
                   { poomphSmoothingId, 30.0f },
                   { dualMonoId, 1.0f },
                   { modId, 1.0f },
                   { saturationId, 1.3f } });
}

// Plays the host's message thread on the audio's own time line, so the meter
// and hold timers tick at the same points of every render.
void runTimers (PluginProcessor& processor, int samplesBefore, int samplesAfter)
{
    if (samplesAfter / meterTimerSamples != samplesBefore / meterTimerSamples)
        processor.timerCallback (PluginProcessor::meterTimer);

    if (samplesAfter / holdTimerSamples != samplesBefore / holdTimerSamples)
    {
        constexpr int leftHoldTimer = 6, rightHoldTimer = 7;
        processor.timerCallback (leftHoldTimer);
        processor.timerCallback (rightHoldTimer);
        processor.clipper->timerCallback (HClipper::holdTimerId);
    }
}

void fingerprintReadings (PluginProcessor& processor, Fingerprints& prints)
{
    for (const auto point : { Globals::input, Globals::output })
    {
        for (const auto type : { Globals::peak, Globals::rms })
            for (int channel = 0; channel < 2; ++channel)
            {
                prints.meters.add (processor.getMeterLevel (false, point, type, channel));
                prints.meterLevels.add (processor.getMeterLevel (false, point, type, channel));
            }

        prints.meters.add (processor.getAveragedLevel (false, point));
        prints.meterLevels.add (processor.getAveragedLevel (false, point));
    }

    prints.loudness.add (processor.getLoudness());
    prints.loudnessLevels.add (processor.getLoudness());
    prints.gainReduction.add (processor.clipper->getPublishedGainReduction());
    prints.gainReductionLevels.add (processor.clipper->getPublishedGainReduction());
}

template <typename Sample>
void fingerprintAudio (const juce::AudioBuffer<Sample>& block, Fingerprints& prints)
{
    for (int channel = 0; channel < block.getNumChannels(); ++channel)
    {
        prints.audio.add (block.getReadPointer (channel), static_cast<size_t> (block.getNumSamples()));
        prints.audioLevels.add (block.getReadPointer (channel), static_cast<size_t> (block.getNumSamples()));
    }
}

template <typename Sample>
Fingerprints render (const GoldenCase& c)
{
    SteppedDriftSource driftSource (driftSeed, clockStartMilliseconds);
    ProcessorRig rig;
    rig.processor.setDriftSource (driftSource);
    configure (rig, c);
    rig.prepare (sampleRate, blockSize);

    juce::AudioBuffer<Sample> signal;
    signal.makeCopyOf (goldenSignal());
    Fingerprints prints;

    for (int start = 0; start < numSamples; start += blockSize)
    {
        const auto length = juce::jmin (blockSize, numSamples - start);
        juce::AudioBuffer<Sample> block (signal.getArrayOfWritePointers(), signal.getNumChannels(), start, length);
        rig.processBlock (block);
        driftSource.advance (length, sampleRate);
        runTimers (rig.processor, start, start + length);
        fingerprintAudio (block, prints);
        fingerprintReadings (rig.processor, prints);
    }

    return prints;
}

class GoldenRender : public testing::TestWithParam<GoldenCase>
{
};

TEST_P (GoldenRender, MatchesItsReference)
{
    const auto& c = GetParam();
    const auto prints = c.singlePrecision ? render<float> (c) : render<double> (c);
    const GoldenReferenceFile references (juce::File (K72_GOLDEN_RENDERS_FILE));
    const GoldenReferenceFile levelReferences { juce::File (K72_GOLDEN_RENDER_LEVELS_FILE) };

    if (goldenReferencesUpdate())
    {
        ASSERT_TRUE (references.store (c.name, prints.toString()));
        ASSERT_TRUE (levelReferences.store (c.name, prints.levelsToString()));
        return;
    }

    const auto expectedLevels = levelReferences.find (c.name);
    ASSERT_TRUE (expectedLevels.isNotEmpty()) << "no level reference for " << c.name << "; run with --update-golden";
    EXPECT_TRUE (levelsAgree (prints.levelsToString(), expectedLevels)) << c.name;

#if defined(__GLIBC__)
    const auto expected = references.find (c.name);
    ASSERT_TRUE (expected.isNotEmpty()) << "no reference for " << c.name << "; run with --update-golden";
    EXPECT_EQ (prints.toString(), expected) << c.name;
#endif
}

// Without the stepped source the drift would follow the wall clock and a
// randomly seeded generator, and no two renders would agree.
TEST (GoldenRenderSetUp, TwoRendersAgreeToTheLastBit)
{
    const auto& c = goldenCases[std::size (goldenCases) - 2];
    EXPECT_EQ (render<double> (c).toString(), render<double> (c).toString());
}

INSTANTIATE_TEST_SUITE_P (EveryMode, GoldenRender, testing::ValuesIn (goldenCases), [] (const testing::TestParamInfo<GoldenCase>& caseInfo)
                          { return juce::String (caseInfo.param.name).replaceCharacter ('-', '_').toStdString(); });
} // namespace
