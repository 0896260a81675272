/*
 * Trims each block by 12 dB, runs it through a chain of peak filters, adds a two-band shelf and
 * saturation, and restores the level at the end. Parameters land in atomic fields through
 * setParameter, which derives filter settings and drives at once; process reads the switches
 * afresh for each block. Once a block's filters have run, updateDrift scales their settings by
 * random factors, so a drifted value is heard from the next block on. The low and mid bands get
 * their settings only there, the high band and the shelf from both paths. prepare must come before
 * process, since it sets up the filters and sizes the work buffers.
 */
#include "dsp/K720Module.h"

#include "dsp/BufferCopy.h"
#include "dsp/LowBandTables.h"

#include <algorithm>
#include <cmath>

namespace
{
// Indexed by highBandFrequencyStep, truncated to 0..23: the default 4 gives 4840 Hz. The fixed
// high peak takes entry highFixedStep, 8880 Hz, from the same table, so an edit here can move both
// filters.
constexpr std::array<float, 24> highBandFrequencies { 3400.0f, 3770.0f, 4030.0f, 4460.0f, 4840.0f, 5260.0f, 5730.0f, 6240.0f,
                                                      6850.0f, 7440.0f, 8150.0f, 8880.0f, 9690.0f, 9770.0f, 10960.0f, 11870.0f,
                                                      12810.0f, 13700.0f, 15720.0f, 16600.0f, 18500.0f, 20500.0f, 20720.0f, 20800.0f };

// Pairs: entry 2k is the Q at the start of the gain range, 2k + 1 at its end.
constexpr std::array<float, 6> highBandBoostQ { 0.525f, 1.913f, 0.85f, 3.095f, 1.3753f, 5.001f };

// Thirteen levels bound twelve segments. getHighBandSetting reads entries step and step + 1, so
// step may reach 11 at most.
constexpr std::array<float, 13> highBandBoostGainsDb { 0.0f, 0.545361f, 1.05849f, 1.58218f, 2.10066f, 2.61311f, 3.14067f,
                                                       4.15699f, 5.14493f, 6.10961f, 7.04751f, 7.98794f, 8.93199f };

// The two arrays run in parallel: entry n of each belongs to the same position. updateHighShelf
// interpolates both with one step and one fraction.
struct ShelfTable
{
    std::array<float, 12> frequencies;
    std::array<float, 12> gainsDb;
};

// One table per entry of shelfBands, in the same order. The levels apply to the high-passed signal
// that is added to the input: -20.2 dB adds about 0.098 of it.
constexpr std::array<ShelfTable, K720Module::numShelfBands> shelfTables {
    ShelfTable { { 9270.0f, 8060.0f, 7120.0f, 6010.0f, 3582.0f, 3310.0f, 3130.0f, 2990.0f, 3280.0f, 3080.0f, 3150.0f, 3090.0f },
                 { -20.2f, -19.0f, -17.9f, -16.15f, -18.0524f, -16.1248f, -13.3447f, -11.1257f, -9.57342f, -7.82067f, -5.64768f, -4.96976f } },
    ShelfTable { { 19000.0f, 19000.0f, 19000.0f, 19000.0f, 19000.0f, 12000.0f, 12000.0f, 12000.0f, 12000.0f, 12000.0f, 13440.0f, 13560.0f },
                 { -19.0f, -19.0f, -19.0f, -19.0f, -19.0f, -19.0f, -19.0f, -19.0f, -19.0f, -10.018f, -7.51387f, -2.91654f } }
};

// The trim and its make-up are separate single-precision gains; their
// product is 1.0000000320, not exactly 1.
const float inputTrimGain = juce::Decibels::decibelsToGain (-12.0f);
const float makeUpGain = juce::Decibels::decibelsToGain (12.0f);
constexpr double harmonicsGain = 1.0;

constexpr float inputFilterFrequency = 10.2f;
const float inputFilterGain = std::pow (10.0f, 0.01f); // +0.2 dB
constexpr double inputFilterQ = 0.931236;

constexpr float lowFixedQ = 0.51f;
const float lowFixedGain = (float) std::pow (10.0, 0.0035); // +0.07 dB
constexpr float midFixedFrequency = 722.0f;
constexpr float midFixedQ = 0.525f;
const float midFixedGain = (float) std::pow (10.0, 0.0045); // +0.09 dB
constexpr float midMainFrequency = 131.0f;
constexpr float midMainQ = 0.525f;
constexpr size_t highFixedStep = 11;
constexpr float highFixedQ = 0.75f;
const float highFixedGain = (float) std::pow (10.0, 0.002); // +0.04 dB

// Exponent that keeps Q near the start of its range until the last steps: step 6 of 12 gives
// 0.5^5.6, about 0.02, and step 11 about 0.61.
constexpr float highBandQCurve = 5.6f;
// decibelsToGain returns exactly 0 at or below this level, so a large negative gain offset yields
// 0 and not a tiny gain.
constexpr float silentLevelDb = -100.0f;

// The shelf steps by 9.09 while its index is rounded from P / 10.
constexpr float shelfStepWidth = 9.09f;
// Used only for the segment's end, which is formed in double and rounded once, while the start is
// multiplied in single precision. The last bit can differ from a purely single-precision product.
constexpr double shelfStepWidthWide = 9.09;
constexpr float shelfIndexDivisor = 10.0f;

// At 0 % both saturation stages still get this drive; at 100 % the first gets 0.06 and the second
// 0.08.
constexpr float minimumSaturationDrive = 0.0002f;
constexpr float saturation1DriveRange = 0.0598f;
constexpr float saturation2DriveRange = 0.0798f;
constexpr float harmonicsDriveRange = 0.1342f;
constexpr float saturationCutoffHz = 3.0f;

constexpr int softClipCurve = 0;
constexpr int sineFoldCurve = 1;

// Has two uses: as a drift it turns the right factor 1 + d into 0, and as a plain setting it
// reaches the filters as -1. Both 0 and -1 therefore have to mean a linked right channel.
constexpr float linkedRight = -1.0f;

// Drift amounts are percentages of each setting; the intervals are in ms.
constexpr float shelfIntervalDrift = 5.0f;
constexpr float shelfIntervalMs = 842.75f;
constexpr double shelfDrift = 0.5;
constexpr float filterIntervalDrift = 0.15f;
constexpr double filterIntervalMs = 30.0; // compared in double
constexpr float bandIntervalMs = 30.0f; // compared in single precision
// The low band's amount is a single-precision constant; the others are double.
constexpr double inputDriftStereo = 0.15;
constexpr double inputDriftMidSide = 0.03;
constexpr float lowDrift = 0.0927f;
constexpr double midDrift = 0.15;
constexpr double highDriftSeparate = 0.1;
constexpr double highDriftLinked = 0.15;

bool isOn (const std::atomic<float>& field) noexcept
{
    // Exact comparison: 0.5 or a negative value counts as on, and so does NaN.
    return field.load() != 0.0f;
}

// Fields arrive as floats from outside; a lookup never leaves its table,
// whatever they hold (NaN included).
size_t tableIndex (float value, size_t numEntries) noexcept
{
    // Truncates, so 7.9 picks entry 7, and stops at the last entry: 100 with 24 entries gives 23.
    // NaN fails the comparison and lands on 0. The limit comes before the cast because converting
    // an out-of-range float to an integer is undefined.
    return value > 0.0f ? (size_t) std::min (value, (float) (numEntries - 1)) : 0;
}

// A 0..100 percentage mapped onto a drive range, in single precision.
float driveFor (float percent, float lowest, float range) noexcept
{
    // 50 % of 0.0598 above 0.0002 gives 0.0299 + 0.0002 = 0.0301. The percentage is not clamped
    // here.
    return percent * range / 100.0f + lowest;
}

// The type shared by both interval arguments sets the precision of the comparison. A drift of
// 0.001 stretches 30 ms to 30.03, so 30 elapsed milliseconds are not enough and 31 are.
template <typename Real>
bool isDue (juce::uint32 now, juce::uint32 lastTime, Real intervalDrift, Real intervalMs) noexcept
{
    // Unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFFF0 to 0x10
    // it gives 32.
    const auto elapsed = now - lastTime;
    return (Real) elapsed >= (intervalDrift + 1) * intervalMs;
}

// Relative offsets, not factors: the update methods add 1. right holds linkedRight when the
// channels share one draw.
struct Drift
{
    float left;
    float right;
};

// Separate channels draw right first; linked ones let the right follow the left.
Drift drawDrift (double amount, bool separate, DriftSource& source)
{
    if (! separate)
        return { (float) getSymmetricDrift (amount, source), linkedRight };

    // The named value fixes the draw order. Inside the braces left would be drawn first, as braced
    // initialisers are evaluated left to right, and the same source would give swapped drifts.
    const auto right = (float) getSymmetricDrift (amount, source);
    return { (float) getSymmetricDrift (amount, source), right };
}

// 44.1 and 48 kHz give 8, 88.2 to 96 kHz give 4, and every other rate above 48 kHz, such as 192
// kHz, gives 2.
int smoothingPowerFor (double sampleRate) noexcept
{
    if (sampleRate <= 48000.0)
        return 8;

    return sampleRate >= 88200.0 && sampleRate <= 96000.0 ? 4 : 2;
}

} // namespace

