/*
 * Drives K720Module through its numbered parameters and checks the settings it derives and the
 * audio it returns. Lists of index and value pairs are applied in order; makeModule configures,
 * prepares and then applies the rest, and processed runs one block on a copy. Many checks compare
 * two strips that differ in one parameter, or a strip with a formula. Filters drift from block to
 * block, so exact comparisons use a fresh strip's first block or signals for which the drift
 * cancels out.
 */
#include "dsp/K720Module.h"
#include "unit/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace
{
using Calls = std::vector<std::pair<int, float>>;

// The processor's fixed configuration of its three instances.
const Calls midConfiguration { { 33, 1.0f }, { 34, 0.0f }, { 35, 0.0f }, { 36, 4.0f }, { 37, 0.0f }, { 39, 0.0f }, { 62, 1.0f }, { 61, 0.0f }, { 50, 1.0f }, { 45, 1.0f }, { 40, 0.0f } };
// Differs from the mid configuration in parameter 62 alone, 2 instead of 1, which selects the way
// the processed signal is recombined.
const Calls sideConfiguration { { 33, 1.0f }, { 34, 0.0f }, { 35, 0.0f }, { 36, 4.0f }, { 37, 0.0f }, { 39, 0.0f }, { 62, 2.0f }, { 61, 0.0f }, { 50, 1.0f }, { 45, 1.0f }, { 40, 0.0f } };
// Sets 61 to 1 and 62 to 0, the pair with which the shelf drifts, and 44 to -2.5, which is part of
// the shelf levels expected below.
const Calls stereoConfiguration { { 33, 0.0f }, { 62, 0.0f }, { 61, 1.0f }, { 50, 0.0f }, { 45, 0.0f }, { 40, 1.0f }, { 41, 1.0f }, { 42, 1.0f }, { 43, 0.0f }, { 44, -2.5f }, { 73, 0.0f } };

// What the processor sends at Sweet 100 with Sweet FT 0 dB.
const Calls midSweet { { 38, 100.0f }, { 48, 25.0f }, { 46, 19.9f }, { 39, 1.0f } };
const Calls sideSweet { { 38, 100.0f }, { 48, 100.0f }, { 46, 100.0f }, { 39, 1.0f } };

// Both gains are computed in single precision and then widened, so their product is not exactly 1.
// Expected values have to use these constants to match to the bit.
const double trimGain = juce::Decibels::decibelsToGain (-12.0f);
const double makeUpGain = juce::Decibels::decibelsToGain (12.0f);

// Marks a figure a case does not check.
constexpr auto unchecked = std::numeric_limits<float>::quiet_NaN();

// Order counts where lists overlap: midConfiguration sets 39 to 0 and midSweet, applied later,
// sets it to 1.
void apply (K720Module& module, const Calls& calls)
{
    for (const auto& [index, value] : calls)
        module.setParameter (index, value);
}

// As the processor does it: configured when constructed, then prepared, then
// given the settings that prepare resets (the saturation drives) and the rest.
std::unique_ptr<K720Module> makeModule (const char* name, const Calls& configuration, std::initializer_list<Calls> afterPrepare,
                                        juce::dsp::ProcessSpec spec = { 48000.0, 512, 2 })
{
    // Built at 44.1 kHz and prepared at another rate by default, so the rate in use is the one
    // that prepare received.
    auto module = std::make_unique<K720Module> (name, juce::dsp::ProcessSpec { 44100.0, 512, 2 });
    apply (*module, configuration);
    module->prepare (spec);

    for (const auto& calls : afterPrepare)
        apply (*module, calls);

    return module;
}

// Lets a caller choose the prepared channel count, which may differ from the number of channels in
// the blocks it sends later.
std::unique_ptr<K720Module> makeModule (const char* name, const Calls& configuration, std::initializer_list<Calls> afterPrepare,
                                        juce::uint32 channels)
{
    return makeModule (name, configuration, afterPrepare, { 48000.0, 512, channels });
}

juce::AudioBuffer<double> noise (int numChannels, int numSamples, bool equalChannels = false, juce::int64 seed = 3)
{
    // A fixed seed makes the noise repeatable, so two strips can be given the same input. Samples
    // lie from -0.8 up to just below 0.8.
    juce::Random random (seed);
    juce::AudioBuffer<double> buffer (numChannels, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto shared = random.nextDouble() * 1.6 - 0.8;

        for (int channel = 0; channel < numChannels; ++channel)
            buffer.setSample (channel, i, equalChannels ? shared : random.nextDouble() * 1.6 - 0.8);
    }

    return buffer;
}

// Takes the buffer by value: the caller's input stays as it was and can go to a second strip or
// into the expected values.
juce::AudioBuffer<double> processed (K720Module& module, juce::AudioBuffer<double> buffer)
{
    juce::MidiBuffer midi;
    module.process (buffer, midi);
    return buffer;
}

// Compares without tolerance. The sizes are checked first because the loops take their bounds from
// a alone.
bool identical (const juce::AudioBuffer<double>& a, const juce::AudioBuffer<double>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (channel, i) != b.getSample (channel, i))
                return false;

    return true;
}

