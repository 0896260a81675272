// What each parameter re-targets in the processing blocks, read back from the
// blocks once the audio thread has applied the change.

#include "unit/processor/ProcessorRig.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 44100.0;

class ParameterArms : public ::testing::Test
{
protected:
    void SetUp() override { rig.prepare (sampleRate); }

    // Settings reach the blocks on the audio thread, at the next block.
    void change (std::initializer_list<ProcessorRig::Setting> settings)
    {
        rig.set (settings);
        rig.processSilence();
    }

    ProcessorRig rig;
    PluginProcessor& processor = rig.processor;
};

// The magnitude a filter gives a sine at the given frequency, once settled.
double gainAt (SmoothedFilter& filter, double frequency)
{
    const auto length = static_cast<int> (sampleRate);
    auto buffer = sine (length, frequency, sampleRate, 1.0, 1.0);
    filter.process (buffer);
    return buffer.getMagnitude (0, length / 2, length / 2);
}

std::unique_ptr<K720Module> referenceModule (const juce::String& name, std::initializer_list<std::pair<int, float>> settings)
{
    auto module = std::make_unique<K720Module> (name, PluginProcessor::constructionSpec);

    for (const auto& [index, value] : settings)
        module->setParameter (index, value);

    return module;
}

void expectSameHighBand (const K720Module& actual, const K720Module& expected)
{
    const auto a = actual.getHighBandSetting();
    const auto e = expected.getHighBandSetting();
    EXPECT_NEAR (a.frequency, e.frequency, 1e-3f);
    EXPECT_NEAR (a.q, e.q, 1e-4f);
    EXPECT_NEAR (a.levelDb, e.levelDb, 1e-3f);
}

void expectSameShelf (const K720Module& actual, const K720Module& expected)
{
    for (size_t band = 0; band < K720Module::numShelfBands; ++band)
    {
        const auto cutoff = expected.getShelfBand (band).getCutoff();
        EXPECT_NEAR (actual.getShelfBand (band).getCutoff(), cutoff, cutoff * 1e-5) << "shelf band " << band;
        EXPECT_NEAR (actual.getShelfBand (band).getTargetGain(), expected.getShelfBand (band).getTargetGain(), 1e-5f) << "shelf band " << band;
    }
}
} // namespace

TEST_F (ParameterArms, SatSplitsItsDriveAcrossThePair)
{
    struct Case
    {
        float sat, satA, satB;
    };

    for (const auto& c : { Case { 1.5f, 1.0f, 0.5f }, Case { 0.8f, 0.8f, 0.0f } })
    {
        change ({ { saturationId, c.sat } });
        EXPECT_NEAR (processor.satA->drive, c.satA, 1e-4) << "Sat " << c.sat;
        EXPECT_NEAR (processor.satB->drive, c.satB, 1e-4) << "Sat " << c.sat;
    }
}

TEST_F (ParameterArms, InDriveSetsTheFirstSaturationWithModOff)
{
    struct Case
    {
        float inDrive, sineDrive, softDrive, makeupDb;
    };

    // Above 0 dB only the input gain grows: the drives stay at their 0 dB values.
    for (const auto& c : { Case { -6.0f, 0.0f, 0.2f, -1.8f }, Case { 0.0f, 0.045f, 0.57f, -4.3f }, Case { 12.0f, 0.045f, 0.57f, -4.3f } })
    {
        change ({ { modId, 0.0f }, { gainInId, c.inDrive } });
        EXPECT_NEAR (processor.firstSatA->drive, c.sineDrive, 1e-6) << "IN Drive " << c.inDrive;
        EXPECT_NEAR (processor.firstSatB->drive, c.softDrive, 1e-6) << "IN Drive " << c.inDrive;
        EXPECT_NEAR (processor.firstSatMakeupDb, c.makeupDb, 1e-5) << "IN Drive " << c.inDrive;
        EXPECT_NEAR (processor.inputGain->target.load(), juce::Decibels::decibelsToGain (c.inDrive), 1e-5) << "IN Drive " << c.inDrive;
    }
}

TEST_F (ParameterArms, O2RaisesOnlyTheSecondPair)
{
    struct Case
    {
        float o2, raise;
    };

    for (const auto& c : { Case { 0.0f, 0.0f }, Case { 100.0f, 0.11f } })
    {
        change ({ { gainInId, -3.0f }, { o2Id, c.o2 } });
        const auto softDrive = processor.firstSatB->drive;
        const auto sineDrive = processor.firstSatA->drive;
        EXPECT_FLOAT_EQ (processor.o2Sat[0]->drive, softDrive) << "O2 " << c.o2;
        EXPECT_FLOAT_EQ (processor.o2Sat[2]->drive, sineDrive) << "O2 " << c.o2;
        EXPECT_NEAR (processor.o2Sat[1]->drive, softDrive + c.raise, 1e-6) << "O2 " << c.o2;
        EXPECT_NEAR (processor.o2Sat[3]->drive, sineDrive + c.raise, 1e-6) << "O2 " << c.o2;
    }
}

