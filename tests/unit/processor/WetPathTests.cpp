// The wet path heard from outside: a steady sine through the whole chain for
// the settings a user reaches, measured at its fundamental (level against the
// input), its second and third harmonics (against the fundamental) and its
// peak. The expected figures follow from what defines each stage: the drive
// tables, the transfer curves, the filter settings and the gains, evaluated
// for the same sine. The oversampling filters' ripple stays within the
// tolerances, so every oversampling mode shares its figures.

#include "dsp/DriftSource.h"
#include "unit/processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;
// Half a second lets every ramp, glide and tracker settle; the second after
// it holds a whole number of cycles of every test frequency.
constexpr int settledFrom = 22050;
constexpr int measuredLength = 44100;
constexpr double levelTolerance = 0.05;
constexpr double harmonicTolerance = 0.5;
constexpr auto unchecked = std::numeric_limits<double>::quiet_NaN();

struct Heard
{
    double gainDb, secondDbc, thirdDbc, peakDb;
};

struct WetCase
{
    const char* name;
    std::vector<ProcessorRig::Setting> settings;
    double frequency, amplitude;
    Heard expected;
};

double amplitudeAt (const juce::AudioBuffer<double>& audio, int channel, double frequency)
{
    double re = 0.0, im = 0.0;

    for (int i = settledFrom; i < settledFrom + measuredLength; ++i)
    {
        const auto phase = juce::MathConstants<double>::twoPi * frequency * i / sampleRate;
        re += audio.getSample (channel, i) * std::cos (phase);
        im += audio.getSample (channel, i) * std::sin (phase);
    }

    return 2.0 * std::hypot (re, im) / measuredLength;
}

// Renders the case's sine through a processor whose drift follows a seeded
// source and the rendered time, and measures what comes out of each channel.
std::array<Heard, 2> renderAndMeasure (const WetCase& c)
{
    ProcessorRig rig;
    for (const auto& [id, value] : c.settings)
        rig.set (id, value);

    rig.prepare (sampleRate, blockSize);
    SteppedDriftSource drift (16, 100000);
    rig.processor.setDriftSource (drift);

    auto audio = sine (settledFrom + measuredLength, c.frequency, sampleRate, c.amplitude, c.amplitude);

    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, audio.getNumSamples() - start);
        rig.process (audio, start, length);
        drift.advance (length, sampleRate);
    }

    std::array<Heard, 2> heard {};

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto fundamental = amplitudeAt (audio, channel, c.frequency);
        heard[static_cast<size_t> (channel)] = { juce::Decibels::gainToDecibels (fundamental / c.amplitude, -300.0),
                                                 juce::Decibels::gainToDecibels (amplitudeAt (audio, channel, 2.0 * c.frequency) / fundamental, -300.0),
                                                 juce::Decibels::gainToDecibels (amplitudeAt (audio, channel, 3.0 * c.frequency) / fundamental, -300.0),
                                                 juce::Decibels::gainToDecibels (static_cast<double> (audio.getMagnitude (channel, settledFrom, measuredLength)), -300.0) };
    }

    return heard;
}

void expectFigure (const char* what, double heard, double expected, double tolerance)
{
    if (! std::isnan (expected))
    {
        EXPECT_NEAR (heard, expected, tolerance) << what;
    }
}

// Settings every case starts from: the oversampling off, so that a case names
// the mode it runs in.
const ProcessorRig::Setting osOff { osId, 0.0f };

// Drive: IN Drive above 0 dB raises the input by its value into the first pair
// at full drive (soft clip 0.57, then sine fold 0.045, -4.3 dB make-up).
const Heard driven { 11.723, -63.456, -39.858, unchecked };

