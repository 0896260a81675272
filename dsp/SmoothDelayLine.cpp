/*
 * Delays up to two channels by whole samples through one ring each, gliding to every new delay.
 * Each sample takes the same steps, in process or in a pushSample followed by a popSample: write
 * at writePos, advance the ramp, read at readPos plus the delay, and step both positions back. The
 * positions stay together only while every push on a channel is matched by one pop. prepare
 * settles the ramps on the delay last read, so setDelay belongs after it.
 */
#include "dsp/SmoothDelayLine.h"

#include <limits>

namespace
{
constexpr int unitsPerSample = 10000;
// The ramp holds delay * unitsPerSample in an int.
constexpr int longestDelay = std::numeric_limits<int>::max() / unitsPerSample;
constexpr int smallestRing = 4;
// Below this rate the ramp is as long as at this rate.
constexpr double lowestRampRate = 44100.0;

// The ring is written backwards, so a position steps down and wraps to the
// end; by a comparison instead of a division.
int stepBack (int position, int ringSize) noexcept
{
    return position == 0 ? ringSize - 1 : position - 1;
}

// A read position is a ring position plus a delay shorter than the ring,
// so one subtraction wraps it.
int wrapOnce (int position, int ringSize) noexcept
{
    // In a ring of 4, position 1 with delay 3 gives 4 and wraps to 0, the slot written three
    // samples earlier.
    return position >= ringSize ? position - ringSize : position;
}
} // namespace

// A delay of maxDelay needs one slot more than that, because the newest sample is written before
// the old one is read.
SmoothDelayLine::SmoothDelayLine (int maxDelay) :
    totalSize (juce::jmax (maxDelay + 1, smallestRing))
{
}

void SmoothDelayLine::setRampTime (float seconds)
{
    rampTime = seconds;
}

void SmoothDelayLine::prepare (const juce::dsp::ProcessSpec& spec)
{
    const auto numChannels = static_cast<int> (spec.numChannels);
    bufferData.setSize (numChannels, totalSize);
    writePos.resize (static_cast<size_t> (numChannels));
    readPos.resize (static_cast<size_t> (numChannels));
    sampleRate = spec.sampleRate;

    const auto rampSteps = static_cast<int> (juce::jmax (0.0, std::floor (rampTime * juce::jmax (lowestRampRate, sampleRate))));

    for (size_t channel = 0; channel < delayRamp.size(); ++channel)
    {
        auto& ramp = delayRamp[channel];
        ramp.steps = rampSteps;
        // delayInt is the delay last read, so a glide still under way stops there and its target
        // is dropped.
        ramp.current = ramp.target = delayInt[channel] * unitsPerSample;
        ramp.countdown = 0;
    }

    reset();
}

void SmoothDelayLine::reset()
{
    // Both positions restart together, since delay 0 means reading the slot just written. Delays
    // and ramps stay as they are.
    std::fill (writePos.begin(), writePos.end(), 0);
    std::fill (readPos.begin(), readPos.end(), 0);
    bufferData.clear();
}

void SmoothDelayLine::setDelay (double delaySamples, int channel)
{
    const auto longest = static_cast<double> (juce::jmin (totalSize - 1, longestDelay));
    // Negative and NaN delays fail the comparison and become 0. The upper limit keeps a read
    // within one wrap of the ring and the target within an int.
    const auto limited = delaySamples > 0.0 ? juce::jmin (delaySamples, longest) : 0.0;
    const auto target = static_cast<int> (static_cast<float> (std::floor (limited)) * static_cast<float> (unitsPerSample));

    if (channel == 0 || channel == 1)
    {
        setChannelDelay (channel, target);
        return;
    }

    setChannelDelay (0, target);
    setChannelDelay (1, target);
}

void SmoothDelayLine::setChannelDelay (int channel, int target)
{
    auto& ramp = delayRamp[static_cast<size_t> (channel)];

    // popSample may pass the same delay for every sample; without this return each call would
    // restart the countdown.
    if (target == ramp.target)
        return;

    ramp.target = target;

    if (ramp.steps > 0)
    {
        ramp.countdown = ramp.steps;
        // Integer division drops the remainder, which advance makes up on the last step. From 0 to
        // 10 samples over 44100 steps, 100000 / 44100 is 2, so the steps before the last reach
        // 88198 and the last sets 100000.
        ramp.step = (target - ramp.current) / ramp.steps;
    }
    else
    {
        ramp.current = target;
        ramp.countdown = 0;
    }
}

int SmoothDelayLine::Ramp::advance()
{
    if (countdown > 0)
    {
        --countdown;
        current = countdown == 0 ? target : current + step;
    }

    return current;
}

void SmoothDelayLine::pushSample (int channel, double sample)
{
    jassert (juce::isPositiveAndBelow (channel, juce::jmin (2, static_cast<int> (writePos.size()))));

    auto& position = writePos[static_cast<size_t> (channel)];
    bufferData.setSample (channel, position, sample);
    position = stepBack (position, totalSize);
}

double SmoothDelayLine::popSample (int channel, double delaySamples)
{
    jassert (juce::isPositiveAndBelow (channel, juce::jmin (2, static_cast<int> (readPos.size()))));

    if (delaySamples >= 0.0)
        setDelay (delaySamples, channel);

    const auto index = static_cast<size_t> (channel);
    const auto units = delayRamp[index].advance();
    // Cuts the ramp's value to whole samples: 25000 units read as a delay of 2.
    delayInt[index] = static_cast<int> (static_cast<float> (units) / static_cast<float> (unitsPerSample));

    auto& position = readPos[index];
    const auto result = bufferData.getSample (channel, wrapOnce (position + delayInt[index], totalSize));
    position = stepBack (position, totalSize);
    return result;
}

void SmoothDelayLine::process (juce::AudioBuffer<double>& buffer)
{
    // Channels that were not prepared, and any beyond the second, are left undelayed.
    const auto numChannels = juce::jmin (buffer.getNumChannels(), static_cast<int> (writePos.size()), static_cast<int> (delayRamp.size()));

    // pushSample then popSample for every sample.
    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto index = static_cast<size_t> (channel);
        auto* samples = buffer.getWritePointer (channel);
        auto* ring = bufferData.getWritePointer (channel);
        auto& ramp = delayRamp[index];
        auto write = writePos[index];
        auto read = readPos[index];
        auto delay = delayInt[index];
        const auto ringSize = totalSize;

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            ring[write] = samples[i];
            write = stepBack (write, ringSize);

            delay = static_cast<int> (static_cast<float> (ramp.advance()) / static_cast<float> (unitsPerSample));
            samples[i] = ring[wrapOnce (read + delay, ringSize)];
            read = stepBack (read, ringSize);
        }

        // Stored back so that the next block, or a pushSample, carries on from here.
        writePos[index] = write;
        readPos[index] = read;
        delayInt[index] = delay;
    }
}
