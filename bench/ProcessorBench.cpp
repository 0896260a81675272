// The whole processBlock per oversampling mode, and the bare JUCE oversamplers
// that mode needs. The counter "vs_bare_oversamplers" is the figure to drive
// down: how much the full chain costs over the oversampling it cannot avoid.

#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
constexpr int blockSize = 512;

struct Setting
{
    float osSwitch, osType, clipSwitch;
};

// Range arguments: 0 off, 1 VINT., 2 INT., 3 HD.
Setting settingFor (int64_t mode, int64_t clipper)
{
    const auto clip = static_cast<float> (clipper);
    switch (mode)
    {
        case 1:
            return { 1.0f, 0.0f, clip };
        case 2:
            return { 1.0f, 1.0f, clip };
        case 3:
            return { 1.0f, 2.0f, clip };
        default:
            return { 0.0f, 0.0f, clip };
    }
}

void set (PluginProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void fillNoise (juce::AudioBuffer<double>& buffer)
{
    juce::Random random (7);
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, random.nextDouble() - 0.5);
}

// The oversamplers alone: up and down through both saturation sets, plus the
// clipper's 4x when it runs. VINT. uses no JUCE oversampler.
class BareOversamplers
{
public:
    BareOversamplers (int factorIndex, bool withClipper)
    {
        if (factorIndex > 0)
            for (int set = 0; set < 2; ++set)
                stages.push_back (make (factorIndex));

        if (withClipper)
            stages.push_back (make (2));
    }

    void process (juce::AudioBuffer<double>& buffer)
    {
        juce::dsp::AudioBlock<double> block (buffer);
        for (auto& stage : stages)
        {
            stage->processSamplesUp (block);
            stage->processSamplesDown (block);
        }
    }

    bool isEmpty() const { return stages.empty(); }

private:
    static std::unique_ptr<juce::dsp::Oversampling<double>> make (int factorIndex)
    {
        auto oversampler = std::make_unique<juce::dsp::Oversampling<double>> (
            2, static_cast<size_t> (factorIndex), juce::dsp::Oversampling<double>::filterHalfBandFIREquiripple, true, false);
        oversampler->initProcessing (blockSize);
        return oversampler;
    }

    std::vector<std::unique_ptr<juce::dsp::Oversampling<double>>> stages;
};

template <typename Body>
double secondsPerBlock (Body&& body, int blocks)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < blocks; ++i)
        body();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count() / blocks;
}

void BM_ProcessBlock (benchmark::State& state)
{
    const auto sampleRate = static_cast<double> (state.range (0));
    const auto setting = settingFor (state.range (1), state.range (2));

    PluginProcessor processor;
    set (processor, osId, setting.osSwitch);
    set (processor, osTypeId, setting.osType);
    set (processor, clipperSwitchId, setting.clipSwitch);
    set (processor, sweetSwitchId, 1.0f);
    set (processor, sweetId, 50.0f);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<double> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const auto processOnce = [&]
    {
        fillNoise (buffer);
        processor.processBlock (buffer, midi);
    };

    for (auto _ : state)
        processOnce();

    const auto chainSeconds = secondsPerBlock (processOnce, 200);
    state.counters["realtime_factor"] = (blockSize / sampleRate) / chainSeconds;

    BareOversamplers bare (processor.oversamplingIndex, setting.clipSwitch != 0.0f);
    if (! bare.isEmpty())
    {
        const auto bareSeconds = secondsPerBlock ([&]
                                                  { fillNoise (buffer); bare.process (buffer); },
                                                  200);
        state.counters["vs_bare_oversamplers"] = chainSeconds / bareSeconds;
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}
} // namespace

BENCHMARK (BM_ProcessBlock)
    ->ArgNames ({ "rate", "os", "clip" })
    ->ArgsProduct ({ { 44100, 96000 }, { 0, 1, 2, 3 }, { 0, 1 } })
    ->Unit (benchmark::kMicrosecond);
