#include "editor/BrickwallLimiterGRMeter.h"

#include "editor/Filmstrip.h"

#include <BinaryData.h>

#include <cmath>

namespace
{
// The ramp is 1 ms of samples at 44.1 kHz; each tick runs it to its end.
constexpr double rampRate = 44100.0;
constexpr double rampSeconds = 0.001;
constexpr int skippedSteps = 100;

// Frames, were the picture a strip, would step through 0 to 12 dB.
constexpr float frameRangeDb = 12.0f;
constexpr float frameCurve = 0.9f;

constexpr float fontHeightProportion = 0.78f;
constexpr float fontHorizontalScale = 0.7f;
constexpr float textShiftProportion = 0.05f;
} // namespace

namespace Meters
{
BrickwallLimiterGRMeter::BrickwallLimiterGRMeter (MeterValueSource valueSourceToUse, MeterValueSource secondSourceToUse) :
    valueSource (std::move (valueSourceToUse)),
    secondSource (std::move (secondSourceToUse))
{
    displayedValue.reset (rampRate, rampSeconds);

    frames = LAFs::cutFilmstrip (LAFs::loadPicture ({ BinaryData::ICON_21_LMTR_GR_png, BinaryData::ICON_21_LMTR_GR_pngSize }), frameCount);

    startTimer (pollTimer, pollTimerMilliseconds);
}

void BrickwallLimiterGRMeter::resized()
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());

    pictureArea = { 0.0f, 0.0f, width, height };
    // Shifted right and reaching past the edge, so the number sits between the legends.
    textArea = { textShiftProportion * width, 0.0f, width, height };
}

juce::String BrickwallLimiterGRMeter::getShownText() const
{
    return juce::String (displayedValue.getCurrentValue(), 1);
}

int BrickwallLimiterGRMeter::shownFrame() const
{
    const auto value = displayedValue.getCurrentValue();
    const auto proportion = juce::jlimit (0.0f, 1.0f, juce::jmin (value, frameRangeDb) / frameRangeDb);
    return static_cast<int> (std::lround (static_cast<float> (frameCount - 1) * std::pow (proportion, frameCurve)));
}

void BrickwallLimiterGRMeter::paint (juce::Graphics& g)
{
    if (const auto index = shownFrame(); index < frames.size())
        g.drawImage (frames.getReference (index), pictureArea, juce::RectanglePlacement::stretchToFit);

    font.setHeightWithoutChangingWidth (fontHeightProportion * static_cast<float> (getHeight()));
    font.setHorizontalScale (fontHorizontalScale);
    g.setFont (font);
    g.setColour (juce::Colours::limegreen);
    g.drawText (getShownText(), textArea, juce::Justification::centred, true);
}

void BrickwallLimiterGRMeter::timerCallback (int timerId)
{
    if (timerId != pollTimer)
        return;

    const auto textBefore = getShownText();
    const auto frameBefore = shownFrame();
    const auto value = valueSource();

    if (value != previousValue)
        displayedValue.setTargetValue (value);

    // Runs the ramp to its end within the tick.
    displayedValue.skip (skippedSteps);
    previousValue = value;

    // A reading that draws the same picture asks for no repaint.
    if (getShownText() != textBefore || shownFrame() != frameBefore)
        repaint();
}
} // namespace Meters
