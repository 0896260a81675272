/*
 * Measures the level of audio blocks and smooths the results into level records for the meters.
 * measureInput() and measureOutput() feed the records; held ones stay at a maximum until a hold
 * timer ends, while fast ones fall without waiting. meterTimer queues elapsed time as sample
 * steps, which advanceLevelRecords() applies. When no block has run since the last tick,
 * fallWhileIdle() lets the records fall, provided it can acquire levelRecordsWriter. The getters
 * read the records' published values.
 */
#include "processor/PluginProcessor.h"

namespace
{
constexpr int leftHoldTimer = 6;
constexpr int rightHoldTimer = 7;
constexpr int holdMilliseconds = 1000;
constexpr double silenceDb = -100.0;

// Ramp lengths in seconds; the fast ramp's 0.4 is a single-precision constant.
constexpr double rmsRampSeconds = 2.0;
constexpr double peakRampSeconds = 4.0;
constexpr double fastRampSeconds = static_cast<double> (0.4f);
// Timer 8 advances the records by this many seconds of samples per tick.
constexpr double meterTickSeconds = static_cast<double> (0.1f);

float toDecibels (double gain)
{
    // A gain of 0 has no finite decibel value; passing silenceDb makes it -100 dB. A gain of 0.5
    // gives about -6.02 dB.
    return static_cast<float> (juce::Decibels::gainToDecibels (gain, silenceDb));
}

// The gain-reduction parameter shows 0 to 35 dB on a skewed scale.
constexpr float gainReductionRangeDb = 35.0f;
const juce::NormalisableRange<float> gainReductionDisplayRange { 0.0f, 1.0f, 0.00001f, 0.43f };
} // namespace

PluginProcessor::BlockLevels PluginProcessor::measureLevels (const juce::AudioBuffer<double>& buffer)
{
    BlockLevels levels;
    // Channels beyond the size of the arrays are ignored, and the update functions check this
    // count before indexing.
    levels.numChannels = std::min (buffer.getNumChannels(), (int) levels.rms.size());

    for (int channel = 0; channel < levels.numChannels; ++channel)
    {
        levels.rms[(size_t) channel] = buffer.getRMSLevel (channel, 0, buffer.getNumSamples());
        levels.peak[(size_t) channel] = buffer.getMagnitude (channel, 0, buffer.getNumSamples());
    }

    return levels;
}

void PluginProcessor::updateHeldLevel (LevelRecord& record, const BlockLevels& levels, int channel, Globals::LevelType type)
{
    double level = levelFloorDb;

    // A host block may carry fewer channels than the bus it was prepared for.
    if (channel < numChannels && channel < levels.numChannels)
        level = toDecibels (type == Globals::peak ? levels.peak[(size_t) channel] : levels.rms[(size_t) channel]);

    // One flag and one timer serve a whole side: input and output, RMS and peak. A new maximum in
    // one of these four records therefore restarts the hold for the other three.
    auto& holdReleased = channel == 0 ? holdReleasedLeft : holdReleasedRight;

    // A record at -20 dB that meets a level of -6 dB jumps to -6 and stays there for a second,
    // because neither branch touches it until the timer has set the flag. An equal level does not
    // renew the hold.
    if (level > record.getCurrentValue())
    {
        record.jumpTo (level);
        holdReleased.store (0);
        startTimer (channel == 0 ? leftHoldTimer : rightHoldTimer, holdMilliseconds);
    }
    else if (holdReleased.load() != 0)
    {
        record.fallTowards (levelFloorDb);
    }
}

void PluginProcessor::updateFastLevel (LevelRecord& record, const BlockLevels& levels, int channel)
{
    const double level = channel < getTotalNumInputChannels() && channel < levels.numChannels ? toDecibels (levels.rms[(size_t) channel])
                                                                                              : silenceDb;

    // Falls along the ramp towards the current level rather than the floor, and rises at once,
    // with no hold.
    if (record.getCurrentValue() > level)
        record.fallTowards (level);
    else
        record.jumpTo (level);
}

