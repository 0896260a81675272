/*
 * Runs a buffer through a fixed filter, a main filter and, for cuts, a companion filter, while
 * small random offsets move the settings of the last two. process first lets updateDrift decide
 * whether new offsets are due, and applyParameters then recomputes every setting from the tables,
 * the gain step and those offsets. prepare must come first, as it sets up the filters and applies
 * the first settings.
 */
#include "dsp/DriftFilter.h"

#include "dsp/LowBandTables.h"
#include "dsp/RandomDrift.h"

namespace
{
constexpr float fixedQ = 0.51f;
const float fixedGain = static_cast<float> (std::pow (10.0, 0.0035)); // +0.07 dB

// Shapes how fast the Q moves from its zero-gain to its full-gain value.
constexpr float qCurveExponent = 5.6f;
// The companion's extra gain at the deepest cut.
constexpr float companionCutDepth = 0.20000005f;

constexpr float driftAmount = 0.0927f;
constexpr double driftIntervalMs = 30.0;
} // namespace

DriftFilter::DriftFilter() = default;

void DriftFilter::prepare (const juce::dsp::ProcessSpec& spec)
{
    mainFilter.prepare (spec);
    companionFilter.prepare (spec);
    fixedFilter.prepare (spec);
    applyParameters (0.0f, -1.0f);
}

// The arguments are relative offsets: 0.05 scales the left frequency, gain and Q by 1.05. A right
// offset of -1 makes the right factor 0, so the main filter's setters receive 0 for the right
// side.
void DriftFilter::applyParameters (float driftLeft, float driftRight)
{
    const auto left = driftLeft + 1.0f;
    const auto right = driftRight + 1.0f;

    fixedFilter.setQ (fixedQ, -1.0f);
    fixedFilter.setFrequency (lowBandFrequencies.getFirst(), -1.0f);
    fixedFilter.setGain (fixedGain, -1.0f);

    const float step = gainStep;
    const float offsetDb = gainOffsetDb;
    boosting = step > 0.0f ? 1 : 0;

    const auto centre = frequency + frequencyOffset;
    mainFilter.setFrequency (left * centre, right * centre);
    companionFilter.setFrequency (mainFilter.getFrequency (0), mainFilter.getFrequency (1));

    const auto& gainsDb = boosting != 0 ? lowBandBoostGainsDb : lowBandCutGainsDb;
    const auto& qTable = boosting != 0 ? lowBandBoostQ : lowBandCutQ;
    const auto stepSize = boosting != 0 ? step : -step;

    // t keeps the fraction of the step, while the gain lookup below truncates it, so 2.7 reads
    // entry 2. In a table of 7 entries step 3 gives t = 0.5 and a curve of about 0.02, so the Q
    // hardly moves until the gain nears its end.
    const auto t = juce::jlimit (0.0f, 1.0f, stepSize / static_cast<float> (gainsDb.size() - 1));
    const auto curve = std::pow (t, qCurveExponent);
    const auto stepDb = gainsDb[static_cast<int> (stepSize)] + offsetDb;
    const auto gain = juce::Decibels::decibelsToGain (stepDb);
    mainFilter.setGain (gain * left, gain * right);

    if (boosting == 0)
    {
        const auto first = gainsDb.getFirst();
        const auto last = gainsDb.getLast();
        // Linear in dB between the table's ends: the first entry gives 1.0 and the last about 1.2
        // when offsetDb is 0.
        const auto companionGain = (stepDb - first) * companionCutDepth / (last - first) + 1.0f;
        companionFilter.setGain (companionGain * left, companionGain * right);
    }

    const float pair = qPair;
    // Each pair is two neighbouring entries, so pair 1 reads entries 2 and 3; the curve blends
    // from the first to the second.
    const auto low = qTable[static_cast<int> (2.0f * pair)];
    const auto high = qTable[static_cast<int> (2.0f * pair + 1.0f)];
    const auto q = (high - low) * curve + low + qOffset;
    mainFilter.setQ (q * left, q * right);
    companionFilter.setQ (2.0f * mainFilter.getQ (0), 2.0f * mainFilter.getQ (1));
}

void DriftFilter::updateDrift()
{
    if (! driftEnabled)
        return;

    const auto now = driftSource->getMillisecondCounter();

    // The waiting time is drawn afresh on each call; a draw of 0.05 gives 31.5 ms.
    if (static_cast<double> (now - lastDriftTime) < (1.0 + getRandomDrift (driftAmount, *driftSource)) * driftIntervalMs)
        return;

    float driftLeft, driftRight;

    if (independentDrift)
    {
        driftRight = static_cast<float> (getRandomDrift (driftAmount, *driftSource));
        driftLeft = static_cast<float> (getRandomDrift (driftAmount, *driftSource));
    }
    else
    {
        driftLeft = static_cast<float> (getRandomDrift (driftAmount, *driftSource));
        driftRight = -1.0f;
    }

    applyParameters (driftLeft, driftRight);
    lastDriftTime = driftSource->getMillisecondCounter();
}

void DriftFilter::process (juce::AudioBuffer<double>& buffer)
{
    // Called once per buffer, so the settings drift at most once per buffer, however long it is.
    updateDrift();

    if (gainStep < 0.0f)
        SmoothedFilter::processChain ({ &fixedFilter, &mainFilter, &companionFilter }, buffer);
    else
        SmoothedFilter::processChain ({ &fixedFilter, &mainFilter }, buffer);
}

void DriftFilter::clearState() noexcept
{
    // Includes the companion even when process is skipping it, so a later cut does not start from
    // its old state.
    for (auto* filter : { &mainFilter, &companionFilter, &fixedFilter })
        filter->clearState();
}
