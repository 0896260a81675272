#pragma once

#include "processor/Identifiers.h"
#include "processor/PresetFiles.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

// The last raw value of every parameter, written by parameterChanged on
// whichever thread changes a parameter and read by the audio thread without
// locks. Each mirror is also its parameter's default when the layout is built.
struct ParameterMirrors
{
    std::atomic<float> bypass { 0.0f };
    std::atomic<float> polarityFlip { 0.0f };
    std::atomic<float> infoDump { 0.0f };
    std::atomic<float> osSwitch { 1.0f };
    std::atomic<float> osType { 0.0f };
    std::atomic<float> o2Switch { 0.0f };
    std::atomic<float> oomphSwitch { 0.0f };
    std::atomic<float> poomphSwitch { 0.0f };
    std::atomic<float> routeSwitch { 0.0f };
    std::atomic<float> sweetSwitch { 0.0f };
    std::atomic<float> satPosition { 0.0f };
    std::atomic<float> delta { 0.0f };
    std::atomic<float> mod { 0.0f };
    std::atomic<float> dualMono { 0.0f };
    std::atomic<float> mainOut { 0.0f };
    std::atomic<float> mix { 0.0f };
    std::atomic<float> inDrive { 0.0f };
    std::atomic<float> oomph { 10.0f };
    std::atomic<float> oomphAttn { 0.0f };
    // Below Poomph's range on purpose: JUCE clamps the parameter's default to 45,
    // while this mirror keeps 10 until the first resync.
    std::atomic<float> poomph { 10.0f };
    std::atomic<float> poomphAttn { 0.0f };
    std::atomic<float> sat { 0.0f };
    std::atomic<float> o2 { 0.0f };
    std::atomic<float> clip { 0.0f };
    std::atomic<float> clipOut { 0.0f };
    std::atomic<float> sweet { 0.0f };
    std::atomic<float> sweetFine { 0.0f };
    std::atomic<float> clipSwitch { 0.0f };
    std::atomic<float> clipKnee { 0.0f };
    // Above GR's range on purpose (clamped to 1.0 by JUCE); never written again.
    std::atomic<float> gainReduction { 5.0f };
};

class PluginProcessor : public juce::AudioProcessor,
                        public juce::AudioProcessorValueTreeState::Listener,
                        public juce::MultiTimer
{
public:
    static constexpr int numStageFlags = 6;

    PluginProcessor();
    ~PluginProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    bool supportsDoublePrecisionProcessing() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorParameter* getBypassParameter() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void parameterChanged (const juce::String& parameterId, float newValue) override;
    void timerCallback (int timerId) override;

    void setStageEnabled (juce::String parameterId, bool enabled);
    bool isStageEnabled (juce::String parameterId);

    void setExtraProperty (juce::var value, juce::String key, juce::String childType);
    juce::var getExtraProperty (juce::String key, juce::String childType);

    void updateHostInfo();

    juce::UndoManager& getUndoManager() { return undoManager; }
    juce::AudioProcessorValueTreeState& getValueTreeState() { return valueTreeState; }

    // Members below are read or written directly by the editor on the message
    // thread; the atomics are also touched by the audio and automation threads.
    juce::StringArray parameterIds;
    ParameterMirrors mirrors;
    float inDriveMinimum { -6.0f };
    float inDriveMaximum { 24.0f };
    juce::String wrapperTypeName;
    juce::String operatingSystemName;
    juce::File presetsFolder { getPresetsFolder() };
    juce::StringArray presetFiles;
    std::atomic<bool> parametersChangedFlag { false };
    juce::MemoryBlock stateSlotB;
    juce::MemoryBlock stateSlotA;
    int currentStateSlot { 0 };
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState valueTreeState;
    std::atomic<bool> hostSaveRequestFlag { false };
    double sampleRate { 44100.0 };
    int blockSize { 512 };
    int numChannels { 2 };
    std::array<std::atomic<bool>, numStageFlags> stageEnabled { true, true, true, true, true, true };

private:
    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    void addFloatParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                            const juce::String& id,
                            const juce::String& name,
                            const std::atomic<float>& defaultSource,
                            float minimum,
                            float maximum,
                            float interval,
                            float skew,
                            std::function<juce::String (float, int)> valueToText,
                            std::function<float (const juce::String&)> textToValue);

    void runPresetStartup();

    void processCore (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi);
    static void invertPolarity (juce::AudioBuffer<double>& buffer);

    juce::AudioBuffer<double> doubleBuffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
