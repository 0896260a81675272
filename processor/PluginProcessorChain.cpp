#include "dsp/BufferCopy.h"
#include "processor/HostBlocks.h"
#include "processor/PluginProcessor.h"

namespace
{
// The saturation path runs 18 dB down, so the stages' curves see a
// conservative level, and the pad is undone after the low-frequency stages.
const float padGain = std::pow (10.0f, -0.9f);
const float unpadGain = std::pow (10.0f, 0.9f);

constexpr int oomphStage = 0;
constexpr int poomphStage = 1;
constexpr int moduleStage = 2;
constexpr int o2Stage = 3;
constexpr int satStage = 5;

constexpr auto isOn = ParameterMirrors::isOn;

double makeupGain (float decibels)
{
    return decibels <= -100.0f ? 0.0 : std::pow (10.0, static_cast<double> (decibels) / 20.0);
}
} // namespace

// Every host call is taken in parts of at most the prepared size, with
// denormals flushed to zero (the filters' tails and the sine fold's powers of
// small values would otherwise take the processor's slow path long after the
// music stops). The level records are the audio thread's for the whole call,
// unless timer 8 is letting them fall right now; then this call leaves them alone.
template <typename Sample, typename Process>
void PluginProcessor::runHostCall (juce::AudioBuffer<Sample>& buffer, Process&& process)
{
    const juce::ScopedNoDenormals noDenormals;
    audioHoldsLevelRecords = levelRecordsWriter.tryAcquire();
    blockSinceMeterTick.store (true);
    HostBlocks::forEachPreparedBlock (buffer, blockSize, process);

    if (audioHoldsLevelRecords)
        levelRecordsWriter.release();

    audioHoldsLevelRecords = false;
}

void PluginProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    runHostCall (buffer, [&] (juce::AudioBuffer<double>& block)
                 { processCore (block, midi); });
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    runHostCall (buffer, [&] (juce::AudioBuffer<float>& block)
                 {
                     copyFloatToDouble (block, doubleBuffer);
                     processCore (doubleBuffer, midi);
                     copyDoubleToFloat (doubleBuffer, block); });
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    runHostCall (buffer, [this] (juce::AudioBuffer<double>& block)
                 { processBypassedBlock (block); });
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    runHostCall (buffer, [this] (juce::AudioBuffer<float>& block)
                 {
                     copyFloatToDouble (block, doubleBuffer);
                     processBypassedBlock (doubleBuffer);
                     copyDoubleToFloat (doubleBuffer, block); });
}

void PluginProcessor::processBypassedBlock (juce::AudioBuffer<double>& buffer)
{
    HostBlocks::makeSafe (buffer);
    applyHandedOverChanges();
    bypassDelay->process (buffer);
}

// While the host bypasses the processor, parameter changes must still move the
// bypass delay, and the meters must still fall.
void PluginProcessor::applyHandedOverChanges()
{
    applyPendingArms();

    if (audioHoldsLevelRecords)
        advanceLevelRecords();
}

void PluginProcessor::processCore (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    HostBlocks::makeSafe (buffer);
    applyHandedOverChanges();
    clipper->gainReduction.skip (buffer.getNumSamples());
    clipper->publishGainReduction();

    if (isOn (mirrors.bypass))
        return;

    if (audioHoldsLevelRecords)
        measureInput (buffer);

    if (isOn (mirrors.polarityFlip))
        invertPolarity (buffer);

    copyBuffer (buffer, workBuffer);
    latencyDelay->process (workBuffer);
    copyBuffer (workBuffer, deltaDryBuffer);

    processChain (buffer, midi);

    if (! HostBlocks::isFinite (buffer))
        recoverFromNonFiniteState (buffer);

    if (audioHoldsLevelRecords)
        measureOutput (buffer);
    loudnessMeter->process (buffer, getMainBusChannels (true), getMainBusChannels (false));
}