K720Module::K720Module (juce::String instanceName, const juce::dsp::ProcessSpec& initialSpec) :
    name (std::move (instanceName)),
    spec (initialSpec),
    filterSmoothingPower (smoothingPowerFor (initialSpec.sampleRate))
{
    // Until the first prepare the shelf works at 44.1 kHz, like the peak filters.
    for (auto& band : shelfBands)
        band.prepare ({ 44100.0, spec.maximumBlockSize, spec.numChannels });
}

// The order follows the dependencies: the context gets its rate before the saturation stages that
// refer to it are prepared, and the input filter gets its settings after its own prepare.
// Parameter fields and drift timers are kept.
void K720Module::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;

    // From here on the strip's saturation poles follow the host rate.
    context.setSampleRate (spec.sampleRate);
    context.resetRateDivisor();

    // Clears the bands' memory and applies their requested cutoffs again under the new rate's
    // limit.
    for (auto& band : shelfBands)
        band.prepare (spec);

    for (auto* filter : { &inputFilter, &lowBandMain, &lowBandFixed, &midBandMain, &midBandFixed, &highBandMain, &highBandFixed })
        filter->prepare (spec, filterSmoothingPower);

    // Class-wide: every stage prepared from now on takes this corner. The
    // strip's own stages get it directly, whatever other instances write.
    K_531::cutoffFrequency = saturationCutoffHz;

    updateInputFilter (0.0f, linkedRight);

    // Every pair has one soft-clip and one sine-fold stage. The reference and driven pairs need
    // matching curves, or their difference would hold more than the effect of the extra drive.
    saturation1.setCurve (softClipCurve);
    saturation2.setCurve (sineFoldCurve);
    harmonicsReference1.setCurve (softClipCurve);
    harmonicsDriven1.setCurve (softClipCurve);
    harmonicsReference2.setCurve (sineFoldCurve);
    harmonicsDriven2.setCurve (sineFoldCurve);

    // Zeroes the applied drives; the owner's next drive settings ramp them up again.
    for (auto* stage : { &harmonicsReference1, &harmonicsDriven1, &harmonicsReference2, &harmonicsDriven2, &saturation2, &saturation1 })
        stage->prepare (spec, saturationCutoffHz);

    for (auto* buffer : { &dryBuffer, &harmonicsBuffer, &referenceBuffer })
        buffer->setSize ((int) spec.numChannels, (int) spec.maximumBlockSize);

    filterSmoothingPower = smoothingPowerFor (spec.sampleRate);
}