void PluginProcessor::measureInput (const juce::AudioBuffer<double>& buffer)
{
    const auto levels = measureLevels (buffer);
    updateHeldLevel (inputRmsLeft, levels, 0, Globals::rms);
    if (numChannels > 1)
        updateHeldLevel (inputRmsRight, levels, 1, Globals::rms);
    updateHeldLevel (inputPeakLeft, levels, 0, Globals::peak);
    if (numChannels > 1)
        updateHeldLevel (inputPeakRight, levels, 1, Globals::peak);
    updateFastLevel (inputFastLeft, levels, 0);
    if (numChannels == 2)
        updateFastLevel (inputFastRight, levels, 1);
}

void PluginProcessor::measureOutput (const juce::AudioBuffer<double>& buffer)
{
    const auto levels = measureLevels (buffer);
    updateFastLevel (outputFastLeft, levels, 0);
    if (numChannels == 2)
        updateFastLevel (outputFastRight, levels, 1);
    updateHeldLevel (outputRmsLeft, levels, 0, Globals::rms);
    if (numChannels > 1)
        updateHeldLevel (outputRmsRight, levels, 1, Globals::rms);
    updateHeldLevel (outputPeakLeft, levels, 0, Globals::peak);
    if (numChannels > 1)
        updateHeldLevel (outputPeakRight, levels, 1, Globals::peak);
}

std::array<LevelRecord*, 12> PluginProcessor::levelRecords()
{
    return { &inputRmsLeft, &inputRmsRight, &outputRmsLeft, &outputRmsRight,
             &inputPeakLeft, &inputPeakRight, &outputPeakLeft, &outputPeakRight,
             &inputFastLeft, &inputFastRight, &outputFastLeft, &outputFastRight };
}

void PluginProcessor::resetLevelSmoothers()
{
    for (auto* record : { &inputRmsLeft, &inputRmsRight, &outputRmsLeft, &outputRmsRight })
        record->reset (sampleRate, rmsRampSeconds, levelFloorDb);

    for (auto* record : { &inputPeakLeft, &inputPeakRight, &outputPeakLeft, &outputPeakRight })
        record->reset (sampleRate, peakRampSeconds, levelFloorDb);

    for (auto* record : { &inputFastLeft, &inputFastRight, &outputFastLeft, &outputFastRight })
        record->reset (sampleRate, fastRampSeconds, levelFloorDb);

    // Steps still queued were counted before the reset and would push the fresh records forward.
    pendingMeterSteps.store (0);
}

// JUCE allocates a timer the first time its id is started. The hold timers are
// restarted from the audio thread, so they are created here, off it; a hold
// already running is left to run.
void PluginProcessor::prepareHoldTimers()
{
    for (const auto id : { leftHoldTimer, rightHoldTimer })
    {
        if (! isTimerRunning (id))
        {
            startTimer (id, holdMilliseconds);
            stopTimer (id);
        }
    }
}

// Run by whoever holds the level records. Turning Bypass on sends every record
// towards the floor first.
void PluginProcessor::advanceLevelRecords()
{
    // Clears the request while reading it, so one request causes one drop. Coming before the
    // steps, the drop lets them count along the new fall.
    if (pendingLevelDrop.exchange (false))
        for (auto* record : levelRecords())
            record->fallTowards (levelFloorDb);

    // Ticks add up until someone collects them: at 48000 Hz, three ticks leave 14400 steps,
    // applied in one skip().
    const auto steps = pendingMeterSteps.exchange (0);

    if (steps > 0)
        for (auto* record : levelRecords())
            record->skip (steps);
}

// No block has run since the last tick: the records fall as silence would
// make them, the held ones once their channel's hold has ended.
void PluginProcessor::fallWhileIdle()
{
    // Gives up rather than waits when the records are taken. The queued steps stay in
    // pendingMeterSteps for a later call, so no time is lost. Past this point every path must
    // reach release().
    if (! levelRecordsWriter.tryAcquire())
        return;

    if (holdReleasedLeft.load() != 0)
        for (auto* record : { &inputRmsLeft, &inputPeakLeft, &outputRmsLeft, &outputPeakLeft })
            record->fallTowards (levelFloorDb);

    if (holdReleasedRight.load() != 0)
        for (auto* record : { &inputRmsRight, &inputPeakRight, &outputRmsRight, &outputPeakRight })
            record->fallTowards (levelFloorDb);

    for (auto* record : { &inputFastLeft, &inputFastRight, &outputFastLeft, &outputFastRight })
        record->fallTowards (silenceDb);

    advanceLevelRecords();
    levelRecordsWriter.release();
}

