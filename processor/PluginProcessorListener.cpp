/*
 * Turns parameter changes into settings on the audio objects in two steps. parameterChanged()
 * stores the new value in its mirror and sets a bit in pendingArms; applyPendingArms() later takes
 * the whole mask and calls runArm() for the bits it finds. The arms read their values back from
 * the mirrors, so the latest value counts, not the number of changes. The filters have a second
 * route: updateDrift() calls the same update functions at varying intervals with random
 * deviations, and needs driftSource to be set beforehand.
 */
#include "processor/PluginProcessor.h"

#include "dsp/RandomDrift.h"

#include <cmath>

namespace
{
// The parameters with a mirror, in layout order. InfoDump and GR have none:
// their mirrors only seed the defaults of their parameters.
enum ListenedParameter : int
{
    // These values are both indexes into mirrorBindings() and bit numbers in pendingArms: osArm,
    // value 3, means table entry 3 and mask 8. A new entry needs the same position in both lists,
    // and the 28 present ones leave little room in a 32-bit mask.
    bypassArm,
    phaseArm,
    osTypeArm,
    osArm,
    deltaArm,
    o2SwitchArm,
    oomphSwitchArm,
    poomphSwitchArm,
    satPositionArm,
    routeSwitchArm,
    sweetSwitchArm,
    modArm,
    saturationArm,
    oomphArm,
    poomphArm,
    gainInArm,
    mixArm,
    mainOutArm,
    o2Arm,
    clipperArm,
    sweetArm,
    sweetFineArm,
    clipperSwitchArm,
    clipperOutGainArm,
    dualMonoArm,
    oomphSmoothingArm,
    poomphSmoothingArm,
    clipKneeArm,
    numListenedParameters
};

// The id is held by reference, so its string must outlive the table. The mirror is a pointer to
// member, which lets one static table serve every processor instance.
struct MirrorBinding
{
    const juce::String& id;
    std::atomic<float> ParameterMirrors::*mirror;
};

const std::array<MirrorBinding, numListenedParameters>& mirrorBindings()
{
    static const std::array<MirrorBinding, numListenedParameters> bindings { {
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

// The position found is also the ListenedParameter value. Ids outside the table yield -1, which
// callers must test before indexing or shifting with it.
int findListenedParameter (const juce::String& parameterId)
{
    const auto& bindings = mirrorBindings();

    for (size_t index = 0; index < bindings.size(); ++index)
        if (parameterId == bindings[index].id)
            return static_cast<int> (index);

    return -1;
}

// Lists the settings computeReportedLatency() reads from the mirrors. If that figure comes to
// depend on another parameter, add it here, or the host would not hear of the change.
bool changesLatency (int parameter)
{
    return parameter == bypassArm || parameter == osTypeArm || parameter == osArm || parameter == clipperSwitchArm;
}

constexpr auto isOn = ParameterMirrors::isOn;

// dB to gain in single precision, as the gains have always been computed; at
// or below -100 dB the gain is exactly 0.
double decibelsToGain (float decibels)
{
    // The factor 0.05 is 1/20, so -6 dB gives 10^-0.3, about 0.501. Without the cut-off, -100 dB
    // would give 0.00001 rather than silence.
    return decibels <= -100.0f ? 0.0 : static_cast<double> (std::pow (10.0f, decibels * 0.05f));
}

constexpr float goldenRatio = 1.618f;
constexpr double driftPeriodMs = 120.0;
constexpr double driftAmount = 0.15;
constexpr double dualMonoDriftAmount = 0.0927;

// An attenuation bank: one cut at the lowest step, lowered by up to 5 dB as the
// attenuation goes from 0 to 100. Applying once after setting every field ends
// in the same filter settings as applying after each.
void setAttenuation (DriftFilter& bank, float frequency, float attenuation)
{
    bank.frequency = frequency;
    bank.qPair = 0;
    bank.gainStep = 0;
    // Works out to minus attenuation / 20: 0 gives 0 dB, 50 gives -2.5 dB and 100 gives -5 dB.
    bank.gainOffsetDb = -5.0f - (attenuation * 5.0f / 100.0f - 5.0f);
    bank.applyParameters (0.0f, -1.0f);
}

// The Sweet knob's travel is skewed so that most of it sits at low settings.
const juce::NormalisableRange<double> sweetRange { 0.0, 100.0, 0.001, 1.618 };
} // namespace

void PluginProcessor::parameterChanged (const juce::String& parameterId, float newValue)
{
    // The host-save request and the published gain reduction are no settings
    // of the user's: the host hears of them, the preset stays unmodified.
    if (parameterId != infoDumpId && parameterId != gainReductionId)
        parametersChangedFlag.store (true);

    const auto parameter = findListenedParameter (parameterId);

    if (parameter < 0)
        return;

    (mirrors.*mirrorBindings()[static_cast<size_t> (parameter)].mirror).store (newValue);

    // The host learns the new latency from the message thread; the delay lines
    // and the oversamplers follow on the audio thread.
    if (changesLatency (parameter))
        latencyReport.triggerAsyncUpdate();

    // Must come after the mirror store, so that whoever sees the bit also sees the new value.
    // Repeated changes before the next applyPendingArms() set the same bit and lead to one run.
    pendingArms.fetch_or (1u << parameter);
}

void PluginProcessor::applyPendingArms()
{
    // Reads and clears the mask in one atomic step, so a change arriving during the loop sets its
    // bit again for the next call. Arms run in enum order, not in order of arrival.
    const auto arms = pendingArms.exchange (0);

    for (int parameter = 0; parameter < numListenedParameters; ++parameter)
        if ((arms & (1u << parameter)) != 0)
            runArm (parameter);
}

void PluginProcessor::runArm (int parameter)
{
    const auto& m = mirrors;

    switch (parameter)
    {
        case bypassArm:
            if (isOn (m.bypass))
            {
                pendingLevelDrop.store (true);
                clipper->gainReduction.setTargetValue (0.0);
            }
            // Needed in both directions. updateLatency() is skipped while Bypass is on, so
            // oversampling changes made in the meantime take effect when it is turned off.
            onOversamplingChanged();
            break;

        case osTypeArm:
        case osArm:
            onOversamplingChanged();
            break;

        case oomphSwitchArm:
            // Has to precede the update, which asks isBypassed() to pick the frequency of
            // oomphDrift.
            oomphFilter->setBypassed (! isOn (m.oomphSwitch));
            updateOomphFilter (0.0f, -1.0f);
            break;

        case poomphSwitchArm:
            poomphFilter->setBypassed (! isOn (m.poomphSwitch));
            updatePoomphFilter (0.0f, -1.0f);
            break;

        case modArm:
            updateInputSaturation (m.inDrive.load());
            break;

        case saturationArm:
        {
            const auto sat = m.sat.load();
            // One value feeds two stages: the first takes up to 1, the second the excess. A value
            // of 1.4 gives drives of 1.0 and 0.4, while 0.6 gives 0.6 and 0.
            satA->setDrive (std::min (1.0f, sat));
            satB->setDrive (sat > 1.0f ? sat - 1.0f : 0.0f);
            break;
        }

        case oomphArm:
        case oomphSmoothingArm:
            updateOomphFilter (0.0f, -1.0f);
            break;

        case poomphArm:
        case poomphSmoothingArm:
            updatePoomphFilter (0.0f, -1.0f);
            break;

        case gainInArm:
            inputGain->setTarget (decibelsToGain (m.inDrive.load()));
            updateInputSaturation (m.inDrive.load());
            break;

        case mixArm:
            dryWet->setMix (m.mix.load());
            break;

        case mainOutArm:
            outputGain->setTarget (decibelsToGain (m.mainOut.load()));
            break;

        case o2Arm:
            updateO2 (m.o2.load());
            break;

        case clipperArm:
            clipper->ceilingDb = static_cast<double> (m.clip.load());
            break;

        case sweetArm:
        case sweetFineArm:
            updateSweet();
            break;

        case clipperSwitchArm:
            clipper->gainReduction.setTargetValue (0.0);
            onOversamplingChanged();
            break;

        case clipperOutGainArm:
            clipper->outputGainDb = static_cast<double> (m.clipOut.load());
            break;

        case dualMonoArm:
            clipper->toneLow.independentDrift = isOn (m.dualMono);
            clipper->toneHigh.independentDrift = isOn (m.dualMono);
            break;

        case clipKneeArm:
            clipper->kneeDb = static_cast<double> (m.clipKnee.load());
            break;

        default: // the chain reads these switches' mirrors itself
            break;
    }
}

void PluginProcessor::updateInputSaturation (float inDriveValue)
{
    const auto modOn = isOn (mirrors.mod);
    const auto sineDriveFull = firstSatDrives[modOn ? 0 : 2];
    const auto softDriveFull = firstSatDrives[modOn ? 1 : 3];

    float sineDrive, softDrive, makeupDb;

    // Above 0 dB the drives stay at full. The other branch reaches the same figures at t = 1, for
    // example -(0.1 + 1.6) = -1.7, so nothing jumps at 0 dB. A constant changed in one branch must
    // be matched in the other.
    if (mirrors.inDrive.load() > 0.0f)
    {
        sineDrive = sineDriveFull;
        softDrive = softDriveFull;
        makeupDb = modOn ? -1.7f : -4.3f;
    }
    else
    {
        // 0 at the bottom of the IN Drive range, 1 at 0 dB.
        const auto t = (inDriveValue - inDriveMinimum) / (0.0f - inDriveMinimum);
        sineDrive = sineDriveFull * t;

        if (modOn)
        {
            softDrive = 0.01f + (softDriveFull - 0.01f) * t;
            makeupDb = -(0.1f + 1.6f * t);
        }
        else
        {
            softDrive = 0.2f + (softDriveFull - 0.2f) * t;
            makeupDb = -(1.8f + 2.5f * t);
        }
    }

    firstSatA->setDrive (sineDrive);
    firstSatB->setDrive (softDrive);
    firstSatMakeupDb = makeupDb;
    // updateO2() reads back the drives just set on firstSatA and firstSatB, so it has to run after
    // them.
    updateO2 (mirrors.o2.load());
}

void PluginProcessor::updateO2 (float o2Value)
{
    // The reference pair copies the first saturation pair; the raised pair adds
    // up to 0.11 of drive at full O2.
    constexpr float raisedDriveSpan = 0.22f;
    const auto softDrive = firstSatB->drive;
    const auto sineDrive = firstSatA->drive;

    o2Sat[0]->setDrive (softDrive);
    o2Sat[2]->setDrive (sineDrive);
    o2Gain = 1.0f;

    const auto amount = o2Value * 50.0f / 100.0f;
    // Apart from rounding, the inner bracket is just raisedDriveSpan. At an O2 of 40, amount is 20
    // and the drive rises by 0.22 * 0.2 = 0.044.
    o2Sat[1]->setDrive (softDrive + ((softDrive + raisedDriveSpan) - softDrive) * amount / 100.0f);
    o2Sat[3]->setDrive (sineDrive + ((sineDrive + raisedDriveSpan) - sineDrive) * amount / 100.0f);
}

void PluginProcessor::updateOomphFilter (float driftLeft, float driftRight)
{
    const auto frequency = mirrors.oomph.load();
    const auto attenuation = mirrors.oomphAttn.load();

    setAttenuation (*oomphAttnDrift, frequency / goldenRatio, attenuation);

    // A boost factor from 1.014 at 10 Hz to 1.7 at 45 Hz.
    const auto gain = (frequency - 10.0f) * 0.686f / 35.0f + 1.014f;
    // Drifts are relative: at 30 Hz a left drift of 0.1 gives 33 Hz and lifts the gain from 1.406
    // to about 1.547. A right drift of -1 makes both right-hand arguments 0.
    oomphFilter->setFrequency (frequency * (1.0f + driftLeft), frequency * (1.0f + driftRight));
    oomphFilter->setGain (gain * (1.0f + driftLeft), gain * (1.0f + driftRight));

    // Follows the knob without the drift: 30 Hz gives 48.54 Hz. While bypassed it rests at 16.18
    // Hz, as for a 10 Hz setting.
    oomphDrift->frequency = oomphFilter->isBypassed() ? 16.18f : frequency * goldenRatio;
    oomphDrift->applyParameters (0.0f, -1.0f);
}

void PluginProcessor::updatePoomphFilter (float driftLeft, float driftRight)
{
    const auto frequency = mirrors.poomph.load();
    const auto attenuation = mirrors.poomphAttn.load();

    const auto gain = (frequency - 45.0f) * 0.686f / 37.0f + 1.014f;
    poomphFilter->setFrequency (frequency * (1.0f + driftLeft), frequency * (1.0f + driftRight));
    poomphFilter->setGain (gain * (1.0f + driftLeft), gain * (1.0f + driftRight));

    // Divides where the Oomph counterpart multiplies, so this frequency lies below the knob's: 60
    // Hz gives about 37.1 Hz.
    poomphDrift->frequency = frequency / goldenRatio;
    poomphDrift->applyParameters (0.0f, -1.0f);

    setAttenuation (*poomphAttnDrift, frequency / goldenRatio, attenuation);
}

void PluginProcessor::setInputFilterDrift (float driftLeft, float driftRight)
{
    constexpr float frequency = 7.83f;
    constexpr double quality = 0.931236;
    const auto gain = std::pow (10.0f, 0.01f);

    inputFilter->setFrequency (frequency * (1.0f + driftLeft), frequency * (1.0f + driftRight));
    inputFilter->setGain (gain * (1.0f + driftLeft), gain * (1.0f + driftRight));
    inputFilter->setQ (static_cast<float> (quality * (1.0 + static_cast<double> (driftLeft))),
                       static_cast<float> (quality * (1.0 + static_cast<double> (driftRight))));
}

void PluginProcessor::updateDrift()
{
    auto& source = *driftSource;
    // Drawn anew on every call, so the interval itself wanders: a drift of 0.1 gives 132 ms. The
    // draw happens even when the function then returns early.
    const auto period = (1.0 + getRandomDrift (driftAmount, source)) * driftPeriodMs;
    const auto now = source.getMillisecondCounter();

    if (static_cast<double> (now - lastDriftTime) < period)
        return;

    const auto draw = [&source] (double amount)
    { return static_cast<float> (getRandomDrift (amount, source)); };

    if (! isOn (mirrors.dualMono))
    {
        setInputFilterDrift (draw (driftAmount), -1.0f);
        updateOomphFilter (draw (driftAmount), -1.0f);
        updatePoomphFilter (draw (driftAmount), -1.0f);
    }
    else
    {
        setInputFilterDrift (draw (dualMonoDriftAmount), -1.0f);
        updateOomphFilter (draw (dualMonoDriftAmount), -1.0f);
        // C++ leaves the evaluation order of call arguments unspecified, so naming the draws fixes
        // their sequence. The first goes to the right side, which only here gets a drift of its
        // own instead of -1.
        const auto first = draw (driftAmount);
        const auto second = draw (driftAmount);
        updatePoomphFilter (second, first);
    }

    lastDriftTime = source.getMillisecondCounter();
}

// Keeps a pointer without taking ownership, so the source must outlive its use here. The filters,
// modules and clipper must already exist, since they are dereferenced straight away.
void PluginProcessor::setDriftSource (DriftSource& source)
{
    driftSource = &source;

    for (auto* filter : { oomphDrift.get(), oomphAttnDrift.get(), poomphDrift.get(), poomphAttnDrift.get() })
        filter->setDriftSource (source);

    for (auto* module : { moduleMid.get(), moduleSide.get(), moduleStereo.get() })
        module->setDriftSource (source);

    clipper->setDriftSource (source);
}

void PluginProcessor::updateSweet()
{
    // Scaled in double, then rounded to float once.
    const auto proportion = sweetRange.convertTo0to1 (static_cast<double> (mirrors.sweet.load()));
    // The skew is an exponent: a setting of 50 gives 0.5^1.618, about 0.326, hence a width of
    // about 35.7 and a q of about 0.357. At 0 the width is still 4.7.
    const auto sweet = static_cast<float> (100.0 * proportion);
    const auto width = sweet * 95.3f / 100.0f + 4.7f;
    const auto q = width / 100.0f;
    const auto fineGain = static_cast<float> (decibelsToGain (mirrors.sweetFine.load()));

    moduleMid->setParameter (38, width);
    moduleMid->setParameter (48, 25.0f * q);
    moduleMid->setParameter (46, 19.9f * q);
    moduleMid->setParameter (39, fineGain);

    moduleSide->setParameter (38, width);
    moduleSide->setParameter (48, 100.0f * q);
    moduleSide->setParameter (46, 100.0f * q);
    moduleSide->setParameter (39, fineGain);

    moduleStereo->setParameter (42, width);
}
