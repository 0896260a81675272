#include "FuzzSupport.h"
#include "processor/StateBlockGate.h"

// Any bytes as a host's state block on a fresh processor; then the state is
// read back, must pass the gate itself, and a block of audio is processed.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t> (std::numeric_limits<int>::max()))
        return 0;

    PluginProcessor processor;
    processor.setStateInformation (data, static_cast<int> (size));

    juce::MemoryBlock readBack;
    processor.getStateInformation (readBack);
    FuzzSupport::require (passesStateBlockGate (readBack.getData(), readBack.getSize()), "the module's own state passes the gate");

    constexpr int blockSize = 256;
    processor.prepareToPlay (44100.0, blockSize);
    juce::AudioBuffer<float> audio (2, blockSize);
    juce::Random noise (static_cast<juce::int64> (size));

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = 0; i < blockSize; ++i)
            audio.setSample (channel, i, noise.nextFloat() - 0.5f);

    juce::MidiBuffer midi;
    processor.processBlock (audio, midi);
    processor.releaseResources();
    return 0;
}