// Works on the caller's buffer in a fixed order of stages. A switch changed during a block takes
// effect no later than the next one; the MIDI buffer is ignored.
void K720Module::process (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    buffer.applyGain (inputTrimGain);

    const auto mode = channelMode.load();
    // Mode 1 joins the processed mid with the dry side, mode 2 does the reverse, and any other
    // value passes the fully processed signal. Two channels are required because recombineMidSide
    // reads channels 0 and 1 unchecked.
    const auto keepProcessedMid = mode == 1.0f;
    const auto recombine = (keepProcessedMid || mode == 2.0f) && spec.numChannels > 1 && buffer.getNumChannels() > 1;

    // Copied after the trim, so that the make-up gain at the end restores the dry half to the same
    // level as the processed one.
    if (recombine)
        copyBuffer (buffer, dryBuffer);

    // With the band off its two filters are left out of the chain, yet updateHighBand still
    // refreshes their settings, so they are current when the band is switched on.
    if (isOn (highBandOn))
        SmoothedFilter::processChain ({ &inputFilter, &lowBandFixed, &lowBandMain, &midBandFixed, &midBandMain, &highBandFixed, &highBandMain }, buffer);
    else
        SmoothedFilter::processChain ({ &inputFilter, &lowBandFixed, &lowBandMain, &midBandFixed, &midBandMain }, buffer);

    if (isOn (highShelfOn))
    {
        const auto inverted = isOn (highShelfInvert);

        // Band 2 filters the signal that already holds band 1.
        K720ShelfBand::addBothTo (shelfBands[0], shelfBands[1], buffer, inverted);
    }

    if (isOn (saturationOn))
    {
        processSaturation (buffer);

        // Harmonics work on the already saturated signal and depend on its switch: with
        // saturationOn at 0, harmonicsOn has no effect.
        if (isOn (harmonicsOn))
            processHarmonics (buffer);
    }

    updateDrift();

    if (recombine)
        recombineMidSide (buffer, keepProcessedMid);

    buffer.applyGain (makeUpGain);
}