float PluginProcessor::getMeterLevel (bool averaged, Globals::MeasuringPoints point, Globals::LevelType type, int channel)
{
    if (point != Globals::input && point != Globals::output)
        return levelFloorDb;

    const auto isInput = point == Globals::input;
    const auto isPeak = type == Globals::peak;
    const auto& left = isInput ? (isPeak ? inputPeakLeft : inputRmsLeft) : (isPeak ? outputPeakLeft : outputRmsLeft);
    const auto& right = isInput ? (isPeak ? inputPeakRight : inputRmsRight) : (isPeak ? outputPeakRight : outputRmsRight);
    const auto stereo = numChannels > 1;

    // Averages the two decibel values, not the powers: -6 and -12 dB read as -9 dB.
    if (averaged)
        return static_cast<float> (stereo ? (left.getPublishedValue() + right.getPublishedValue()) / 2.0 : left.getPublishedValue());

    if (channel == 0)
        return static_cast<float> (left.getPublishedValue());

    // With one channel the right records are not fed, so channel 1 answers with the left level.
    if (channel == 1)
        return static_cast<float> ((stereo ? right : left).getPublishedValue());

    return levelFloorDb;
}

float PluginProcessor::getAveragedLevel (bool, Globals::MeasuringPoints point)
{
    if (point != Globals::input && point != Globals::output)
        return static_cast<float> (silenceDb);

    const auto& left = point == Globals::input ? inputFastLeft : outputFastLeft;
    const auto& right = point == Globals::input ? inputFastRight : outputFastRight;

    // The number of input channels decides here, for the output point as well.
    return static_cast<float> (getTotalNumInputChannels() > 1 ? (left.getPublishedValue() + right.getPublishedValue()) / 2.0
                                                              : left.getPublishedValue());
}

float PluginProcessor::getLoudness()
{
    return loudnessMeter->getReading();
}

void PluginProcessor::timerCallback (int timerId)
{
    switch (timerId)
    {
        case modifiedMarkerTimer:
            // parameterChanged() just raises the flag; the property is written here at the timer's
            // pace, so a burst of changes can lead to a single write.
            if (parametersChangedFlag.load())
            {
                setExtraProperty (1, redDotStateKey, extraChildType);
                parametersChangedFlag.store (false);
            }
            break;

        case leftHoldTimer:
            holdReleasedLeft.store (1);
            break;

        case rightHoldTimer:
            holdReleasedRight.store (1);
            break;

        case meterTimer:
            // Queues the steps instead of moving the records, which another thread may be writing.
            // At 44100 Hz a tick adds 4410.
            pendingMeterSteps.fetch_add (static_cast<int> (sampleRate * meterTickSeconds));

            // The exchange rearms the flag, so the answer covers just the time since the last
            // tick.
            if (! blockSinceMeterTick.exchange (false))
                fallWhileIdle();

            publishGainReduction();
            break;

        default:
            break;
    }
}

void PluginProcessor::publishGainReduction()
{
    // Under other wrappers the parameter is left alone.
    if (! wrapperTypeName.equalsIgnoreCase ("AAX"))
        return;

    if (auto* parameter = valueTreeState.getParameter (gainReductionId))
    {
        const auto reductionDb = static_cast<float> (clipper->getPublishedGainReduction());
        const auto proportion = juce::jlimit (0.0f, gainReductionRangeDb, reductionDb) / gainReductionRangeDb;
        // The skew raises the proportion to the power 0.43, so 3.5 dB, a proportion of 0.1, is
        // sent as about 0.37. parameterChanged() exempts this id, which keeps the meter from
        // marking the preset as modified.
        parameter->setValueNotifyingHost (gainReductionDisplayRange.convertTo0to1 (proportion));
    }
}
