/*
 * Sets up the saturation, filter and metering blocks, prepares them for the host's rate and block
 * size, and answers the host's questions about layouts, programs and bypass. The constructor
 * chooses curves and module settings; prepareToPlay then stores the rate, sizes the buffers and
 * replays the parameters, so the settings they drive are in place before the first block. Stage
 * flags are set here by parameter id but read by number in the signal chain, so both sides must
 * keep the same order.
 */
#include "processor/PluginProcessor.h"
#include "editor/PluginEditor.h"

#include "dsp/BufferCopy.h"

namespace
{
// The parameter id that selects each stage flag, in flag order; the first
// case-insensitive match wins.
const std::array<const juce::String*, PluginProcessor::numStageFlags>& stageFlagIds()
{
    // The position is the flag number: sweetId sits at 2, which the chain tests as its module
    // stage, and clipKneeId at 4 must match clipKneeStage. Reordering the list alone would switch
    // the wrong stage.
    static const std::array<const juce::String*, PluginProcessor::numStageFlags> ids {
        &oomphSmoothingId, &poomphSmoothingId, &sweetId, &o2Id, &clipKneeId, &saturationId
    };
    return ids;
}

constexpr int clipKneeStage = 4;
constexpr float saturationCutoffHz = 3.0f;
constexpr int softClipCurve = 0;
constexpr int sineFoldCurve = 1;

// Gives -1 for an id that has no flag; callers must test for it before indexing stageEnabled.
int findStageFlag (const juce::String& parameterId)
{
    const auto& ids = stageFlagIds();

    for (size_t flag = 0; flag < ids.size(); ++flag)
        if (parameterId.equalsIgnoreCase (*ids[flag]))
            return static_cast<int> (flag);

    return -1;
}
} // namespace

// The layout takes its defaults from mirrors while valueTreeState is being built, so mirrors and
// undoManager must stay declared above it in the class.
PluginProcessor::PluginProcessor() :
    AudioProcessor (BusesProperties()
                        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                        .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
    valueTreeState (*this, &undoManager, stateTreeType, createParameterLayout())
{
    updateHostInfo();

    for (const auto& id : parameterIds)
        valueTreeState.addParameterListener (id, this);

    createOversamplers();

    // processO2 runs stage 1 into 3 and stage 0 into 2, so each pair soft-clips first and folds
    // second. The first saturation keeps that order too, running firstSatB before firstSatA.
    o2Sat[0]->setCurve (softClipCurve);
    o2Sat[1]->setCurve (softClipCurve);
    o2Sat[2]->setCurve (sineFoldCurve);
    o2Sat[3]->setCurve (sineFoldCurve);
    firstSatA->setCurve (sineFoldCurve);
    firstSatB->setCurve (softClipCurve);
    satA->setCurve (softClipCurve);
    satB->setCurve (softClipCurve);

    satA->setCutoff (5.0f);
    satB->setCutoff (5.0f);

    configureModules();
    runPresetStartup();
    resetLevelSmoothers();
    setProcessingPrecision (doublePrecision);
}

void PluginProcessor::configureModules()
{
    using Setting = std::pair<int, float>;
    const auto configure = [] (K720Module& module, std::initializer_list<Setting> settings)
    {
        for (const auto& [index, value] : settings)
            module.setParameter (index, value);
    };

    configure (*moduleMid, { { 33, 1.0f }, { 34, 0.0f }, { 35, 0.0f }, { 36, 4.0f }, { 37, 0.0f }, { 39, 0.0f }, { 62, 1.0f }, { 61, 0.0f }, { 50, 1.0f }, { 45, 1.0f }, { 40, 0.0f } });
    // Same as the mid list except for setting 62, which is 2 here and 1 there; keep the two in
    // step.
    configure (*moduleSide, { { 33, 1.0f }, { 34, 0.0f }, { 35, 0.0f }, { 36, 4.0f }, { 37, 0.0f }, { 39, 0.0f }, { 62, 2.0f }, { 61, 0.0f }, { 50, 1.0f }, { 45, 1.0f }, { 40, 0.0f } });
    // Settings 33, 40, 45, 50 and 61 are the reverse of those for mid and side. This module also
    // runs later, just before the dry/wet mix.
    configure (*moduleStereo, { { 33, 0.0f }, { 62, 0.0f }, { 61, 1.0f }, { 50, 0.0f }, { 45, 0.0f }, { 40, 1.0f }, { 41, 1.0f }, { 42, 1.0f }, { 43, 0.0f }, { 44, -2.5f }, { 73, 0.0f } });
}

PluginProcessor::~PluginProcessor() = default;

const juce::String PluginProcessor::getName() const { return productName; }

void PluginProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    // Stored before anything is prepared, because the spec is built from these members and
    // runHostCall later uses blockSize as its upper limit for each part.
    sampleRate = newSampleRate;
    blockSize = maximumBlockSize;
    // The input count also serves the output, since isBusesLayoutSupported accepts only equal
    // layouts.
    numChannels = getMainBusChannels (true);
    const juce::dsp::ProcessSpec spec { sampleRate, static_cast<juce::uint32> (blockSize), static_cast<juce::uint32> (numChannels) };

    prepareOversampling (spec);

    inputFilter->prepare (spec);
    oomphDrift->prepare (spec);
    oomphAttnDrift->prepare (spec);
    oomphAttnDrift->driftEnabled = false;
    poomphDrift->prepare (spec);
    poomphAttnDrift->prepare (spec);
    poomphAttnDrift->driftEnabled = false;
    oomphFilter->prepare (spec);
    poomphFilter->prepare (spec);
    oomphFilter->setQ (0.55f, -1.0f);
    poomphFilter->setQ (0.55f, -1.0f);
    updateOomphFilter (0.0f, -1.0f);
    updatePoomphFilter (0.0f, -1.0f);
    dryWet->prepare (spec);
    dryWet->setMix (mirrors.mix.load());
    // Sized here, so the first block, and the first with O2 on, allocate nothing.
    workBuffer.setSize (numChannels, blockSize);
    deltaDryBuffer.setSize (numChannels, blockSize);
    o2BufferA.setSize (numChannels, blockSize);
    o2BufferB.setSize (numChannels, blockSize);

    // Every saturation stage of the processor follows a 3 Hz tracker, computed
    // for the processor's fixed 44.1 kHz context whatever the host rate. The
    // corner is passed on directly: another instance's constructor may be
    // writing the class-wide one meanwhile.
    K_531::cutoffFrequency = saturationCutoffHz;
    clipper->prepare (spec);

    for (auto* stage : { firstSatA.get(), firstSatB.get(), o2Sat[0].get(), o2Sat[1].get(), o2Sat[2].get(), o2Sat[3].get(), satA.get(), satB.get() })
        stage->prepare (spec, saturationCutoffHz);

    loudnessMeter->prepare (spec);
    resetLevelSmoothers();
    startTimer (meterTimer, meterTimerMilliseconds);
    prepareHoldTimers();

    moduleMid->prepare (spec);
    moduleSide->prepare (spec);
    moduleStereo->prepare (spec);

    // Holds the double copy of a float block. One prepared block is enough because runHostCall
    // splits longer calls: with 512 prepared, 1200 samples take at least three parts.
    doubleBuffer.setSize (numChannels, blockSize);

    // Listeners hear only of changes, so the current values are replayed by hand. This also
    // corrects mirrors that differ from their parameter: Poomph's starts at 10 and becomes the
    // clamped 45 if the parameter is still at its default.
    for (const auto& id : parameterIds)
        parameterChanged (id, valueTreeState.getRawParameterValue (id)->load());

    // No audio runs during preparation, so the resync's block settings are
    // applied here rather than handed to the audio thread.
    applyPendingArms();
}