void K720Module::processSaturation (juce::AudioBuffer<double>& buffer) noexcept
{
    // AudioBlock only refers to the buffer's memory, so the stages work in place.
    K_531::processInSeries (saturation1, saturation2, juce::dsp::AudioBlock<double> (buffer));
}

// Adds what the driven pair does beyond the reference pair.
void K720Module::processHarmonics (juce::AudioBuffer<double>& buffer) noexcept
{
    // Both pairs process in place and must start from the same input, hence two copies, while
    // buffer keeps that input for the final sum. At a harmonicsAmount of 0 the pairs are given
    // equal drives.
    copyBuffer (buffer, harmonicsBuffer);
    copyBuffer (buffer, referenceBuffer);

    K_531::processInSeries (harmonicsDriven1, harmonicsDriven2, juce::dsp::AudioBlock<double> (harmonicsBuffer));
    K_531::processInSeries (harmonicsReference1, harmonicsReference2, juce::dsp::AudioBlock<double> (referenceBuffer));

    const auto numSamples = buffer.getNumSamples();

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        // Turns harmonicsBuffer into driven minus reference before it is added, so the signal
        // common to both pairs cancels and does not raise the level of buffer.
        harmonicsBuffer.addFrom (channel, 0, referenceBuffer, channel, 0, numSamples, -1.0);
        buffer.addFrom (channel, 0, harmonicsBuffer, channel, 0, numSamples, harmonicsGain);
    }
}

