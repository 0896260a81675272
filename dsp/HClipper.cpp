#include "dsp/HClipper.h"

namespace
{
constexpr size_t clipOversamplerIndex = 2; // 4x
constexpr int holdMs = 1000;

// How hard the clipper works, in dB over the ceiling, is read within this
// range. The base-rate stage adds back a trace of the unclipped sample, from
// -75 dB at the lightest clipping up to -50 dB at the heaviest.
constexpr float lightestOverDb = 1.0f;
constexpr float heaviestOverDb = 6.0f;
constexpr float traceFloorDb = -75.0f;
constexpr float traceRangeDb = 25.0f;

// Above this the low tone filter takes its second step.
constexpr float heavyClippingDb = 3.0f;

constexpr float toneLowFrequency = 867.0f;
constexpr float toneHighFrequency = 7440.0f;

using Decibels = juce::Decibels;

void setToneStep (DriftFilter& tone, float step)
{
    if (tone.gainStep == step)
        return;

    tone.gainStep = step;
    tone.applyParameters (0.0f, -1.0f);
}

void prepareTone (DriftFilter& tone, const juce::dsp::ProcessSpec& spec, float qPair, float frequency)
{
    tone.prepare (spec);
    tone.qPair = qPair;
    tone.qOffset = 0.0f;
    tone.frequencyOffset = 0.0f;
    tone.gainOffsetDb = 0.0f;
    tone.frequency = frequency;
    tone.gainStep = 0.0f;
    tone.applyParameters (0.0f, -1.0f);
}

double largest (const std::array<double, 2>& values)
{
    return juce::jmax (values[0], values[1]);
}
} // namespace

HClipper::HClipper()
{
    createOversamplers();
}

HClipper::~HClipper()
{
    stopTimer (holdTimerId);
}

void HClipper::createOversamplers()
{
    for (size_t factor = 0; factor < oversamplers.size(); ++factor)
        oversamplers[factor] = std::make_unique<HalfBandOversampler> (spec.numChannels, factor, false);

    latencySamples = OversampledDelay::wholeDelay (oversamplers[clipOversamplerIndex]->getLatencyInSamples());

    // One second of delay at the current rate.
    latencyLine = std::make_unique<SmoothDelayLine> (static_cast<int> (juce::jmax (0.0, spec.sampleRate)));
    resetOversamplers();
}

void HClipper::resetOversamplers()
{
    for (auto& oversampler : oversamplers)
        oversampler->reset();
}

void HClipper::clearState() noexcept
{
    resetOversamplers();
    alignment.clear();
    toneLow.clearState();
    toneHigh.clearState();
}

void HClipper::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    gainReduction.setCurrentAndTargetValue (0.0);
    publishGainReduction();
    gainReduction.reset (static_cast<int> (juce::jmax (0.0, std::floor (newSpec.sampleRate))));

    spec = newSpec;
    createOversamplers();

    latencyLine->prepare (spec);

    for (auto& oversampler : oversamplers)
    {
        oversampler->initProcessing (spec.maximumBlockSize);
        oversampler->reset();
    }

    updateLatency();

    // The 4x stage delays by a fraction of a sample more than a whole number;
    // two samples at 4x make it whole, so the delta copy can follow exactly.
    alignment.prepare (static_cast<int> (spec.numChannels));
    alignment.setDelay (OversampledDelay::paddingToWholeDelay (oversamplers[clipOversamplerIndex]->getLatencyInSamples(), 1 << clipOversamplerIndex));

    prepareTone (toneLow, spec, 0.0f, toneLowFrequency);
    prepareTone (toneHigh, spec, 2.0f, toneHighFrequency);

    // Registers the hold timer here so that restarting it from the audio
    // thread only resets its countdown and never allocates.
    startTimer (holdTimerId, holdMs);
}

void HClipper::setDriftSource (DriftSource& source) noexcept
{
    toneLow.setDriftSource (source);
    toneHigh.setDriftSource (source);
}

int HClipper::getLatencyInSamples() const noexcept
{
    return latencySamples.load();
}

void HClipper::updateLatency()
{
    oversamplerIndex = static_cast<int> (clipOversamplerIndex);
    latencyLine->setDelay (getLatencyInSamples(), -1);
}

void HClipper::timerCallback (int timerId)
{
    if (timerId == holdTimerId)
        holdReleased = true;
}