// Safe input keeps every stage finite; should a stage's memory turn non-finite
// all the same, the block goes out silent and the filters start afresh rather
// than poisoning every later block. The saturation stages mend their own
// trackers; FIR stages and delay lines flush within a block or two.
void PluginProcessor::recoverFromNonFiniteState (juce::AudioBuffer<double>& buffer)
{
    buffer.clear();

    for (auto* filter : { inputFilter.get(), oomphFilter.get(), poomphFilter.get() })
        filter->clearState();

    for (auto* drift : { oomphDrift.get(), oomphAttnDrift.get(), poomphDrift.get(), poomphAttnDrift.get() })
        drift->clearState();

    for (auto* module : { moduleMid.get(), moduleSide.get(), moduleStereo.get() })
        module->clearFilterState();

    for (auto* oversamplers : { &oversamplersA, &oversamplersB })
        for (auto& oversampler : *oversamplers)
            oversampler->reset();

    wetAlignment->clear();

    clipper->clearState();
}

void PluginProcessor::processChain (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    const auto stageOn = [this] (int flag)
    { return stageEnabled[static_cast<size_t> (flag)].load(); };
    const auto modulesOn = isOn (mirrors.sweetSwitch) && stageOn (moduleStage);

    updateDrift();
    inputGain->apply (buffer);
    buffer.applyGain (static_cast<double> (padGain));
    inputFilter->process (buffer);

    if (isOn (mirrors.osSwitch))
        processFirstSaturationOversampled (buffer);
    else
        processFirstSaturation (buffer);

    if (modulesOn)
    {
        moduleMid->process (buffer, midi);
        moduleSide->process (buffer, midi);
    }

    const auto runSatStage = [this, &buffer]
    {
        if (isOn (mirrors.osSwitch))
            processSatStageOversampled (buffer);
        else
            processSatStage (buffer);
    };

    if (! isOn (mirrors.satPosition) && stageOn (satStage))
        runSatStage();

    processLowFrequencyStages (buffer, stageOn (oomphStage), stageOn (poomphStage));

    buffer.applyGain (static_cast<double> (unpadGain));

    if (isOn (mirrors.satPosition) && stageOn (satStage))
        runSatStage();

    const auto o2On = isOn (mirrors.o2Switch) && stageOn (o2Stage);
    const auto mixAndO2 = [&]
    {
        if (modulesOn)
            moduleStereo->process (buffer, midi);

        copyBuffer (buffer, dryWet->wetBuffer);
        dryWet->process (workBuffer);

        if (o2On)
            processO2 (workBuffer);
    };

    // "Post" applies the output gain before the mix, so it never reaches the dry part.
    if (isOn (mirrors.routeSwitch))
    {
        outputGain->apply (buffer);
        mixAndO2();
    }
    else
    {
        mixAndO2();
        outputGain->apply (workBuffer);
    }

    if (isOn (mirrors.clipSwitch))
    {
        clipper->process (workBuffer);
        clipper->latencyLine->process (deltaDryBuffer);
    }

    if (isOn (mirrors.delta))
    {
        invertPolarity (deltaDryBuffer);

        for (int channel = 0; channel < workBuffer.getNumChannels(); ++channel)
            workBuffer.addFrom (channel, 0, deltaDryBuffer, channel, 0, workBuffer.getNumSamples());
    }

    copyBuffer (workBuffer, buffer);
}

// The Oomph and Poomph filters with their banks, in one pass over the block.
// Each bank takes its drift first, in the order the banks run, so every draw
// and every filter setting is what running them one by one would give.
void PluginProcessor::processLowFrequencyStages (juce::AudioBuffer<double>& buffer, bool oomphOn, bool poomphOn)
{
    std::array<SmoothedFilter*, 2 + 4 * DriftFilter::maximumFilters> filters;
    size_t count = 0;

    const auto addBank = [&filters, &count] (DriftFilter& bank)
    {
        bank.updateDrift();
        count += bank.collectFilters (filters.data() + count);
    };

    if (oomphOn)
    {
        filters[count++] = oomphFilter.get();
        addBank (*oomphDrift);

        if (! oomphFilter->isBypassed() && isOn (mirrors.oomphAttn))
            addBank (*oomphAttnDrift);
    }

    if (poomphOn)
    {
        filters[count++] = poomphFilter.get();

        if (! poomphFilter->isBypassed())
        {
            addBank (*poomphDrift);

            if (isOn (mirrors.poomphAttn))
                addBank (*poomphAttnDrift);
        }
    }

    SmoothedFilter::processChain (filters.data(), count, buffer);
}