// Rounds to the nearest float and widens again, as happens to a signal that passes through a
// single-precision step.
double asSinglePrecision (double x)
{
    return (double) (float) x;
}
} // namespace

// One row of the high band check: the calls to make and the figures they must lead to. A figure
// that is NaN is skipped, so a row can pin down just one of them.
struct HighBandCase
{
    const char* name;
    Calls calls;
    float levelDb;
    float q;
    float frequency;
};

TEST (K720Module, HighBandFollowsTheInstanceStepRule)
{
    // The mid level grows by about 0.0022 per 0.1 of P, yet from 16.6 to 16.7 it rises by 0.0129,
    // so those two rows pin the place of a jump. The side rows at 94 and 95 do the same for Q. The
    // oddly cased name must give the level of the mid instance. The stereo rows lie on one
    // straight line: 3.26769 at P 50 is the mean of -2.39661 and 8.93199.
    const HighBandCase cases[] = {
        { "k720ModuleMid", { { 38, 0.0f } }, 0.0f, 0.525f, 4840.0f },
        { "k720ModuleMid", { { 38, 4.7f } }, 0.10253f, unchecked, unchecked },
        { "k720ModuleMid", { { 38, 16.6f } }, 0.36212f, unchecked, unchecked },
        { "k720ModuleMid", { { 38, 16.7f } }, 0.37500f, unchecked, unchecked },
        { "k720ModuleMid", { { 38, 50.0f } }, 1.05849f, unchecked, unchecked },
        { "k720ModuleMid", { { 38, 100.0f } }, 2.10066f, 0.52559f, unchecked },
        { "K720MODULEmid", { { 38, 50.0f } }, 1.05849f, unchecked, unchecked },
        { "k720ModuleSide", { { 38, 4.7f } }, 0.28195f, unchecked, unchecked },
        { "k720ModuleSide", { { 38, 94.0f } }, 7.36640f, 0.80216f, unchecked },
        { "k720ModuleSide", { { 38, 95.0f } }, 7.47070f, 1.02501f, unchecked },
        { "k720ModuleSide", { { 38, 100.0f } }, 7.98794f, unchecked, unchecked },
        // Any other name interpolates between steps 11 and 12 wherever P lies.
        { "k720ModuleStereo", { { 38, 0.0f } }, -2.39661f, 1.37767f, unchecked },
        { "k720ModuleStereo", { { 38, 50.0f } }, 3.26769f, unchecked, unchecked },
        { "k720ModuleStereo", { { 38, 100.0f } }, 8.93199f, unchecked, unchecked },
        // Q pair 1 and offsets, frequency step and offset, level offset.
        { "k720ModuleMid", { { 38, 100.0f }, { 34, 1.0f }, { 35, 0.1f } }, unchecked, 0.950954f, unchecked },
        { "k720ModuleMid", { { 36, 11.0f }, { 37, 20.0f }, { 39, 1.5f } }, 1.5f, unchecked, 8900.0f },
    };

    for (const auto& c : cases)
    {
        // The module is never prepared here: the setters alone must bring the setting up to date.
        K720Module module { c.name, { 44100.0, 512, 2 } };
        apply (module, c.calls);
        const auto setting = module.getHighBandSetting();
        const auto label = juce::String (c.name) + " P " + juce::String (c.calls.front().second);

        if (! std::isnan (c.levelDb))

        {
            // The expected levels and Q values are mostly rounded to five decimals, hence this
            // tolerance; the frequency is compared exactly.
            EXPECT_NEAR (setting.levelDb, c.levelDb, 2.0e-5f) << label;
        }

        if (! std::isnan (c.q))

        {
            EXPECT_NEAR (setting.q, c.q, 2.0e-5f) << label;
        }

        if (! std::isnan (c.frequency))

        {
            EXPECT_EQ (setting.frequency, c.frequency) << label;
        }
    }
}