TEST_F (ParameterArms, OomphSetsItsFilterAttenuationAndCompanion)
{
    struct Case
    {
        float oomphSwitch, oomph, attenuation;
        bool bypassed;
        float attenuationHz, attenuationDb, companionHz;
    };

    // The companion parks at 16.18 Hz while the Oomph filter is off.
    const Case cases[] = {
        { 1.0f, 45.0f, 100.0f, false, 27.812f, -5.0f, 72.81f },
        { 1.0f, 30.0f, 0.0f, false, 18.541f, 0.0f, 48.54f },
        { 0.0f, 30.0f, 0.0f, true, 18.541f, 0.0f, 16.18f },
    };

    for (const auto& c : cases)
    {
        change ({ { oomphSwitchId, c.oomphSwitch }, { oomphId, c.oomph }, { oomphSmoothingId, c.attenuation } });
        SCOPED_TRACE (juce::String ("Oomph SW ") + juce::String (c.oomphSwitch) + ", Oomph " + juce::String (c.oomph));
        EXPECT_EQ (processor.oomphFilter->isBypassed(), c.bypassed);
        EXPECT_NEAR (processor.oomphAttnDrift->frequency.load(), c.attenuationHz, 1e-3);
        EXPECT_NEAR (processor.oomphAttnDrift->gainOffsetDb.load(), c.attenuationDb, 1e-5);
        EXPECT_NEAR (processor.oomphDrift->frequency.load(), c.companionHz, 1e-3);
    }
}

TEST_F (ParameterArms, OomphAtFullFrequencyBoostsBy17)
{
    change ({ { oomphSwitchId, 1.0f }, { oomphId, 45.0f } });

    // The filter's settings glide; its coefficients pick up the glide's end at
    // the next drift, which a stale drift time brings forward to the next block.
    rig.processSilence (20);
    processor.lastDriftTime = 0;
    rig.processSilence();

    // The drift detunes by at most 0.15 %.
    EXPECT_NEAR (processor.oomphFilter->getFrequency (0), 45.0f, 45.0f * 0.0016f);
    EXPECT_NEAR (gainAt (*processor.oomphFilter, 45.0), 1.7, 1.7 * 0.0016 + 1e-3);
}

TEST_F (ParameterArms, SweetSetsTheThreeModules)
{
    struct Case
    {
        float sweet, sweetFine;
        float width, fineGain;
    };

    // The width follows the Sweet knob's skew: 4.7 + 95.3 * 0.5^1.618 at its middle.
    const Case cases[] = {
        { 0.0f, 0.0f, 4.7f, 1.0f },
        { 50.0f, 0.0f, 35.74748f, 1.0f },
        { 100.0f, 0.0f, 100.0f, 1.0f },
        { 0.0f, -5.0f, 4.7f, 0.562341f },
    };

    for (const auto& c : cases)
    {
        change ({ { sweetId, c.sweet }, { sweetFineId, c.sweetFine } });
        SCOPED_TRACE (juce::String ("Sweet ") + juce::String (c.sweet) + ", Sweet FT " + juce::String (c.sweetFine));

        // The processor's fixed high-band and shelf configuration with the
        // width and fine gain the Sweet controls should give.
        const auto mid = referenceModule ("k720ModuleMid", { { 33, 1.0f }, { 34, 0.0f }, { 35, 0.0f }, { 36, 4.0f }, { 37, 0.0f }, { 38, c.width }, { 39, c.fineGain } });
        const auto side = referenceModule ("k720ModuleSide", { { 33, 1.0f }, { 34, 0.0f }, { 35, 0.0f }, { 36, 4.0f }, { 37, 0.0f }, { 38, c.width }, { 39, c.fineGain } });
        const auto stereo = referenceModule ("k720ModuleStereo", { { 40, 1.0f }, { 41, 1.0f }, { 42, c.width }, { 43, 0.0f }, { 44, -2.5f } });

        expectSameHighBand (*processor.moduleMid, *mid);
        expectSameHighBand (*processor.moduleSide, *side);
        expectSameShelf (*processor.moduleStereo, *stereo);
    }
}

TEST_F (ParameterArms, SweetWidthScalesTheSkewedProportionBeforeRounding)
{
    struct Case
    {
        float sweet, width;
    };

    // 100 times the double proportion, rounded to float once: a float
    // proportion scaled in float lands one step off at these settings.
    for (const auto& c : { Case { 12.6f, 8.03804684f }, Case { 29.7f, 18.0663509f } })
    {
        change ({ { sweetId, c.sweet }, { sweetFineId, 0.0f } });
        const auto mid = referenceModule ("k720ModuleMid", { { 33, 1.0f }, { 34, 0.0f }, { 35, 0.0f }, { 36, 4.0f }, { 37, 0.0f }, { 38, c.width }, { 39, 1.0f } });
        const auto actual = processor.moduleMid->getHighBandSetting();
        const auto expected = mid->getHighBandSetting();
        EXPECT_EQ (actual.levelDb, expected.levelDb) << "Sweet " << c.sweet;
        EXPECT_EQ (actual.frequency, expected.frequency) << "Sweet " << c.sweet;
        EXPECT_EQ (actual.q, expected.q) << "Sweet " << c.sweet;
    }
}