const WetCase wetCases[] = {
    { "IN Drive +12 dB, oversampling off", { osOff, { gainInId, 12.0f } }, 1000.0, 0.5, driven },
    { "IN Drive +12 dB, VINT.", { { osId, 1.0f }, { osTypeId, 0.0f }, { gainInId, 12.0f } }, 1000.0, 0.5, driven },
    { "IN Drive +12 dB, INT.", { { osId, 1.0f }, { osTypeId, 1.0f }, { gainInId, 12.0f } }, 1000.0, 0.5, driven },
    { "IN Drive +12 dB, HD", { { osId, 1.0f }, { osTypeId, 2.0f }, { gainInId, 12.0f } }, 1000.0, 0.5, driven },
    // MOD's drive table (0.19 and 0.015, -1.7 dB); below 0 dB both tables are
    // scaled towards the bottom of the IN Drive range.
    { "MOD, IN Drive +12 dB", { osOff, { modId, 1.0f }, { gainInId, 12.0f } }, 1000.0, 0.5, { 11.966, -84.764, -65.670, unchecked } },
    { "IN Drive -3 dB", { osOff, { gainInId, -3.0f } }, 1000.0, 0.5, { -2.931, -91.250, -78.677, unchecked } },
    { "IN Drive -6 dB", { osOff, { gainInId, -6.0f } }, 1000.0, 0.5, { -6.031, unchecked, -100.373, unchecked } },
    // Sat 150 %: the first soft clip at full drive, the second at half, on the
    // padded signal or after the pad is undone.
    { "Sat 150 % before the low stages", { { osId, 1.0f }, { osTypeId, 2.0f }, { saturationId, 1.5f }, { satPositionId, 0.0f } }, 1000.0, 0.5, { 10.302, -75.160, -45.340, unchecked } },
    { "Sat 150 % after the pad", { { osId, 1.0f }, { osTypeId, 2.0f }, { saturationId, 1.5f }, { satPositionId, 1.0f } }, 1000.0, 0.5, { 5.604, -77.343, -15.612, unchecked } },
    // O2 adds the difference between a pair raised by 0.11 and a copy of the
    // first pair, both fed the mixed signal; at 0 % the two are the same.
    { "O2 100 %", { { osId, 1.0f }, { osTypeId, 2.0f }, { gainInId, 12.0f }, { o2SwitchId, 1.0f }, { o2Id, 100.0f } }, 1000.0, 0.5, { 10.681, -37.803, -35.427, unchecked } },
    { "O2 0 %", { { osId, 1.0f }, { osTypeId, 2.0f }, { gainInId, 12.0f }, { o2SwitchId, 1.0f }, { o2Id, 0.0f } }, 1000.0, 0.5, driven },
    // A peak of 1.7 at Q 0.55, with the companion cut at 1.618 times (Oomph)
    // or 1 / 1.618 times (Poomph) the frequency.
    { "Oomph 45 Hz", { osOff, { oomphSwitchId, 1.0f }, { oomphId, 45.0f } }, 45.0, 0.1, { 4.501, unchecked, unchecked, unchecked } },
    { "Poomph 82 Hz", { osOff, { poomphSwitchId, 1.0f }, { poomphId, 82.0f } }, 82.0, 0.1, { 4.485, unchecked, unchecked, unchecked } },
    // Mix 50 % of a quiet sine, whose wet part comes out at -0.012 dB: Main
    // Out reaches both parts before the mix, only the wet part after it.
    { "Route SW Pre, Mix 50 %, Main Out -12 dB", { osOff, { mixId, 0.5f }, { mainOutId, -12.0f }, { routeSwitchId, 0.0f } }, 1000.0, 0.1, { -12.006, unchecked, unchecked, unchecked } },
    { "Route SW Post, Mix 50 %, Main Out -12 dB", { osOff, { mixId, 0.5f }, { mainOutId, -12.0f }, { routeSwitchId, 1.0f } }, 1000.0, 0.1, { -4.076, unchecked, unchecked, unchecked } },
    // Delta: the driven signal minus the dry input.
    { "Delta with IN Drive +12 dB", { osOff, { gainInId, 12.0f }, { deltaId, 1.0f } }, 1000.0, 0.5, { 9.116, -60.849, -37.251, unchecked } },
    // Sweet: the Mid instance's high band at 4840 Hz (+2.1 dB at Sweet 100, plus
    // Sweet FT's linear gain as dB), its saturation and harmonics, and the
    // Stereo instance's two high-pass shelves (3090 Hz at -9.97 dB and 13560 Hz
    // at -7.91 dB at Sweet 100).
    { "Sweet 100 %", { osOff, { sweetSwitchId, 1.0f }, { sweetId, 100.0f } }, 5000.0, 0.1, { 4.913, unchecked, unchecked, unchecked } },
    { "Sweet 100 %, Sweet FT -5 dB", { osOff, { sweetSwitchId, 1.0f }, { sweetId, 100.0f }, { sweetFineId, -5.0f } }, 5000.0, 0.1, { 4.476, unchecked, unchecked, unchecked } },
    { "Sweet 50 %", { osOff, { sweetSwitchId, 1.0f }, { sweetId, 50.0f } }, 5000.0, 0.1, { 2.181, unchecked, unchecked, unchecked } },
    // The clipper holds the peaks at its ceiling, then applies its output gain.
    { "Clip SW, Clip -6 dB, Clip Out +3 dB", { osOff, { gainInId, 6.0f }, { clipperSwitchId, 1.0f }, { clipperId, -6.0f }, { clipperOutGainId, 3.0f } }, 1000.0, 0.5, { unchecked, unchecked, unchecked, -3.0 } },
};
// Names the case in test output instead of its bytes.
void PrintTo (const WetCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string testName (const testing::TestParamInfo<WetCase>& param)
{
    const auto letters = juce::String (param.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ");
    auto words = juce::StringArray::fromTokens (letters, " ", "");
    words.removeEmptyStrings();
    return words.joinIntoString ("_").toStdString();
}

class WetPath : public testing::TestWithParam<WetCase>
{
};

TEST_P (WetPath, SoundsAsItsStagesDefine)
{
    const auto& c = GetParam();
    const auto heard = renderAndMeasure (c);

    for (size_t channel = 0; channel < heard.size(); ++channel)
    {
        SCOPED_TRACE ("channel " + juce::String (channel));
        const auto& h = heard[channel];
        expectFigure ("level of the fundamental", h.gainDb, c.expected.gainDb, levelTolerance);
        expectFigure ("second harmonic", h.secondDbc, c.expected.secondDbc, harmonicTolerance);
        expectFigure ("third harmonic", h.thirdDbc, c.expected.thirdDbc, harmonicTolerance);
        expectFigure ("peak", h.peakDb, c.expected.peakDb, levelTolerance);
    }
}

} // namespace

INSTANTIATE_TEST_SUITE_P (Settings, WetPath, testing::ValuesIn (wetCases), testName);