// One row of the shelf check: a position and the cutoff in Hz and level in dB that both bands must
// reach there. NaN marks a figure to skip.
struct ShelfCase
{
    float position;
    double cutoff1;
    float levelDb1;
    double cutoff2;
    float levelDb2;
};

// The power the module hands its filters decides how far their ramps move per
// block: far enough to land within one block at rates up to 48 kHz and from
// 88.2 to 96 kHz, a fraction of the way at any other rate.
TEST (K720Module, FiltersTakeANewSettingWithinOneBlockUpTo48kHzAndFrom88k2To96kHz)
{
    struct Case
    {
        double sampleRate;
        bool withinOneBlock;
    };

    const Case cases[] = { { 44100.0, true }, { 48000.0, true }, { 64000.0, false }, { 88200.0, true }, { 96000.0, true }, { 192000.0, false } };
    constexpr int blockSize = 512;
    // A tone at the centre of the high band makes the output level follow that band's gain
    // directly.
    constexpr double highBandCentre = 4840.0; // frequency step 4

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        K720Module module { "k720ModuleMid", { 44100.0, blockSize, 2 } };

        // The second preparation hands the filters the power the first chose for this rate.
        const juce::dsp::ProcessSpec spec { c.sampleRate, blockSize, 2 };
        module.prepare (spec);
        module.prepare (spec);

        // Counts the blocks sent so far, which keeps the sine's phase continuous across them; a
        // jump would disturb the measured level.
        int blocks = 0;
        const auto nextBlock = [&]
        {
            juce::AudioBuffer<double> tone (2, blockSize);

            for (int i = 0; i < blockSize; ++i)
                for (int channel = 0; channel < 2; ++channel)
                    tone.setSample (channel, i, 0.5 * std::sin (juce::MathConstants<double>::twoPi * highBandCentre * (blocks * blockSize + i) / c.sampleRate));

            ++blocks;
            const auto out = processed (module, tone);
            // Measures the second half of the block, leaving out the response to coefficients that
            // changed just before it.
            return juce::Decibels::gainToDecibels (out.getRMSLevel (0, blockSize / 2, blockSize / 2));
        };

        // The first blocks take the drift's first settings of every band.
        for (int i = 0; i < 4; ++i)
            nextBlock();

        // Raises the high band by about 2.1 dB; a setter call moves the
        // coefficients to where the ramps stand.
        const auto raiseHighBand = [&module]
        { module.setParameter (38, 100.0f); };

        // The first call sets the new target, the block lets the ramps move, and the second call
        // carries their position into the coefficients. The next block is therefore the first to
        // sound at the gain reached after one block.
        raiseHighBand();
        nextBlock();
        raiseHighBand();
        const auto afterOneBlock = nextBlock();

        // Eight more rounds of block and setter call bring the slower ramps to their end as well,
        // which gives the level to compare with.
        for (int i = 0; i < 8; ++i)
        {
            nextBlock();
            raiseHighBand();
        }

        const auto settled = nextBlock();
        // Compares two truths, so the rates marked false must still be more than 0.05 dB away
        // after one block. Landing early at 64 or 192 kHz fails just as landing late at 48 kHz
        // does.
        EXPECT_EQ (std::abs (afterOneBlock - settled) < 0.05, c.withinOneBlock) << afterOneBlock << " dB after one block, " << settled << " dB settled";
    }
}

