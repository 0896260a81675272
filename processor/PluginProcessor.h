#pragma once

#include "dsp/DSPContext.h"
#include "dsp/DriftFilter.h"
#include "dsp/DriftSource.h"
#include "dsp/DryWetStage.h"
#include "dsp/GainRamp.h"
#include "dsp/HClipper.h"
#include "dsp/HalfBandOversampler.h"
#include "dsp/K720Module.h"
#include "dsp/K_531.h"
#include "dsp/LoudnessMeter.h"
#include "dsp/OverSampling.h"
#include "dsp/OversampledDelay.h"
#include "dsp/SmoothDelayLine.h"
#include "dsp/SmoothedFilter.h"
#include "processor/Globals.h"
#include "processor/Identifiers.h"
#include "processor/LevelRecord.h"
#include "processor/MessageThreadCall.h"
#include "processor/PresetFiles.h"
#include "processor/SingleWriter.h"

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

    // A switch counts as on whenever its value is not 0.
    static bool isOn (const std::atomic<float>& mirror) noexcept { return mirror.load() != 0.0f; }
};

class PluginProcessor : public juce::AudioProcessor,
                        public juce::AudioProcessorValueTreeState::Listener,
                        public juce::MultiTimer
{
public:
    static constexpr int numStageFlags = 6;
    // Blocks work at these values until the host prepares the processor.
    static constexpr juce::dsp::ProcessSpec constructionSpec { 44100.0, 512, 2 };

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

    float getMeterLevel (bool averaged, Globals::MeasuringPoints point, Globals::LevelType type, int channel);
    float getAveragedLevel (bool averaged, Globals::MeasuringPoints point);
    float getLoudness();

    void setStageEnabled (juce::String parameterId, bool enabled);
    bool isStageEnabled (juce::String parameterId);

    void setExtraProperty (juce::var value, juce::String key, juce::String childType);
    juce::var getExtraProperty (juce::String key, juce::String childType);

    void updateHostInfo();

    // Where every drift reads the time and draws its random numbers: the wall
    // clock and a per-thread generator unless a render that must repeat
    // exactly hands in its own. Set before processing starts.
    void setDriftSource (DriftSource& source);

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
    // Set in prepareToPlay, which a host may call on a thread of its own
    // while the message thread reports the latency and steps the meters.
    std::atomic<double> sampleRate { 44100.0 };
    int blockSize { 512 };
    int numChannels { 2 };

    // Processing blocks. After prepareToPlay only the audio thread changes
    // their settings: parameter changes are handed over through pendingArms.
    std::unique_ptr<SmoothedFilter> inputFilter = std::make_unique<SmoothedFilter> (SmoothedFilter::peakType);
    std::unique_ptr<SmoothedFilter> oomphFilter = std::make_unique<SmoothedFilter> (SmoothedFilter::peakType);
    std::unique_ptr<SmoothedFilter> poomphFilter = std::make_unique<SmoothedFilter> (SmoothedFilter::peakType);
    DriftSource* driftSource { &DriftSource::system() };
    juce::uint32 lastDriftTime { 0 };
    stk::DSPContext dspContext;
    std::array<float, 4> firstSatDrives { 0.015f, 0.19f, 0.045f, 0.57f };
    std::unique_ptr<K_531> firstSatA = std::make_unique<K_531> (dspContext);
    std::unique_ptr<K_531> firstSatB = std::make_unique<K_531> (dspContext);
    float firstSatMakeupDb { 0.0f };
    std::unique_ptr<GainRamp> inputGain = std::make_unique<GainRamp>();
    std::unique_ptr<GainRamp> outputGain = std::make_unique<GainRamp>();
    juce::AudioBuffer<double> o2BufferA;
    juce::AudioBuffer<double> o2BufferB;
    std::array<std::unique_ptr<K_531>, 4> o2Sat { std::make_unique<K_531> (dspContext), std::make_unique<K_531> (dspContext),
                                                  std::make_unique<K_531> (dspContext), std::make_unique<K_531> (dspContext) };
    float o2Gain { 1.0f };
    std::unique_ptr<DryWetStage> dryWet = std::make_unique<DryWetStage>();
    juce::AudioBuffer<double> workBuffer;
    std::unique_ptr<DriftFilter> oomphDrift = std::make_unique<DriftFilter>();
    std::unique_ptr<DriftFilter> oomphAttnDrift = std::make_unique<DriftFilter>();
    std::unique_ptr<DriftFilter> poomphDrift = std::make_unique<DriftFilter>();
    std::unique_ptr<DriftFilter> poomphAttnDrift = std::make_unique<DriftFilter>();
    std::unique_ptr<K_531> satA = std::make_unique<K_531> (dspContext);
    std::unique_ptr<K_531> satB = std::make_unique<K_531> (dspContext);

    std::array<std::atomic<bool>, numStageFlags> stageEnabled { true, true, true, true, true, true };

    std::unique_ptr<HClipper> clipper = std::make_unique<HClipper>();
    std::unique_ptr<K720Module> moduleMid = std::make_unique<K720Module> ("k720ModuleMid", constructionSpec);
    std::unique_ptr<K720Module> moduleSide = std::make_unique<K720Module> ("k720ModuleSide", constructionSpec);
    std::unique_ptr<K720Module> moduleStereo = std::make_unique<K720Module> ("k720ModuleStereo", constructionSpec);
    juce::AudioBuffer<double> deltaDryBuffer;

    // Oversampling of the saturation path and the latency it costs.
    static constexpr int numOversamplingFactors = 4;
    std::unique_ptr<SmoothDelayLine> latencyDelay;
    std::unique_ptr<SmoothDelayLine> bypassDelay;
    using OversamplerSet = std::array<std::unique_ptr<HalfBandOversampler>, numOversamplingFactors>;
    OversamplerSet oversamplersA;
    OversamplerSet oversamplersB;
    int oversamplingIndex { 0 };
    std::unique_ptr<OverSampling> vintageOversamplerA;
    juce::AudioBuffer<double> vintageBufferA;
    std::unique_ptr<OverSampling> vintageOversamplerB;
    juce::AudioBuffer<double> vintageBufferB;
    // Makes the two oversampled stages' delay a whole number of samples; the
    // second stage carries it, at its oversampled rate.
    std::unique_ptr<OversampledDelay> wetAlignment = std::make_unique<OversampledDelay>();

    std::unique_ptr<LoudnessMeter> loudnessMeter = std::make_unique<LoudnessMeter>();

    // Level records: written on the audio thread, advanced there by the steps
    // that timer 8 hands over, read by the editor through published values.
    // While no block runs, timer 8 lets them fall itself; levelRecordsWriter
    // keeps the two from ever writing at once.
    std::atomic<int> holdReleasedLeft { 0 };
    std::atomic<int> holdReleasedRight { 0 };
    float levelFloorDb { -60.0f };
    LevelRecord inputRmsLeft, inputRmsRight, outputRmsLeft, outputRmsRight;
    LevelRecord inputPeakLeft, inputPeakRight, outputPeakLeft, outputPeakRight;
    LevelRecord inputFastLeft, inputFastRight, outputFastLeft, outputFastRight;

    // The host hears of a new latency on the message thread, so two threads
    // changing parameters at once never both write JUCE's latency figure.
    MessageThreadCall latencyReport { [this]
                                      { reportLatency(); } };

    static constexpr int modifiedMarkerTimer = 0;
    static constexpr int meterTimer = 8;
    static constexpr int meterTimerMilliseconds = 50;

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

    // Set-up of the processing blocks.
    void configureModules();
    void createOversamplers();
    void prepareOversampling (const juce::dsp::ProcessSpec& spec);
    int chooseOversamplingIndex() const;
    int computeOversamplingLatency (int index) const;
    int computeWetAlignment (int index) const;
    double computeWetPathDelay (int index) const;
    void updateLatency();
    int computeReportedLatency() const;
    void reportLatency();
    void onOversamplingChanged();

    // Parameter arms: run on the audio thread (or in prepareToPlay) for every
    // parameter whose bit parameterChanged has set in pendingArms.
    void applyPendingArms();
    void applyHandedOverChanges();
    void runArm (int listenedParameter);
    void updateInputSaturation (float inDriveValue);
    void updateO2 (float o2Value);
    void updateOomphFilter (float driftLeft, float driftRight);
    void updatePoomphFilter (float driftLeft, float driftRight);
    void setInputFilterDrift (float driftLeft, float driftRight);
    void updateDrift();
    void updateSweet();

    // Metering.
    void measureInput (const juce::AudioBuffer<double>& buffer);
    void measureOutput (const juce::AudioBuffer<double>& buffer);
    // A block's RMS and peak for its first two channels, each measured once
    // for all the meters that show it.
    struct BlockLevels
    {
        std::array<double, 2> rms {}, peak {};
        int numChannels = 0;
    };
    static BlockLevels measureLevels (const juce::AudioBuffer<double>& buffer);
    void updateHeldLevel (LevelRecord& record, const BlockLevels& levels, int channel, Globals::LevelType type);
    void updateFastLevel (LevelRecord& record, const BlockLevels& levels, int channel);
    void resetLevelSmoothers();
    void prepareHoldTimers();
    void advanceLevelRecords();
    void fallWhileIdle();
    std::array<LevelRecord*, 12> levelRecords();
    void publishGainReduction();

    // The signal chain.
    template <typename Sample, typename Process>
    void runHostCall (juce::AudioBuffer<Sample>& buffer, Process&& process);
    void processCore (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi);
    void processBypassedBlock (juce::AudioBuffer<double>& buffer);
    void recoverFromNonFiniteState (juce::AudioBuffer<double>& buffer);
    void processChain (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi);
    void processLowFrequencyStages (juce::AudioBuffer<double>& buffer, bool oomphOn, bool poomphOn);
    void processFirstSaturation (juce::AudioBuffer<double>& buffer);
    void processFirstSaturationOversampled (juce::AudioBuffer<double>& buffer);
    void processSatStage (juce::AudioBuffer<double>& buffer);
    void processSatStageOversampled (juce::AudioBuffer<double>& buffer);
    void processPairOversampled (juce::AudioBuffer<double>& buffer, OversamplerSet& oversamplers, OverSampling& vintage,
                                 juce::AudioBuffer<double>& vintageBuffer, K_531& first, K_531& second, double makeupGain,
                                 bool alignsWetPath);
    int getMainBusChannels (bool isInput) const;
    void processO2 (juce::AudioBuffer<double>& buffer);
    static void invertPolarity (juce::AudioBuffer<double>& buffer);

    juce::AudioBuffer<double> doubleBuffer;
    std::atomic<juce::uint32> pendingArms { 0 };
    std::atomic<int> pendingMeterSteps { 0 };
    std::atomic<bool> pendingLevelDrop { false };
    SingleWriter levelRecordsWriter;
    std::atomic<bool> blockSinceMeterTick { false };
    bool audioHoldsLevelRecords { false }; // audio thread only

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
