#include "processor/PluginProcessor.h"

#include "processor/BufferCopy.h"

namespace
{
// Which mirror each listened parameter writes. InfoDump and GR have none: their
// mirrors only seed the defaults of their parameters.
struct MirrorBinding
{
    const juce::String& id;
    std::atomic<float> ParameterMirrors::*mirror;
};

const std::array<MirrorBinding, 28>& mirrorBindings()
{
    static const std::array<MirrorBinding, 28> bindings { {
        { bypassId, &ParameterMirrors::bypass },
        { phaseId, &ParameterMirrors::polarityFlip },
        { osTypeId, &ParameterMirrors::osType },
        { osId, &ParameterMirrors::osSwitch },
        { deltaId, &ParameterMirrors::delta },
        { o2SwitchId, &ParameterMirrors::o2Switch },
        { oomphSwitchId, &ParameterMirrors::oomphSwitch },
        { poomphSwitchId, &ParameterMirrors::poomphSwitch },
        { satPositionId, &ParameterMirrors::satPosition },
        { routeSwitchId, &ParameterMirrors::routeSwitch },
        { sweetSwitchId, &ParameterMirrors::sweetSwitch },
        { modId, &ParameterMirrors::mod },
        { saturationId, &ParameterMirrors::sat },
        { oomphId, &ParameterMirrors::oomph },
        { poomphId, &ParameterMirrors::poomph },
        { gainInId, &ParameterMirrors::inDrive },
        { mixId, &ParameterMirrors::mix },
        { mainOutId, &ParameterMirrors::mainOut },
        { o2Id, &ParameterMirrors::o2 },
        { clipperId, &ParameterMirrors::clip },
        { sweetId, &ParameterMirrors::sweet },
        { sweetFineId, &ParameterMirrors::sweetFine },
        { clipperSwitchId, &ParameterMirrors::clipSwitch },
        { clipperOutGainId, &ParameterMirrors::clipOut },
        { dualMonoId, &ParameterMirrors::dualMono },
        { oomphSmoothingId, &ParameterMirrors::oomphAttn },
        { poomphSmoothingId, &ParameterMirrors::poomphAttn },
        { clipKneeId, &ParameterMirrors::clipKnee },
    } };
    return bindings;
}

// The parameter id that selects each stage flag, in flag order; the first
// case-insensitive match wins.
const std::array<const juce::String*, PluginProcessor::numStageFlags>& stageFlagIds()
{
    static const std::array<const juce::String*, PluginProcessor::numStageFlags> ids {
        &oomphSmoothingId, &poomphSmoothingId, &sweetId, &o2Id, &clipKneeId, &saturationId
    };
    return ids;
}

int findStageFlag (const juce::String& parameterId)
{
    const auto& ids = stageFlagIds();

    for (size_t flag = 0; flag < ids.size(); ++flag)
        if (parameterId.equalsIgnoreCase (*ids[flag]))
            return static_cast<int> (flag);

    return -1;
}
} // namespace

PluginProcessor::PluginProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      valueTreeState (*this, &undoManager, stateTreeType, createParameterLayout())
{
    updateHostInfo();

    for (const auto& id : parameterIds)
        valueTreeState.addParameterListener (id, this);

    runPresetStartup();

    setProcessingPrecision (doublePrecision);
}

PluginProcessor::~PluginProcessor() = default;

const juce::String PluginProcessor::getName() const { return productName; }

void PluginProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate;
    blockSize = maximumBlockSize;
    const auto* input = getBus (true, 0);
    numChannels = input != nullptr ? input->getNumberOfChannels() : 0;

    doubleBuffer.setSize (numChannels, blockSize);

    for (const auto& id : parameterIds)
        parameterChanged (id, valueTreeState.getRawParameterValue (id)->load());
}

void PluginProcessor::releaseResources() {}

void PluginProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    if (buffer.getNumSamples() > 0)
        processCore (buffer, midi);
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (buffer.getNumSamples() == 0)
        return;

    copyFloatToDouble (buffer, doubleBuffer);
    processCore (doubleBuffer, midi);
    copyDoubleToFloat (doubleBuffer, buffer);
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<double>&, juce::MidiBuffer&) {}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}

void PluginProcessor::processCore (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    if (mirrors.bypass.load() != 0.0f)
        return;

    if (mirrors.polarityFlip.load() != 0.0f)
        invertPolarity (buffer);
}

void PluginProcessor::invertPolarity (juce::AudioBuffer<double>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        juce::FloatVectorOperations::multiply (buffer.getWritePointer (channel), -1.0, buffer.getNumSamples());
}

bool PluginProcessor::supportsDoublePrecisionProcessing() const { return true; }
double PluginProcessor::getTailLengthSeconds() const { return 0.0; }
bool PluginProcessor::acceptsMidi() const { return false; }
bool PluginProcessor::producesMidi() const { return false; }
bool PluginProcessor::isMidiEffect() const { return false; }
juce::AudioProcessorParameter* PluginProcessor::getBypassParameter() const { return nullptr; }
juce::AudioProcessorEditor* PluginProcessor::createEditor() { return new juce::GenericAudioProcessorEditor (*this); }
bool PluginProcessor::hasEditor() const { return true; }
int PluginProcessor::getNumPrograms() { return 1; }
int PluginProcessor::getCurrentProgram() { return 0; }
void PluginProcessor::setCurrentProgram (int) {}
const juce::String PluginProcessor::getProgramName (int) { return {}; }
void PluginProcessor::changeProgramName (int, const juce::String&) {}

bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

void PluginProcessor::parameterChanged (const juce::String& parameterId, float newValue)
{
    parametersChangedFlag.store (true);

    for (const auto& binding : mirrorBindings())
    {
        if (parameterId == binding.id)
        {
            (mirrors.*binding.mirror).store (newValue);
            break;
        }
    }
}

void PluginProcessor::timerCallback (int) {}

void PluginProcessor::setStageEnabled (juce::String parameterId, bool enabled)
{
    const auto flag = findStageFlag (parameterId);

    if (flag >= 0)
        stageEnabled[static_cast<size_t> (flag)].store (enabled);
}

bool PluginProcessor::isStageEnabled (juce::String parameterId)
{
    const auto flag = findStageFlag (parameterId);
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