TEST (K720Module, HighShelfInterpolatesItsTablesWithTheGainOffset)
{
    // The levels include the -2.5 that the stereo configuration gives parameter 44, and it counts
    // twice: at P 100 the second band stands at -7.91148 dB here and at -2.91148 dB with 44 at 0,
    // as the freeze check below expects.
    const ShelfCase cases[] = {
        { 0.0f, 9270.0, -25.2f, 19000.0, -24.0f },
        { 50.0f, 3219.90, -19.73322f, 12000.0, -24.0f },
        { 94.0f, 3173.87, unchecked, unchecked, unchecked },
        { 95.0f, 3122.94, unchecked, unchecked, unchecked }, // P / 10 rounds up here: next segment
        { 100.0f, 3089.93, -9.96901f, 13560.13, -7.91148f },
    };

    for (const auto& c : cases)
    {
        K720Module module { "k720ModuleStereo", { 44100.0, 512, 2 } };
        apply (module, stereoConfiguration);
        module.setParameter (42, c.position);

        const std::pair<double, float> expected[] = { { c.cutoff1, c.levelDb1 }, { c.cutoff2, c.levelDb2 } };

        for (size_t band = 0; band < K720Module::numShelfBands; ++band)
        {
            const auto& shelf = module.getShelfBand (band);

            if (! std::isnan (expected[band].first))

            {
                EXPECT_NEAR (shelf.getCutoff(), expected[band].first, 0.01) << "P " << c.position << " band " << band;
            }

            if (! std::isnan (expected[band].second))

            {
                // The ratio of linear gains makes the tolerance relative, equally strict for a
                // quiet and a loud level.
                EXPECT_NEAR (shelf.getTargetGain() / juce::Decibels::decibelsToGain (expected[band].second), 1.0f, 1.0e-5f)
                    << "P " << c.position << " band " << band;
            }
        }
    }

    // The linear levels at the ends of the range.
    K720Module module { "k720ModuleStereo", { 44100.0, 512, 2 } };
    apply (module, stereoConfiguration);
    module.setParameter (42, 0.0f);
    // The same end point as in the table above: -25.2 dB is 10^(-25.2 / 20), or about 0.05495.
    EXPECT_NEAR (module.getShelfBand (0).getTargetGain(), 0.0549541f, 1.0e-7f);
    EXPECT_NEAR (module.getShelfBand (1).getTargetGain(), 0.0630957f, 1.0e-7f);
    module.setParameter (42, 100.0f);
    EXPECT_NEAR (module.getShelfBand (0).getTargetGain(), 0.317358f, 1.0e-6f);
    EXPECT_NEAR (module.getShelfBand (1).getTargetGain(), 0.402185f, 1.0e-6f);
}

TEST (K720Module, TableSetZeroFreezesTheShelf)
{
    K720Module module { "k720ModuleStereo", { 44100.0, 512, 2 } };
    apply (module, stereoConfiguration);
    module.setParameter (42, 50.0f);

    const auto frozenCutoff = module.getShelfBand (0).getCutoff();
    const auto frozenGain = module.getShelfBand (1).getTargetGain();

    // With 41 at 0 the three later values must leave cutoff and gain exactly as they were.
    apply (module, { { 41, 0.0f }, { 42, 100.0f }, { 43, 500.0f }, { 44, 0.0f } });
    EXPECT_EQ (module.getShelfBand (0).getCutoff(), frozenCutoff);
    EXPECT_EQ (module.getShelfBand (1).getTargetGain(), frozenGain);

    // Values given while the shelf was frozen are kept and take effect together now: the cutoff
    // for P 100 plus the 500 Hz offset, and the level without the gain offset.
    module.setParameter (41, 1.0f);
    EXPECT_NEAR (module.getShelfBand (0).getCutoff(), 3089.93 + 500.0, 0.01);
    EXPECT_NEAR (module.getShelfBand (1).getTargetGain(), juce::Decibels::decibelsToGain (-2.91148f), 1.0e-6f);
}

