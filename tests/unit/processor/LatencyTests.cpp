// The oversampling factor each setting selects, the latency the host is told,
// and how the processor's dry copy follows a latency change.

#include "unit/processor/ProcessorRig.h"
#include "unit/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
constexpr float vint = 0.0f;
constexpr float integer = 1.0f;
constexpr float hd = 2.0f;
constexpr int vintageLatency = 40;
// The clipper's 4x stage, 59.5 samples, made whole.
constexpr int clipperLatency = 60;
// Both saturation stages made whole: 2x 49 + 49, 4x 59.5 + 59.5, 8x 64.25 + 64.25.
constexpr int integerLatency = 98;
constexpr int fourTimesLatency = 119;
constexpr int eightTimesLatency = 129;

struct LatencyCase
{
    float osSwitch, osType, clipSwitch;
    double sampleRate;
    int index;
    int latency;
};

juce::String describe (const LatencyCase& c)
{
    return "OS SW " + juce::String (c.osSwitch) + ", OS Type " + juce::String (c.osType) + ", Clip SW "
           + juce::String (c.clipSwitch) + " at " + juce::String (c.sampleRate) + " Hz";
}

const LatencyCase latencyCases[] = {
    { 0, hd, 0, 44100.0, 0, 0 },
    { 0, hd, 0, 96000.0, 0, 0 },
    { 0, vint, 1, 44100.0, 0, clipperLatency },
    { 1, vint, 0, 44100.0, 0, vintageLatency },
    { 1, vint, 0, 48000.0, 0, vintageLatency },
    { 1, vint, 0, 64000.0, 0, vintageLatency },
    { 1, vint, 0, 88200.0, 0, vintageLatency },
    { 1, vint, 0, 96000.0, 0, vintageLatency },
    { 1, vint, 0, 192000.0, 0, vintageLatency },
    { 1, vint, 1, 96000.0, 0, vintageLatency + clipperLatency },
    { 1, hd, 0, 44100.0, 3, eightTimesLatency },
    { 1, hd, 0, 48000.0, 3, eightTimesLatency },
    { 1, hd, 0, 88200.0, 2, fourTimesLatency },
    { 1, hd, 0, 96000.0, 2, fourTimesLatency },
    { 1, hd, 0, 64000.0, 1, integerLatency },
    { 1, hd, 0, 192000.0, 1, integerLatency },
    { 1, hd, 1, 44100.0, 3, eightTimesLatency + clipperLatency },
    { 1, hd, 1, 96000.0, 2, fourTimesLatency + clipperLatency },
    { 1, integer, 0, 44100.0, 1, integerLatency },
    { 1, integer, 0, 96000.0, 1, integerLatency },
    { 1, integer, 0, 192000.0, 1, integerLatency },
    { 1, integer, 1, 48000.0, 1, integerLatency + clipperLatency },
};

void setOversampling (ProcessorRig& rig, const LatencyCase& c)
{
    rig.set ({ { osId, c.osSwitch }, { osTypeId, c.osType }, { clipperSwitchId, c.clipSwitch } });
}

// The host hears of a latency change from the message thread, which this
// test thread is: runMessageThread lets it run for a moment.
void runMessageThread() { pumpMessages (1); }

// Counts the latency changes the processor announces to its host.
struct LatencyReports : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
            ++count;
    }

    int count { 0 };
};

// For each output sample, how many samples late it is; -1 for a sample that
// was never written (the delay's cleared memory).
std::vector<int> lags (const juce::AudioBuffer<double>& output, int start, int length)
{
    const auto total = output.getNumSamples();
    std::vector<int> result;

    for (int i = start; i < start + length; ++i)
    {
        const auto position = juce::roundToInt (output.getSample (0, i) * (total + 1.0)) - 1;
        result.push_back (position < 0 ? -1 : i - position);
    }

    return result;
}
} // namespace

TEST (Latency, EachSettingPicksItsFactorAndReportsItsLatency)
{
    for (const auto& c : latencyCases)
    {
        SCOPED_TRACE (describe (c));

        // Through the preparation.
        ProcessorRig prepared;
        setOversampling (prepared, c);
        prepared.prepare (c.sampleRate);
        EXPECT_EQ (prepared.processor.oversamplingIndex, c.index);
        EXPECT_EQ (prepared.processor.getLatencySamples(), c.latency);

        // Through parameter changes while playing: the host hears of it from
        // the message thread, the oversamplers switch at the next block.
        ProcessorRig playing;
        playing.prepare (c.sampleRate);
        playing.processSilence();
        setOversampling (playing, c);
        runMessageThread();
        EXPECT_EQ (playing.processor.getLatencySamples(), c.latency);
        playing.processSilence();
        EXPECT_EQ (playing.processor.oversamplingIndex, c.index);
    }
}