void PluginProcessor::processFirstSaturation (juce::AudioBuffer<double>& buffer)
{
    K_531::processInSeries (*firstSatB, *firstSatA, juce::dsp::AudioBlock<double> (buffer));
    buffer.applyGain (makeupGain (firstSatMakeupDb));
}

void PluginProcessor::processFirstSaturationOversampled (juce::AudioBuffer<double>& buffer)
{
    processPairOversampled (buffer, oversamplersA, *vintageOversamplerA, vintageBufferA, *firstSatB, *firstSatA, makeupGain (firstSatMakeupDb), false);
}

void PluginProcessor::processSatStage (juce::AudioBuffer<double>& buffer)
{
    K_531::processInSeries (*satA, *satB, juce::dsp::AudioBlock<double> (buffer));
}

void PluginProcessor::processSatStageOversampled (juce::AudioBuffer<double>& buffer)
{
    processPairOversampled (buffer, oversamplersB, *vintageOversamplerB, vintageBufferB, *satA, *satB, 1.0, true);
}

// INT. and HD run the pair inside JUCE's oversampler and apply the make-up at
// the base rate; VINT. runs pair and make-up at its own 2x rate.
void PluginProcessor::processPairOversampled (juce::AudioBuffer<double>& buffer, OversamplerSet& oversamplers, OverSampling& vintage,
                                              juce::AudioBuffer<double>& vintageBuffer, K_531& first, K_531& second, double makeupGain,
                                              bool alignsWetPath)
{
    const auto type = static_cast<int> (mirrors.osType.load());

    if (type == 1 || type == 2)
    {
        auto& oversampler = *oversamplers[static_cast<size_t> (oversamplingIndex)];
        juce::dsp::AudioBlock<double> block (buffer);
        const auto oversampled = oversampler.processSamplesUp (block);
        K_531::processInSeries (first, second, oversampled);

        if (alignsWetPath)
            wetAlignment->process (oversampled);

        oversampler.processSamplesDown (block);
        buffer.applyGain (makeupGain);
    }
    else if (type == 0)
    {
        // The 2x buffer always spans the prepared block, so the stages' ramps
        // advance by the full prepared length every block.
        vintage.process (buffer, vintageBuffer);
        K_531::processInSeries (first, second, juce::dsp::AudioBlock<double> (vintageBuffer));
        vintageBuffer.applyGain (makeupGain);

        // Only the block's own share of the 2x buffer goes on down.
        if (alignsWetPath)
        {
            const auto factor = vintageBuffer.getNumSamples() / juce::jmax (1, blockSize);
            wetAlignment->process (juce::dsp::AudioBlock<double> (vintageBuffer).getSubBlock (0, static_cast<size_t> (factor * buffer.getNumSamples())));
        }

        vintage.decimator (buffer, vintageBuffer);
    }
}

int PluginProcessor::getMainBusChannels (bool isInput) const
{
    const auto* bus = getBus (isInput, 0);
    return bus != nullptr ? bus->getNumberOfChannels() : 0;
}

void PluginProcessor::processO2 (juce::AudioBuffer<double>& buffer)
{
    o2BufferA.makeCopyOf (buffer, true);
    o2BufferB.makeCopyOf (buffer, true);

    // The raised pair minus the reference pair: only the extra harmonics remain.
    K_531::processInSeries (*o2Sat[1], *o2Sat[3], juce::dsp::AudioBlock<double> (o2BufferA));
    K_531::processInSeries (*o2Sat[0], *o2Sat[2], juce::dsp::AudioBlock<double> (o2BufferB));

    const auto numSamples = o2BufferB.getNumSamples();

    for (int channel = 0; channel < o2BufferB.getNumChannels(); ++channel)
    {
        o2BufferA.addFrom (channel, 0, o2BufferB, channel, 0, numSamples, -1.0);
        o2BufferA.applyGain (channel, 0, numSamples, static_cast<double> (o2Gain));
        buffer.addFrom (channel, 0, o2BufferA, channel, 0, numSamples);
    }
}

void PluginProcessor::invertPolarity (juce::AudioBuffer<double>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        juce::FloatVectorOperations::multiply (buffer.getWritePointer (channel), -1.0, buffer.getNumSamples());
}