TEST (K720Module, FieldsOutsideTheirRangesStayInsideTheTables)
{
    // Here the NaN constant serves as an input. Level, Q and cutoff need not be finite for it, but
    // the frequency must still land in its range.
    for (const auto value : { -20.0f, 150.0f, 1.0e9f, unchecked })
    {
        for (const auto* name : { "k720ModuleMid", "k720ModuleSide" })
        {
            K720Module module { name, { 44100.0, 512, 2 } };
            apply (module, { { 38, value }, { 36, value }, { 34, value }, { 42, value }, { 41, 1.0f } });
            const auto setting = module.getHighBandSetting();

            if (! std::isnan (value))
            {
                EXPECT_TRUE (std::isfinite (setting.levelDb) && std::isfinite (setting.q)) << name << " " << value;
                EXPECT_TRUE (std::isfinite (module.getShelfBand (0).getCutoff())) << value;
            }

            // Comparisons with NaN are false, so these two bounds also reject a frequency that is
            // not a number.
            EXPECT_GE (setting.frequency, 3400.0f) << name << " " << value;
            EXPECT_LE (setting.frequency, 20800.0f) << name << " " << value;
        }
    }
}

TEST (K720Module, ShelfStaysStableAtRatesBelowItsTableFrequencies)
{
    for (const auto rate : { 22050.0, 32000.0 })
    {
        auto module = makeModule ("k720ModuleStereo", stereoConfiguration, { { { 42, 0.0f } } }, { rate, 512, 2 });
        // The second band's table asks for 19000 Hz at P 0, above half of either rate. The limit
        // is 0.476 of the rate, for example 10495.8 Hz at 22050 Hz.
        EXPECT_LE (module->getShelfBand (1).getCutoff(), 0.476 * rate);

        auto peak = 0.0;

        // The input stays within 0.8, so a filter whose output builds up over 200 blocks would
        // show as a peak far above it.
        for (int block = 0; block < 200; ++block)
        {
            const auto out = processed (*module, noise (2, 512, false, block));
            peak = std::max (peak, out.getMagnitude (0, 512));
        }

        EXPECT_LT (peak, 4.0) << rate;
    }
}

// Until the first drift reaches the peak filters' coefficients, every filter
// passes audio unchanged, so the first block is exact and repeatable.
TEST (K720Module, StagesThatLeaveTheSignalAloneReturnItTimesTrimAndMakeUp)
{
    EXPECT_NEAR (trimGain * makeUpGain, 1.0000000320, 1.0e-10);

    // Overrides the 1 that the stereo configuration gives parameter 40.
    auto module = makeModule ("k720ModuleStereo", stereoConfiguration, { { { 40, 0.0f } } });
    const auto input = noise (2, 512);
    const auto out = processed (*module, input);

    // The factors are multiplied in the order trim, then make-up. Rounding depends on that order,
    // and the comparison is exact.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (out.getSample (channel, i), input.getSample (channel, i) * trimGain * makeUpGain) << i;
}

// One row: the channels prepared, the channels in the block, the value of parameter 62, and
// whether the output should differ from that of a strip with 62 at 0.
struct RecombinationCase
{
    juce::uint32 preparedChannels;
    int blockChannels;
    float mode;
    bool recombined;
};

TEST (K720Module, MidSideRecombinationNeedsTwoPreparedChannels)
{
    const RecombinationCase cases[] = {
        { 2, 2, 1.0f, true },
        { 2, 2, 2.0f, true },
        { 1, 1, 1.0f, false },
        { 1, 2, 1.0f, false },
        { 1, 2, 2.0f, false },
        { 2, 1, 2.0f, false }, // a mono block to a stereo strip is left as it is
    };

    for (const auto& c : cases)
    {
        // The two strips differ in parameter 62 alone, and one first block is compared, before
        // drift could set them apart. Any difference in the output is thus the recombination.
        auto recombining = makeModule ("k720ModuleMid", midConfiguration, { midSweet, { { 62, c.mode } } }, c.preparedChannels);
        auto stereo = makeModule ("k720ModuleMid", midConfiguration, { midSweet, { { 62, 0.0f } } }, c.preparedChannels);
        const auto input = noise (c.blockChannels, 512);

        EXPECT_EQ (identical (processed (*recombining, input), processed (*stereo, input)), ! c.recombined)
            << c.preparedChannels << " prepared, " << c.blockChannels << " in the block, mode " << c.mode;
    }
}