void PluginProcessor::releaseResources() { }

bool PluginProcessor::supportsDoublePrecisionProcessing() const { return true; }
double PluginProcessor::getTailLengthSeconds() const { return 0.0; }
bool PluginProcessor::acceptsMidi() const { return false; }
bool PluginProcessor::producesMidi() const { return false; }
bool PluginProcessor::isMidiEffect() const { return false; }
// Null leaves the host without a bypass parameter to drive. The plug-in's own bypass is tested in
// processCore, while a host bypass arrives through processBlockBypassed.
juce::AudioProcessorParameter* PluginProcessor::getBypassParameter() const { return nullptr; }
juce::AudioProcessorEditor* PluginProcessor::createEditor() { return new PluginEditor (*this); }
bool PluginProcessor::hasEditor() const { return true; }
int PluginProcessor::getNumPrograms() { return 1; }
int PluginProcessor::getCurrentProgram() { return 0; }
void PluginProcessor::setCurrentProgram (int) { }
const juce::String PluginProcessor::getProgramName (int) { return {}; }
void PluginProcessor::changeProgramName (int, const juce::String&) { }

bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Mono to mono and stereo to stereo pass; mono in with stereo out is refused.
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

void PluginProcessor::setStageEnabled (juce::String parameterId, bool enabled)
{
    const auto flag = findStageFlag (parameterId);

    if (flag >= 0)
        stageEnabled[static_cast<size_t> (flag)].store (enabled);

    // The chain never reads the Clip Knee flag: it switches the clipper's knee.
    if (flag == clipKneeStage)
        clipper->kneeEnabled = enabled;
}

bool PluginProcessor::isStageEnabled (juce::String parameterId)
{
    const auto flag = findStageFlag (parameterId);
    // An id without a flag counts as enabled, and the test comes first so that -1 is never used as
    // an index.
    return flag < 0 || stageEnabled[static_cast<size_t> (flag)].load();
}

void PluginProcessor::updateHostInfo()
{
    wrapperTypeName = getWrapperTypeDescription (wrapperType);
    operatingSystemName = juce::SystemStats::getOperatingSystemName();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PluginProcessor();
}