// Left = M + S, right = M - S, with the mid rounded to single precision. One
// of the two comes from the processed signal, the other from the trimmed input.
void K720Module::recombineMidSide (juce::AudioBuffer<double>& buffer, bool keepProcessedMid) const noexcept
{
    const auto& midSource = keepProcessedMid ? buffer : dryBuffer;
    const auto& sideSource = keepProcessedMid ? dryBuffer : buffer;
    const auto* midLeft = midSource.getReadPointer (0);
    const auto* midRight = midSource.getReadPointer (1);
    const auto* sideLeft = sideSource.getReadPointer (0);
    const auto* sideRight = sideSource.getReadPointer (1);
    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // Mid and side are both formed before either write, because one source is buffer itself.
        // With the processed mid kept, wet 0.6 and 0.2 give mid 0.4, dry 0.5 and 0.3 give side
        // 0.1, and the output is 0.5 and 0.3.
        const auto mid = (double) (float) ((midLeft[i] + midRight[i]) * 0.5);
        const auto side = (sideLeft[i] - sideRight[i]) * 0.5;
        left[i] = mid + side;
        right[i] = mid - side;
    }

    // Mid and side are formed from the first two channels only; further ones are silenced instead
    // of keeping the processed signal.
    for (int channel = 2; channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

// Stores the raw value without limits, then runs the update its slot names. The store comes first
// because updates such as updateHighBand read the fields back.
void K720Module::setParameter (int index, float value)
{
    enum class Update
    {
        none,
        highBand,
        highShelf,
        saturation,
        harmonics
    };

    struct Slot
    {
        int index;
        std::atomic<float> K720Module::*field;
        Update update;
    };

    // Searched from the top, so the rows need no order, but of two rows with the same index only
    // the first would be reached. Update::none suits fields that are loaded anew for each block.
    static constexpr Slot slots[] = {
        { 33, &K720Module::highBandOn, Update::highBand },
        { 34, &K720Module::highBandQRange, Update::highBand },
        { 35, &K720Module::highBandQOffset, Update::highBand },
        { 36, &K720Module::highBandFrequencyStep, Update::highBand },
        { 37, &K720Module::highBandFrequencyOffset, Update::highBand },
        { 38, &K720Module::highBandPosition, Update::highBand },
        { 39, &K720Module::highBandGainOffset, Update::highBand },
        { 40, &K720Module::highShelfOn, Update::highShelf },
        { 41, &K720Module::highShelfTableSet, Update::highShelf },
        { 42, &K720Module::highShelfPosition, Update::highShelf },
        { 43, &K720Module::highShelfFrequencyOffset, Update::highShelf },
        { 44, &K720Module::highShelfGainOffset, Update::highShelf },
        { 73, &K720Module::highShelfInvert, Update::none },
        { 45, &K720Module::saturationOn, Update::none },
        { 46, &K720Module::saturationAmount, Update::saturation },
        { 48, &K720Module::harmonicsAmount, Update::harmonics },
        { 50, &K720Module::harmonicsOn, Update::none },
        { 61, &K720Module::dualMono, Update::none },
        { 62, &K720Module::channelMode, Update::none },
    };

    const auto* slot = std::find_if (std::begin (slots), std::end (slots), [index] (const Slot& s)
                                     { return s.index == index; });

    if (slot == std::end (slots))
        return;

    (this->*(slot->field)).store (value);

    switch (slot->update)
    {
        case Update::highBand:
            // Drops the current drift and links the right channel until the next due check in
            // updateDrift draws a new one.
            updateHighBand (0.0f, linkedRight);
            break;
        case Update::highShelf:
            updateHighShelf (0.0f);
            break;
        case Update::saturation:
            // Both drives must be set before setSaturationDrives, which builds the harmonics
            // drives on the values these two stages then hold.
            saturation2.setDrive (driveFor (value, minimumSaturationDrive, saturation2DriveRange));
            saturation1.setDrive (driveFor (value, minimumSaturationDrive, saturation1DriveRange));
            setSaturationDrives (harmonicsAmount.load());
            break;
        case Update::harmonics:
            setSaturationDrives (harmonicsAmount.load());
            break;
        case Update::none:
            break;
    }
}

// The reference pair copies the saturation drives; the driven pair gets up to
// harmonicsDriveRange more at 100 %. Drives are read back after their limits.
void K720Module::setSaturationDrives (float percent) noexcept
{
    const auto drive1 = saturation1.drive;
    const auto drive2 = saturation2.drive;

    harmonicsReference1.setDrive (drive1);
    harmonicsReference2.setDrive (drive2);
    // In single precision the sum is rounded before drive1 is taken off again, so shortening this
    // to the plain constant could change the last bits of the drive. The default amount of 0.8 %
    // adds about 0.00107.
    harmonicsDriven1.setDrive (driveFor (percent, drive1, (drive1 + harmonicsDriveRange) - drive1));
    harmonicsDriven2.setDrive (driveFor (percent, drive2, (drive2 + harmonicsDriveRange) - drive2));
}

// Each check draws its interval drift every block, due or not, so the random
// sequence does not depend on timing.
void K720Module::updateDrift() noexcept
{
    // Separate drifts for left and right need both dualMono and channel mode 0; in the mid/side
    // modes one draw serves both.
    const auto stereo = channelMode.load() == 0.0f;
    const auto separate = isOn (dualMono) && stereo;
    auto& source = *driftSource;
    const auto now = [&source]
    { return source.getMillisecondCounter(); };

    const auto shelfInterval = (float) getSymmetricDrift (shelfIntervalDrift, source);

    // The timestamps start at 0, so the first block finds each check due once the counter has
    // passed its interval. That is how the low and mid bands get their first settings.
    if (isDue (now(), lastShelfDriftTime, shelfInterval, shelfIntervalMs))
    {
        if (separate)
            updateHighShelf ((float) getSymmetricDrift (shelfDrift, source));

        // Restarted even when the channels are linked and nothing was updated; the shelf then
        // keeps its last cutoffs and gains.
        lastShelfDriftTime = now();
    }

    const auto inputInterval = getSymmetricDrift (filterIntervalDrift, source);

    if (isDue (now(), lastInputDriftTime, inputInterval, filterIntervalMs))
    {
        // One draw moves frequency, gain and Q together, and the right channel follows the left in
        // every mode.
        updateInputFilter ((float) getSymmetricDrift (stereo ? inputDriftStereo : inputDriftMidSide, source), linkedRight);
        lastInputDriftTime = now();
    }

    // The low band uses one amount for both its interval and its settings; the input, mid and high
    // checks take filterIntervalDrift for the interval.
    const auto lowInterval = (float) getSymmetricDrift (lowDrift, source);

    if (isDue (now(), lastLowDriftTime, lowInterval, bandIntervalMs))
    {
        const auto drift = drawDrift (lowDrift, separate, source);
        updateLowBand (drift.left, drift.right);
        lastLowDriftTime = now();
    }

    const auto midInterval = (float) getSymmetricDrift (filterIntervalDrift, source);

    if (isDue (now(), lastMidDriftTime, midInterval, bandIntervalMs))
    {
        const auto drift = drawDrift (midDrift, separate, source);
        updateMidBand (drift.left, drift.right);
        lastMidDriftTime = now();
    }

    const auto highInterval = getSymmetricDrift (filterIntervalDrift, source);

    if (isDue (now(), lastHighDriftTime, highInterval, filterIntervalMs))
    {
        const auto drift = drawDrift (separate ? highDriftSeparate : highDriftLinked, separate, source);
        updateHighBand (drift.left, drift.right);
        lastHighDriftTime = now();
    }
}

// In every update a drift d scales a setting by (1 + d); a right drift of -1
// gives 0, which the filters read as "follow the left channel".
void K720Module::updateInputFilter (float driftLeft, float driftRight) noexcept
{
    // A drift of 0.001 gives 1.001 and moves 10.2 Hz to 10.2102 Hz. The gain is scaled as a linear
    // factor, not in dB.
    const auto left = 1.0f + driftLeft;
    const auto right = 1.0f + driftRight;

    inputFilter.setFrequency (inputFilterFrequency * left, inputFilterFrequency * right);
    inputFilter.setGain (inputFilterGain * left, inputFilterGain * right);
    inputFilter.setQ ((float) (left * inputFilterQ), (float) (right * inputFilterQ));
}

void K720Module::updateLowBand (float driftLeft, float driftRight) noexcept
{
    const auto left = 1.0f + driftLeft;
    const auto right = 1.0f + driftRight;

    lowBandFixed.setQ (lowFixedQ, linkedRight);
    lowBandFixed.setFrequency (lowBandFrequencies[0], linkedRight);
    lowBandFixed.setGain (lowFixedGain, linkedRight);

    // The main peak sits at the table's first step, where the boost is 0 dB.
    lowBandMain.setFrequency (lowBandFrequencies[0] * left, lowBandFrequencies[0] * right);
    // The nominal gain is 1, so the drift factor is itself the gain: 1.001 is a boost of about
    // 0.009 dB.
    lowBandMain.setGain (left, right);
    lowBandMain.setQ (lowBandBoostQ[0] * left, lowBandBoostQ[0] * right);
}

void K720Module::updateMidBand (float driftLeft, float driftRight) noexcept
{
    const auto left = 1.0f + driftLeft;
    const auto right = 1.0f + driftRight;

    midBandFixed.setQ (midFixedQ, linkedRight);
    midBandFixed.setFrequency (midFixedFrequency, linkedRight);
    midBandFixed.setGain (midFixedGain, linkedRight);

    midBandMain.setFrequency (midMainFrequency * left, midMainFrequency * right);
    midBandMain.setGain (left, right);
    midBandMain.setQ (midMainQ * left, midMainQ * right);
}

void K720Module::updateHighBand (float driftLeft, float driftRight) noexcept
{
    const auto left = 1.0f + driftLeft;
    const auto right = 1.0f + driftRight;

    highBandFixed.setQ (highFixedQ, linkedRight);
    highBandFixed.setFrequency (highBandFrequencies[highFixedStep], linkedRight);
    highBandFixed.setGain (highFixedGain, linkedRight);

    // Derived from the fields at each call, so a drift update and a parameter change start from
    // the same base setting.
    const auto setting = getHighBandSetting();
    const auto gain = juce::Decibels::decibelsToGain (setting.levelDb, silentLevelDb);

    highBandMain.setFrequency (setting.frequency * left, setting.frequency * right);
    highBandMain.setGain (gain * left, gain * right);
    highBandMain.setQ (setting.q * left, setting.q * right);
}

// Picks a table segment from the position, interpolates the level with it and derives Q from the
// same step; the frequency has its own step field. Offsets are added last, and the results are not
// limited here.
K720Module::PeakSetting K720Module::getHighBandSetting() const noexcept
{
    const auto position = highBandPosition.load();
    const auto& levels = highBandBoostGainsDb;
    const auto numSegments = levels.size() - 1;

    // The segment comes from the rounded step, not from where the position
    // lies, so the fraction below may fall outside 0..1.
    auto width = 8.333333f;
    // An instance with neither name stays in the last segment whatever the position, so lower
    // positions are extrapolated along its slope.
    size_t step = 11;

    if (name.equalsIgnoreCase ("k720ModuleMid"))
    {
        width = 25.0f;
        // Step and segment width use different scales: position 20 gives step 1, whose segment is
        // 25 to 50, so the fraction is -0.2 and the level 0.545 - 0.2 * 0.513, about 0.443 dB.
        step = tableIndex (std::round (position / 33.3333f), numSegments);
    }
    else if (name.equalsIgnoreCase ("k720ModuleSide"))
    {
        width = 9.090909f;
        step = tableIndex (std::round (position / 10.0f), numSegments);
    }

    const auto start = (float) step * width;
    const auto end = (float) (step + 1) * width;
    const auto levelDb = (levels[step + 1] - levels[step]) * (position - start) / (end - start) + levels[step]
                         + highBandGainOffset.load();

    // Q depends on the step alone, so it jumps between steps while the level moves along within
    // one. Step 6 in the first range gives 0.525 + 1.388 * 0.0206, about 0.554.
    const auto curve = std::pow (juce::jlimit (0.0f, 1.0f, (float) step / (float) numSegments), highBandQCurve);
    const auto pair = 2 * tableIndex (highBandQRange.load(), highBandBoostQ.size() / 2);
    const auto q = highBandBoostQ[pair] + (highBandBoostQ[pair + 1] - highBandBoostQ[pair]) * curve + highBandQOffset.load();

    const auto frequency = highBandFrequencies[tableIndex (highBandFrequencyStep.load(), highBandFrequencies.size())]
                           + highBandFrequencyOffset.load();

    return { frequency, q, levelDb };
}

void K720Module::updateHighShelf (float drift) noexcept
{
    // With highShelfTableSet at 0 the bands keep their last settings and ignore drift too; process
    // still runs them while highShelfOn is set.
    if (! isOn (highShelfTableSet))
        return;

    const auto position = highShelfPosition.load();
    // Position 15 rounds to step 2, whose segment starts at 18.18, so the fraction is about -0.35.
    // Position 100 gives step 10 and a fraction of 1.001, just past the last entry.
    const auto step = tableIndex (std::round (position / shelfIndexDivisor), shelfTables[0].frequencies.size() - 1);
    const auto start = (float) step * shelfStepWidth;
    const auto end = (float) ((double) (step + 1) * shelfStepWidthWide);
    const auto scale = 1.0f + drift;

    const auto interpolate = [&] (const std::array<float, 12>& table)
    {
        return (table[step + 1] - table[step]) * (position - start) / (end - start) + table[step];
    };

    for (size_t band = 0; band < numShelfBands; ++band)
    {
        const auto& tables = shelfTables[band];
        // The offset counts double: 3 raises the level by 6 dB.
        const auto levelDb = interpolate (tables.gainsDb) + 2.0f * highShelfGainOffset.load();

        // The cutoff applies at once, whereas the gain is a target that the band ramps to during
        // its next pass.
        shelfBands[band].setCutoff ((interpolate (tables.frequencies) + highShelfFrequencyOffset.load()) * scale);
        shelfBands[band].setTargetGain (juce::Decibels::decibelsToGain (levelDb, silentLevelDb) * scale);
    }
}

// Covers the shelf bands and peak filters only; the saturation stages and drift timers stay as
// they are.
void K720Module::clearFilterState() noexcept
{
    for (auto& band : shelfBands)
        band.clearState();

    for (auto* filter : { &inputFilter, &lowBandMain, &lowBandFixed, &midBandMain, &midBandFixed, &highBandMain, &highBandFixed })
        filter->clearState();
}