TEST (K720Module, ProcessedMidWithEqualChannelsIsTheProcessedSignalInSinglePrecision)
{
    auto mid = makeModule ("k720ModuleMid", midConfiguration, { midSweet });
    auto stereo = makeModule ("k720ModuleMid", midConfiguration, { midSweet, { { 62, 0.0f } } });
    const auto input = noise (2, 512, true);

    const auto out = processed (*mid, input);
    const auto reference = processed (*stereo, input);

    for (int i = 0; i < 512; ++i)
    {
        ASSERT_EQ (out.getSample (0, i), out.getSample (1, i)) << i;
        // The reference is divided by the make-up gain to get the value before it, rounded to
        // float there and multiplied again. That division can cost a last bit, so a few units in
        // the last place are allowed.
        ASSERT_DOUBLE_EQ (out.getSample (0, i), asSinglePrecision (reference.getSample (0, i) / makeUpGain) * makeUpGain) << i;
    }

    // Guards against a strip that passes its input through, which would meet the check for equal
    // channels too.
    EXPECT_FALSE (identical (out, input));

    // Later blocks drift, but linked: both channels stay alike.
    for (int block = 0; block < 8; ++block)
    {
        const auto later = processed (*mid, noise (2, 512, true, block));

        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (later.getSample (0, i), later.getSample (1, i)) << block << " " << i;
    }
}

// Equal channels have no difference signal, so whatever the side filters do, drift included, must
// add nothing. That is why all eight blocks can be compared exactly, unlike most checks here.
TEST (K720Module, ProcessedSideWithEqualChannelsReturnsTheTrimmedInput)
{
    auto side = makeModule ("k720ModuleSide", sideConfiguration, { sideSweet });

    for (int block = 0; block < 8; ++block)
    {
        const auto input = noise (2, 512, true, block);
        const auto out = processed (*side, input);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (out.getSample (channel, i), asSinglePrecision (input.getSample (channel, i) * trimGain) * makeUpGain)
                    << block << " " << channel << " " << i;
    }
}

TEST (K720Module, HarmonicsAddNothingWhenTheDrivenPairMatchesTheReference)
{
    // Each pair holds the value for parameter 48 and whether the harmonics should then leave no
    // trace. The second row proves that they do change the output once 48 is raised.
    const std::pair<float, bool> cases[] = { { 0.0f, true }, { 100.0f, false } };

    for (const auto& [amount, matchesPlainSaturation] : cases)
    {
        const Calls calls { { 62, 0.0f }, { 46, 100.0f }, { 48, amount } };
        auto withHarmonics = makeModule ("k720ModuleMid", midConfiguration, { calls });
        // Sets 50 to 0 after the configuration has set it to 1, which gives the strip without
        // harmonics.
        auto plain = makeModule ("k720ModuleMid", midConfiguration, { calls, { { 50, 0.0f } } });
        const auto input = noise (2, 512);

        EXPECT_EQ (identical (processed (*withHarmonics, input), processed (*plain, input)), matchesPlainSaturation) << amount;
    }
}