void HClipper::process (juce::AudioBuffer<double>& buffer)
{
    // The oversamplers are sized for the prepared shape only.
    if (buffer.getNumChannels() > static_cast<int> (spec.numChannels) || buffer.getNumSamples() > static_cast<int> (spec.maximumBlockSize))
    {
        jassertfalse;
        return;
    }

    toneHigh.process (buffer);
    toneLow.process (buffer);

    auto& oversampler = *oversamplers[static_cast<size_t> (oversamplerIndex.load())];
    juce::dsp::AudioBlock<double> block (buffer);
    const auto upsampled = oversampler.processSamplesUp (block);
    applySoftKnee (upsampled.getSubsetChannelBlock (0, juce::jmin (upsampled.getNumChannels(), block.getNumChannels())));
    alignment.process (upsampled);
    oversampler.processSamplesDown (block);

    applyCeiling (buffer);
    updateGainReduction();

    buffer.applyGain (Decibels::decibelsToGain (outputGainDb.load()));
}

void HClipper::applySoftKnee (juce::dsp::AudioBlock<double> block)
{
    const double ceiling = ceilingDb;
    const auto limit = Decibels::decibelsToGain (ceiling);
    const double kneeWidth = kneeDb;
    const auto kneeLow = Decibels::decibelsToGain (ceiling - kneeWidth / 2.0);
    const auto kneeHigh = Decibels::decibelsToGain (ceiling + kneeWidth / 2.0);

    // A knee of 0 dB shrinks to the single point at the ceiling, which the
    // hard clip already maps onto itself.
    const auto kneeActive = kneeEnabled && kneeHigh > kneeLow;
    const auto low = static_cast<float> (kneeLow);
    const auto span = static_cast<float> (kneeHigh) - low;
    const auto control = static_cast<float> (limit);

    softOverDb = {};

    for (size_t channel = 0; channel < juce::jmin (block.getNumChannels(), softOverDb.size()); ++channel)
    {
        auto* samples = block.getChannelPointer (channel);
        // Decibels rise with the sample, so the largest changed sample gives
        // the largest excess; negative ones count as silence.
        auto changed = false;
        auto largestChanged = 0.0;

        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            const auto x = samples[i];
            auto y = juce::jlimit (-limit, limit, x);

            if (kneeActive && kneeLow <= x && x <= kneeHigh)
            {
                // Quadratic Bezier from the knee's start through the ceiling to the ceiling.
                const auto t = (static_cast<float> (x) - low) / span;
                y = juce::jmap (t, juce::jmap (t, low, control), control);
            }

            if (y != x)
            {
                changed = true;
                largestChanged = juce::jmax (largestChanged, x);
            }

            samples[i] = y;
        }

        if (changed)
            softOverDb[channel] = juce::jmax (0.0, Decibels::gainToDecibels (largestChanged) - ceiling);
    }
}

void HClipper::applyCeiling (juce::AudioBuffer<double>& buffer)
{
    const double ceiling = ceilingDb;
    const auto limit = Decibels::decibelsToGain (ceiling);

    hardOverDb = {};

    for (int channel = 0; channel < juce::jmin (buffer.getNumChannels(), static_cast<int> (hardOverDb.size())); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);
        auto& over = hardOverDb[static_cast<size_t> (channel)];
        const auto softOver = softOverDb[static_cast<size_t> (channel)];

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto x = samples[i];
            const auto y = juce::jlimit (-limit, limit, x);

            if (y == x)
                continue;

            over = juce::jmax (over, Decibels::gainToDecibels (x) - ceiling);
            const auto amount = juce::jlimit (lightestOverDb, heaviestOverDb, static_cast<float> (over + softOver));
            const auto traceDb = (amount - lightestOverDb) * traceRangeDb / (heaviestOverDb - lightestOverDb) + traceFloorDb;
            samples[i] = y + static_cast<double> (Decibels::decibelsToGain (traceDb)) * x;
        }
    }

    followClipping();
}

void HClipper::followClipping()
{
    const auto amount = juce::jlimit (lightestOverDb, heaviestOverDb, static_cast<float> (largest (softOverDb) + largest (hardOverDb)));
    setToneStep (toneLow, amount > heavyClippingDb ? 2.0f : 1.0f);
    setToneStep (toneHigh, amount > lightestOverDb ? -1.0f : 0.0f);
}

void HClipper::updateGainReduction()
{
    const auto reading = static_cast<double> (static_cast<float> (largest (hardOverDb) + largest (softOverDb)));

    if (reading >= gainReduction.getCurrentValue())
    {
        gainReduction.setCurrentAndTargetValue (reading);
        holdReleased = false;
        startTimer (holdTimerId, holdMs);
    }
    else if (holdReleased)
    {
        gainReduction.setTargetValue (reading);
    }

    publishGainReduction();
}

void HClipper::publishGainReduction() noexcept
{
    publishedGainReduction.store (gainReduction.getCurrentValue(), std::memory_order_relaxed);
}