TEST (Latency, BypassReportsNoneAndRestoresTheCurrentSettings)
{
    ProcessorRig rig;
    rig.set ({ { osId, 1.0f }, { osTypeId, vint }, { clipperSwitchId, 1.0f } });
    rig.prepare();
    ASSERT_EQ (rig.processor.getLatencySamples(), vintageLatency + clipperLatency);

    rig.set (bypassId, 1.0f);
    runMessageThread();
    EXPECT_EQ (rig.processor.getLatencySamples(), 0);

    // Settings changed while bypassed count once Bypass is off again.
    rig.set (osTypeId, integer);
    rig.processSilence();
    runMessageThread();
    EXPECT_EQ (rig.processor.getLatencySamples(), 0);

    rig.set (bypassId, 0.0f);
    runMessageThread();
    EXPECT_EQ (rig.processor.getLatencySamples(), integerLatency + clipperLatency);

    // A preparation while bypassed reports none either.
    rig.set (bypassId, 1.0f);
    rig.prepare();
    EXPECT_EQ (rig.processor.getLatencySamples(), 0);
}

TEST (Latency, HostHearsOnlyOfChangedLatencies)
{
    ProcessorRig rig;
    LatencyReports reports;
    rig.processor.addListener (&reports);

    rig.set ({ { osId, 1.0f }, { osTypeId, vint } });
    rig.prepare();
    EXPECT_EQ (reports.count, 1);

    // The same settings again, by a new preparation or the same value re-sent.
    rig.prepare();
    rig.processor.parameterChanged (osTypeId, vint);
    rig.processor.parameterChanged (osId, 1.0f);
    rig.processor.parameterChanged (bypassId, 0.0f);
    rig.processSilence();
    runMessageThread();
    EXPECT_EQ (reports.count, 1);

    rig.set (osTypeId, hd);
    rig.processSilence();
    runMessageThread();
    EXPECT_EQ (reports.count, 2);

    rig.processor.removeListener (&reports);
}

TEST (Latency, FirstPreparationGlidesTheDryCopyLaterOnesJump)
{
    constexpr int blockSize = 512;
    constexpr int settledBlocks = 6; // past the mixer's 50 ms glide
    constexpr int firstGlide = 44; // 1 ms at 44.1 kHz
    const auto input = positionRamp ((settledBlocks + 2) * blockSize);
    const auto changeAt = settledBlocks * blockSize;

    // With Mix at 1 the output is the dry copy alone.
    const auto renderWithChangeAt = [&] (ProcessorRig& rig, float osSwitchAfter)
    {
        auto output = input;
        rig.process (output, 0, changeAt);
        rig.set (osId, osSwitchAfter);
        rig.process (output, changeAt, output.getNumSamples() - changeAt);
        return output;
    };

    ProcessorRig rig;
    rig.set ({ { mixId, 1.0f }, { osId, 0.0f }, { osTypeId, vint } });
    rig.prepare (44100.0, blockSize);

    const auto glide = lags (renderWithChangeAt (rig, 1.0f), changeAt - 1, firstGlide + 2);
    EXPECT_EQ (glide.front(), 0) << "no latency before the change";
    EXPECT_LT (glide[firstGlide - 1], vintageLatency) << "still gliding at the 43rd sample";
    EXPECT_EQ (glide[firstGlide], vintageLatency) << "40 samples late from the 44th sample on";
    EXPECT_TRUE (std::is_sorted (glide.begin(), glide.end()));

    rig.prepare (44100.0, blockSize);
    const auto jump = lags (renderWithChangeAt (rig, 0.0f), changeAt - 1, 2);
    EXPECT_EQ (jump[0], vintageLatency);
    EXPECT_EQ (jump[1], 0) << "the first sample after the change is on time";
}

// What a host is told at 44.1 kHz when one switch changes while the processor
// plays with its defaults (OS SW on, VINT.): the vintage oversampler's 40,
// JUCE's half-band filters of INT. (2x) and HD (8x) for both saturation
// stages together, the clipper's 4x on top of the oversampling.
struct SwitchLatency
{
    const char* name;
    const juce::String& id;
    float value;
    int latency;
};

constexpr int defaultLatency = vintageLatency;

const SwitchLatency switchLatencies[] = {
    { "OS SW off", osId, 0.0f, 0 },
    { "OS Type INT.", osTypeId, integer, integerLatency },
    { "OS Type HD", osTypeId, hd, eightTimesLatency },
    { "Clip SW on", clipperSwitchId, 1.0f, vintageLatency + clipperLatency },
    { "Bypass on", bypassId, 1.0f, 0 },
};

TEST (Latency, EachSwitchAloneIsReportedToTheHost)
{
    for (const auto& c : switchLatencies)
    {
        SCOPED_TRACE (c.name);
        ProcessorRig rig;
        rig.prepare();

        // Whatever the preparation left for the message thread is told first,
        // so that only the switch can tell the host anything new.
        runMessageThread();
        ASSERT_EQ (rig.processor.getLatencySamples(), defaultLatency);

        LatencyReports reports;
        rig.processor.addListener (&reports);
        const auto before = ProcessorTestSupport::rawValue (rig.processor, c.id);

        rig.set (c.id, c.value);
        runMessageThread();
        EXPECT_EQ (rig.processor.getLatencySamples(), c.latency);
        EXPECT_EQ (reports.count, 1);

        rig.set (c.id, before);
        runMessageThread();
        EXPECT_EQ (rig.processor.getLatencySamples(), defaultLatency) << "switched back";
        EXPECT_EQ (reports.count, 2);

        rig.processor.removeListener (&reports);
    }
}
