/*
 * Turns one fuzzer input into a whole life of a PluginProcessor: precision, prepare, up to 24
 * blocks, release. One FuzzedDataProvider is passed by reference through the helpers, so each draw
 * shifts what later draws see, and adding or reordering one changes what a saved input replays.
 * The audio that comes out is not checked here, so a run fails by crashing, hanging or tripping an
 * assertion or sanitizer.
 */
#include "FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>

// A host session: a rate, a largest block and a precision, then blocks of any
// size up to it, each after automation of any parameter to any value (not
// only those in range), with the oversampling switched between blocks, and
// any sample values.
namespace
{
constexpr std::array<double, 7> sampleRates { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
constexpr int maximumBlocks = 24;
constexpr int maximumSettingsPerBlock = 4;
constexpr int maximumRawSamplesPerBlock = 8;

float parameterValue (FuzzedDataProvider& input)
{
    // The first branch stays within 0 to 1 and the second spans the finite floats, so neither
    // yields NaN or infinity.
    return input.ConsumeBool() ? input.ConsumeProbability<float>() : input.ConsumeFloatingPoint<float>();
}

void automate (PluginProcessor& processor, FuzzedDataProvider& input)
{
    const auto& parameters = processor.getParameters();
    const auto settings = input.ConsumeIntegralInRange (0, maximumSettingsPerBlock);

    for (int i = 0; i < settings; ++i)
        parameters[input.ConsumeIntegralInRange (0, parameters.size() - 1)]->setValueNotifyingHost (parameterValue (input));

    // Set after the loop, so a wild value the loop gave either of these two is replaced by one
    // from 0 to 1.
    for (const auto& id : { osId, osTypeId })
        processor.getValueTreeState().getParameter (id)->setValueNotifyingHost (input.ConsumeProbability<float>());
}

template <typename Sample>
void fill (juce::AudioBuffer<Sample>& audio, FuzzedDataProvider& input)
{
    const auto gain = input.ConsumeFloatingPoint<Sample>();

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (channel, i, gain * static_cast<Sample> (std::sin (0.05 * i + channel)));

    // An empty block has no index to draw: the range below would be 0 to -1, and
    // FuzzedDataProvider aborts when the minimum exceeds the maximum.
    if (audio.getNumSamples() == 0)
        return;

    const auto raw = input.ConsumeIntegralInRange (0, maximumRawSamplesPerBlock);

    for (int i = 0; i < raw; ++i)
        audio.setSample (input.ConsumeIntegralInRange (0, audio.getNumChannels() - 1),
                         input.ConsumeIntegralInRange (0, audio.getNumSamples() - 1),
                         input.ConsumeFloatingPoint<Sample>());
}

template <typename Sample>
void runSession (PluginProcessor& processor, FuzzedDataProvider& input, int largestBlock)
{
    juce::AudioBuffer<Sample> audio (2, largestBlock);
    juce::MidiBuffer midi;

    // Input may run out inside a block. The remaining draws then return their minimum, so that
    // block still completes and the loop ends after it.
    for (int block = 0; block < maximumBlocks && input.remaining_bytes() > 0; ++block)
    {
        automate (processor, input);
        // Stays within the space allocated for largestBlock. Old samples are not cleared, but fill
        // overwrites them all.
        audio.setSize (2, input.ConsumeIntegralInRange (0, largestBlock), false, false, true);
        fill (audio, input);

        if (input.ConsumeIntegralInRange (0, 7) == 0)
            processor.processBlockBypassed (audio, midi);
        else
            processor.processBlock (audio, midi);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzedDataProvider input { data, size };
    const auto sampleRate = input.PickValueInArray (sampleRates);
    const auto largestBlock = input.ConsumeIntegralInRange (1, 2048);
    const auto doublePrecision = input.ConsumeBool();

    PluginProcessor processor;
    // The precision has to be set before prepareToPlay and has to match the sample type runSession
    // is given below.
    processor.setProcessingPrecision (doublePrecision ? juce::AudioProcessor::doublePrecision : juce::AudioProcessor::singlePrecision);
    processor.prepareToPlay (sampleRate, largestBlock);

    if (doublePrecision)
        runSession<double> (processor, input, largestBlock);
    else
        runSession<float> (processor, input, largestBlock);

    processor.releaseResources();
    return 0;
}
