// The whole processBlock per oversampling mode, on music-like input and on
// the silence after it, and the bare oversamplers that mode cannot do without: JUCE's for
// INT. and HD, the plug-in's own 2x for VINT., and the clipper's 4x. Each
// reports "realtime_factor", seconds of audio per second of processing; the
// summary after the runs sets the two side by side (tools/bench.sh runs it
// pinned to one core).

#include "dsp/OverSampling.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;
constexpr int signalBlocks = 64;
constexpr int repetitions = 5;
// Two seconds of music before the timed blocks, so that silence is measured
// where it costs most: in the tails that music leaves behind.
constexpr int warmUpBlocks = 172;

struct Setting
{
    float osSwitch, osType;
};

// Mode arguments: 0 off, 1 VINT., 2 INT., 3 HD.
Setting settingFor (int64_t mode)
{
    switch (mode)
    {
        case 1:
            return { 1.0f, 0.0f };
        case 2:
            return { 1.0f, 1.0f };
        case 3:
            return { 1.0f, 2.0f };
        default:
            return { 0.0f, 0.0f };
    }
}

void set (PluginProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// A few seconds of tones and noise, made once, so the timed loop only copies.
const juce::AudioBuffer<double>& musicSignal()
{
    static const auto signal = []
    {
        juce::AudioBuffer<double> buffer (2, signalBlocks * blockSize);
        juce::Random random (7);
        const auto twoPi = juce::MathConstants<double>::twoPi;

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto t = i / sampleRate;
                const auto tones = 0.4 * std::sin (twoPi * 82.0 * t) + 0.2 * std::sin (twoPi * (660.0 + 110.0 * channel) * t);
                buffer.setSample (channel, i, tones + 0.1 * (random.nextDouble() - 0.5));
            }

        return buffer;
    }();

    return signal;
}

// Feeds one block after another of the chosen signal.
class SignalFeed
{
public:
    explicit SignalFeed (bool silentFeed) :
        silent (silentFeed)
    {
        buffer.clear();
    }

    juce::AudioBuffer<double>& next()
    {
        if (! silent)
        {
            for (int channel = 0; channel < 2; ++channel)
                buffer.copyFrom (channel, 0, musicSignal(), channel, position * blockSize, blockSize);

            position = (position + 1) % signalBlocks;
        }
        else
        {
            buffer.clear();
        }

        return buffer;
    }

private:
    bool silent;
    int position { 0 };
    juce::AudioBuffer<double> buffer { 2, blockSize };
};

void reportRealTime (benchmark::State& state)
{
    state.counters["realtime_factor"] = benchmark::Counter (static_cast<double> (state.iterations()) * blockSize / sampleRate,
                                                            benchmark::Counter::kIsRate);
}

void BM_Chain (benchmark::State& state)
{
    const auto setting = settingFor (state.range (0));

    PluginProcessor processor;
    set (processor, osId, setting.osSwitch);
    set (processor, osTypeId, setting.osType);
    set (processor, clipperSwitchId, static_cast<float> (state.range (1)));
    set (processor, sweetSwitchId, 1.0f);
    set (processor, sweetId, 50.0f);
    processor.prepareToPlay (sampleRate, blockSize);

    SignalFeed music (false);
    juce::MidiBuffer midi;

    for (int block = 0; block < warmUpBlocks; ++block)
        processor.processBlock (music.next(), midi);

    SignalFeed feed (state.range (2) != 0);

    for (auto _ : state)
        processor.processBlock (feed.next(), midi);

    reportRealTime (state);
}

// Up and down through both saturation sets, plus the clipper's 4x when it runs.
class BareOversamplers
{
public:
    BareOversamplers (int64_t mode, bool withClipper)
    {
        // The processor's factor index at 44.1 kHz: INT. runs at 2x, HD at 8x.
        if (mode == 2 || mode == 3)
            for (int set = 0; set < 2; ++set)
                juceStages.push_back (makeJuce (mode == 2 ? 1 : 3));

        if (mode == 1)
            for (int set = 0; set < 2; ++set)
            {
                vintageStages.push_back (std::make_unique<OverSampling>());
                vintageStages.back()->prepare ({ sampleRate, blockSize, 2 });
            }

        // The clipper's soft knee runs at 4x.
        if (withClipper)
            juceStages.push_back (makeJuce (2));

        vintageBuffer.setSize (2, 2 * blockSize);
    }

    void process (juce::AudioBuffer<double>& buffer)
    {
        juce::dsp::AudioBlock<double> block (buffer);

        for (auto& stage : juceStages)
        {
            stage->processSamplesUp (block);
            stage->processSamplesDown (block);
        }

        for (auto& stage : vintageStages)
        {
            stage->process (buffer, vintageBuffer);
            stage->decimator (buffer, vintageBuffer);
        }
    }

private:
    static std::unique_ptr<juce::dsp::Oversampling<double>> makeJuce (size_t factorIndex)
    {
        auto oversampler = std::make_unique<juce::dsp::Oversampling<double>> (2, factorIndex, juce::dsp::Oversampling<double>::filterHalfBandFIREquiripple,
                                                                              true, false);
        oversampler->initProcessing (blockSize);
        return oversampler;
    }

    std::vector<std::unique_ptr<juce::dsp::Oversampling<double>>> juceStages;
    std::vector<std::unique_ptr<OverSampling>> vintageStages;
    juce::AudioBuffer<double> vintageBuffer;
};

void BM_BareOversamplers (benchmark::State& state)
{
    BareOversamplers bare (state.range (0), state.range (1) != 0);
    SignalFeed feed (false);

    for (auto _ : state)
        bare.process (feed.next());

    reportRealTime (state);
}
} // namespace

BENCHMARK (BM_Chain)
    ->ArgNames ({ "mode", "clip", "silent" })
    ->ArgsProduct ({ { 0, 1, 2, 3 }, { 0, 1 }, { 0, 1 } })
    ->Repetitions (repetitions)
    ->ReportAggregatesOnly (true)
    ->Unit (benchmark::kMicrosecond);

BENCHMARK (BM_BareOversamplers)
    ->ArgNames ({ "mode", "clip" })
    ->Args ({ 0, 1 })
    ->ArgsProduct ({ { 1, 2, 3 }, { 0, 1 } })
    ->Repetitions (repetitions)
    ->ReportAggregatesOnly (true)
    ->Unit (benchmark::kMicrosecond);