TEST (K720Module, EmptyBlockStillMovesTheShelfGainsAndRunsTheDrift)
{
    auto module = makeModule ("k720ModuleStereo", stereoConfiguration, {});
    module->setParameter (42, 100.0f);
    // Read before the block, because the drift during that block changes both target and cutoff.
    const auto target = module->getShelfBand (0).getTargetGain();
    const auto cutoff = module->getShelfBand (0).getCutoff();
    // The setter moves the target but not the current gain. Without this gap the check after the
    // block would prove nothing.
    ASSERT_NE (module->getShelfBand (0).getCurrentGain(), target);

    juce::AudioBuffer<double> empty (2, 0);
    juce::MidiBuffer midi;
    module->process (empty, midi);

    // The current gain equals the target from before the block, so the gains move first and the
    // drift sets the new target afterwards.
    EXPECT_EQ (module->getShelfBand (0).getCurrentGain(), target);

    // The stereo strip drifts its shelf by up to 0.5 % on the first block.
    EXPECT_NEAR (module->getShelfBand (0).getTargetGain() / target, 1.0f, 0.005f);
    EXPECT_NEAR (module->getShelfBand (0).getCutoff() / cutoff, 1.0, 0.005);
}

TEST (K720Module, OnlySeparateStereoDriftMovesTheShelf)
{
    // Each row changes one of 61 and 62 from the stereo configuration, whose own values let the
    // shelf drift, and either change must keep it still.
    const std::pair<Calls, bool> cases[] = {
        { { { 61, 0.0f } }, false },
        { { { 62, 1.0f } }, false },
        { { { 62, 2.0f } }, false },
    };

    for (const auto& [calls, drifts] : cases)
    {
        auto module = makeModule ("k720ModuleStereo", stereoConfiguration, { calls });
        const auto cutoff = module->getShelfBand (0).getCutoff();
        const auto target = module->getShelfBand (1).getTargetGain();
        // The audio is thrown away; one block is enough for the drift to reach a shelf that
        // follows it.
        processed (*module, noise (2, 64));

        EXPECT_EQ (module->getShelfBand (0).getCutoff() != cutoff, drifts);
        EXPECT_EQ (module->getShelfBand (1).getTargetGain() != target, drifts);
    }
}

TEST (K720Module, ProcessAndSettersAllocateNothingOncePrepared)
{
    struct Instance
    {
        const char* name;
        const Calls& configuration;
        Calls afterPrepare;
    };

    const Instance instances[] = {
        { "k720ModuleMid", midConfiguration, midSweet },
        { "k720ModuleSide", sideConfiguration, sideSweet },
        { "k720ModuleStereo", stereoConfiguration, { { 42, 100.0f }, { 73, 1.0f } } },
    };

    for (const auto& [name, configuration, afterPrepare] : instances)
    {
        auto module = makeModule (name, configuration, { afterPrepare });
        // Buffers are made before counting starts, so that their own memory is not counted.
        auto full = noise (2, 512);
        auto shorter = noise (2, 100);
        juce::AudioBuffer<double> empty (2, 0);
        juce::MidiBuffer midi;

        ScopedAllocationCounter counter;

        // Mixes full, short and empty blocks and moves four parameters through 0 to 90 in between,
        // so the setters are counted along with process.
        for (int block = 0; block < 10; ++block)
        {
            module->process (full, midi);
            module->process (shorter, midi);
            module->process (empty, midi);

            for (const auto index : { 38, 42, 46, 48 })
                module->setParameter (index, 10.0f * (float) block);
        }

        EXPECT_EQ (counter.getCount(), 0) << name;
    }
}

TEST (K720Module, SymmetricDriftSpansBothSidesOfZero)
{
    for (const auto amount : { 0.15, 5.0 })
    {
        // The amount is a percentage: 5.0 allows a drift from -0.05 up to, but not including,
        // 0.05.
        const auto limit = amount / 100.0;
        // Both extremes start at the opposite limit, so the draws themselves have to bring them
        // out to their ends.
        auto lowest = limit;
        auto highest = -limit;

        for (int i = 0; i < 20000; ++i)
        {
            const auto drift = getSymmetricDrift (amount);
            ASSERT_GE (drift, -limit);
            ASSERT_LT (drift, limit);
            lowest = std::min (lowest, drift);
            highest = std::max (highest, drift);
        }

        // The outer strip beyond 0.95 of the limit is 2.5 % of the whole span, where evenly spread
        // draws would land about 500 times in 20000.
        EXPECT_LT (lowest, -0.95 * limit) << amount;
        EXPECT_GT (highest, 0.95 * limit) << amount;
    }
}
