#pragma once

#include "tools/common/BlockRendering.h"
#include "tools/k72host/ReferenceParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

// A VST3 module loaded from disk through JUCE's VST3 hosting, with the
// operations of the offline host. Everything runs on the message thread, as
// VST3 asks; failures end the tool through juce::ConsoleApplication::fail.
class HostedPlugin
{
public:
    HostedPlugin (const juce::File& bundle, double sampleRate, int blockSize);
    ~HostedPlugin();

    // "ID=VALUE": VALUE in the parameter's own range.
    void setParameter (const juce::String& assignment);
    // "ID=TEXT": TEXT through the parameter's own text-to-value conversion.
    void setParameterFromText (const juce::String& assignment);

    // Whether the host checks the module's own state block inside a state
    // file as well as the file itself, or leaves it to the module's guard.
    enum class ComponentCheck
    {
        byTheHost,
        leftToTheModule
    };

    // Refuses, ending the tool, a file that JUCE's hosting or the module
    // would not read safely.
    void loadState (const juce::File& file, ComponentCheck componentCheck);
    void saveState (const juce::File& file);

    void prepare (juce::AudioProcessor::ProcessingPrecision precision, double sampleRate, int blockSize);

    int getNumChannels() const;
    // The latency the module reports now, asked through its own VST3
    // interface: JUCE's host keeps a copy that follows a change only once the
    // module's message thread has passed it on, which may be later on a
    // loaded machine.
    int getLatencySamples() const;
    juce::AudioProcessor& getProcessor() { return *instance; }

    void printDescription() const;
    void printParameters() const;
    // The parameters and settings in the module's own state block.
    void printStateBlock();

    template <typename Sample>
    void render (juce::AudioBuffer<Sample>& audio, int blockSize)
    {
        juce::MidiBuffer midi;
        processInBlocks (audio, blockSize, [&] (juce::AudioBuffer<Sample>& block)
                         {
                             instance->processBlock (block, midi);
                             midi.clear(); });
    }

private:
    struct Parameter
    {
        juce::AudioProcessorParameter* hosted;
        const juce::RangedAudioParameter* reference;
        juce::String id;
    };

    Parameter describe (juce::AudioProcessorParameter& hosted) const;
    Parameter findParameter (const juce::String& id) const;
    static std::pair<juce::String, juce::String> splitAssignment (const juce::String& assignment);
    void printParameterLine (const juce::String& keyword, const Parameter& parameter) const;

    ReferenceParameters reference;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    bool prepared { false };

    JUCE_DECLARE_NON_COPYABLE (HostedPlugin)
};
