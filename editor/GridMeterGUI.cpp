/*
 * Shows levels, loudness and a glowing picture, refreshed by a 30 ms timer. Each tick copies the
 * processor's readings into members, turns them into texts and opacities, and invalidates just the
 * areas where these differ from what was last shown. Painting then draws from shownTexts and
 * shownGlow without taking readings itself. Timer callbacks and painting both run on the message
 * thread, so this state needs no lock. The two strip meters run on timers of their own and pull
 * their values through the sources made here.
 */
#include "editor/GridMeterGUI.h"

#include "editor/Filmstrip.h"
#include "editor/PanelLayout.h"
#include "editor/WindowSize.h"

#include <BinaryData.h>

#include <cmath>

namespace
{
// The read-outs are placed on the editor's base window, the meters and the
// picture on the panel's own design size.
const auto panelWidth = PanelLayout::levelPanel.getWidth();
const auto panelHeight = PanelLayout::levelPanel.getHeight();

constexpr float floorDb = -60.0f;

// The mid picture fades in up to this glow level, the max picture above it.
constexpr float midGlowLimit = 0.9f;
constexpr float maxGlowSpan = 1.0f - midGlowLimit;

const auto readOutColour = juce::Colours::yellow.withBrightness (0.96f);

// The read-outs in the order of GridMeterGUI::readOutTexts.
constexpr std::array<juce::Point<int>, 9> readOutCorners { PanelLayout::loudnessReadout, PanelLayout::peakInReadout,
                                                           PanelLayout::peakOutReadout, PanelLayout::rmsInLeftReadout,
                                                           PanelLayout::rmsInRightReadout, PanelLayout::rmsInReadout,
                                                           PanelLayout::rmsOutLeftReadout, PanelLayout::rmsOutRightReadout,
                                                           PanelLayout::rmsOutReadout };

// Anti-aliased glyph edges may reach a pixel past their cell.
constexpr int textBleed = 2;

// Products of integers, quotients in single precision, truncated.
int scaled (int value, int size, float designSize)
{
    // For example, 10 on a design size of 200 becomes 16 at a size of 333 (3330 / 200 = 16.65).
    // The product is formed as an int and has to fit in one.
    return static_cast<int> (static_cast<float> (value * size) / designSize);
}
} // namespace

// A GridMeter calls its sources while it is being constructed, so processorRef must be declared
// before the meters in the class. getLevel is declared after them and is not yet usable at that
// moment, which is why the sources go to the processor directly.
GridMeterGUI::GridMeterGUI (PluginProcessor& pluginProcessor, LevelGetter levelGetter) :
    juce::AudioProcessorEditor (pluginProcessor),
    processorRef (pluginProcessor),
    inputMeter (levelSource (Globals::input), peakSource (Globals::input)),
    outputMeter (levelSource (Globals::output), peakSource (Globals::output)),
    getLevel (std::move (levelGetter)),
    dimPicture (LAFs::loadPicture ({ BinaryData::TRNSF1_dim_png, BinaryData::TRNSF1_dim_pngSize })),
    midPicture (LAFs::loadPicture ({ BinaryData::TRNSF2_mid_png, BinaryData::TRNSF2_mid_pngSize })),
    maxPicture (LAFs::loadPicture ({ BinaryData::TRNSF3_max_png, BinaryData::TRNSF3_max_pngSize }))
{
    addAndMakeVisible (inputMeter);
    addAndMakeVisible (outputMeter);

    // The ramp length is a count of steps, here one second of samples.
    glow.reset (static_cast<int> (std::floor (processorRef.getSampleRate())));
    // Gives painting something to draw before the first tick: "-inf" for the loudness and "-100.0"
    // for the levels, from the members' initial values.
    shownTexts = readOutTexts();

    startTimer (readOutTimer, readOutTimerMilliseconds);
}

// The strip follows the fast records, the peak LED the held peaks; both show
// the mean of the two channels of a stereo bus.
MeterValueSource GridMeterGUI::levelSource (Globals::MeasuringPoints point)
{
    return [this, point]
    { return processorRef.getAveragedLevel (false, point); };
}

MeterValueSource GridMeterGUI::peakSource (Globals::MeasuringPoints point)
{
    return [this, point]
    { return processorRef.getMeterLevel (true, point, Globals::peak, 0); };
}

// The two ranges join without a jump, since a level of 0.9 gives 1 and 0 from the second branch. A
// level of 0.45 gives a mid opacity of 0.5 and no max; 0.95 gives a full mid and about 0.5 for
// max.
std::pair<float, float> GridMeterGUI::glowOpacities (float glowLevel)
{
    if (glowLevel < midGlowLimit)
        return { juce::jmin (1.0f, glowLevel / midGlowLimit), 0.0f };

    return { 1.0f, juce::jmin (1.0f, (glowLevel - midGlowLimit) / maxGlowSpan) };
}

void GridMeterGUI::placeMeter (juce::Rectangle<float> area, Gui::GridMeter& meter)
{
    // Rounded to whole design pixels first, as scaled takes integers.
    const auto part = area.toNearestInt();
    meter.setBounds (scaled (part.getX(), getWidth(), panelWidth),
                     scaled (part.getY(), getHeight(), panelHeight),
                     scaled (part.getWidth(), getWidth(), panelWidth),
                     scaled (part.getHeight(), getHeight(), panelHeight));
}

// Only the child meters need placing. The read-out cells and the picture area are worked out from
// the current size each time they are used.
void GridMeterGUI::resized()
{
    placeMeter (PanelLayout::inputMeterInPanel, inputMeter);
    placeMeter (PanelLayout::outputMeterInPanel, outputMeter);
}

// Painting and the timer's repaint requests both take their cell from here, so the area
// invalidated matches the one drawn.
juce::Rectangle<int> GridMeterGUI::readOutCell (juce::Point<int> corner) const
{
    constexpr auto baseWidth = static_cast<float> (WindowSize::baseWidth);
    constexpr auto baseHeight = static_cast<float> (WindowSize::baseHeight);

    return { scaled (corner.x, getWidth(), baseWidth), scaled (corner.y, getHeight(), baseHeight),
             scaled (PanelLayout::readoutWidth, getWidth(), baseWidth), scaled (PanelLayout::readoutHeight, getHeight(), baseHeight) };
}

// Stays in fractions of a pixel, unlike the read-out cells, so a repaint has to round it outwards.
juce::Rectangle<float> GridMeterGUI::pictureArea() const
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto& picture = PanelLayout::transformerInPanel;
    return { width * picture.getX() / panelWidth, height * picture.getY() / panelHeight,
             width * picture.getWidth() / panelWidth, height * picture.getHeight() / panelHeight };
}

void GridMeterGUI::drawCellText (juce::Graphics& g, const juce::String& text, juce::Point<int> corner)
{
    const auto cell = readOutCell (corner);
    g.setColour (readOutColour);
    // The text height follows the cell, so the read-outs grow with the panel.
    font.setHeight (static_cast<float> (cell.getHeight()));
    g.setFont (font);
    g.drawFittedText (text, cell, juce::Justification::centred, 1, 0.0f);
}

juce::String GridMeterGUI::getLoudnessText() const
{
    return loudnessAverage.has_value() ? juce::String (*loudnessAverage, 1) : juce::String ("-inf");
}

// The order must match readOutCorners, since painting and the timer pair the two by index. Where
// one read-out covers both channels it shows the louder: -12.3 and -10.1 give "-10.1".
GridMeterGUI::ReadOutTexts GridMeterGUI::readOutTexts() const
{
    const auto text = [] (float value)
    { return juce::String (value, 1); };

    return { getLoudnessText(),
             text (juce::jmax (peakInputLeft, peakInputRight)),
             text (juce::jmax (peakOutputLeft, peakOutputRight)),
             text (rmsInputLeft),
             text (rmsInputRight),
             text (juce::jmax (rmsInputLeft, rmsInputRight)),
             text (rmsOutputLeft),
             text (rmsOutputRight),
             text (juce::jmax (rmsOutputLeft, rmsOutputRight)) };
}

void GridMeterGUI::paint (juce::Graphics& g)
{
    for (size_t i = 0; i < readOutCorners.size(); ++i)
        drawCellText (g, shownTexts[i], readOutCorners[i]);

    const auto area = pictureArea();
    // Images are drawn with the opacity of the current colour. The read-outs above leave an opaque
    // one set, so the dim picture is drawn in full as the base for the two glow layers.
    g.drawImage (dimPicture, area, juce::RectanglePlacement::stretchToFit);

    const auto [midOpacity, maxOpacity] = shownGlow;
    g.setOpacity (midOpacity);
    g.drawImage (midPicture, area, juce::RectanglePlacement::stretchToFit);

    if (maxOpacity > 0.0f)
    {
        g.setOpacity (maxOpacity);
        g.drawImage (maxPicture, area, juce::RectanglePlacement::stretchToFit);
    }
}

// Readings at or below the gate still count as ticks but not towards the mean. If 4 of 20 ticks
// pass with -20 each, the result is -80 / 4 = -20. The previous average stays on show until the 20
// ticks, about 600 ms, are over.
void GridMeterGUI::takeLoudnessReading()
{
    // The read-out moves once per loudnessTicks ticks.
    if (const auto reading = processorRef.getLoudness(); reading > LoudnessMeter::absoluteGate)
    {
        loudnessSum += reading;
        ++measuredReadings;
    }

    if (++loudnessCount < loudnessTicks)
        return;

    // With no reading counted the average becomes empty, which also avoids dividing by zero and is
    // written as "-inf".
    loudnessAverage = measuredReadings > 0 ? std::optional<float> (loudnessSum / static_cast<float> (measuredReadings)) : std::nullopt;
    loudnessSum = 0.0f;
    measuredReadings = 0;
    loudnessCount = 0;
}

void GridMeterGUI::followGlow()
{
    // Maps -60 to 0 dB onto 0 to 1: -15 dB gives 0.75 and -3 dB gives 0.95. The max picture
    // therefore starts to show at about -6 dB.
    const auto outputLevel = juce::jlimit (floorDb, 0.0f, processorRef.getAveragedLevel (false, Globals::output));
    glow.setTargetValue ((outputLevel - floorDb) / -floorDb);

    // Every glow ramp is at most this long, so each tick completes it.
    glow.skip (static_cast<int> (processorRef.sampleRate));

    // Drawn opacities are whole steps of 1/255, so a glow that moves less
    // than a step draws nothing new.
    const auto step = [] (float opacity)
    { return std::round (opacity * 255.0f) / 255.0f; };
    const auto [mid, max] = glowOpacities (glow.getCurrentValue());
    const std::pair<float, float> glowNow { step (mid), step (max) };

    // An exact comparison of floats works here because both sides went through the same rounding.
    if (glowNow != shownGlow)
    {
        shownGlow = glowNow;
        repaint (pictureArea().getSmallestIntegerContainer());
    }
}

void GridMeterGUI::timerCallback (int timerId)
{
    if (timerId != readOutTimer)
        return;

    // All readings must be taken before readOutTexts is called, as it builds the texts from these
    // members.
    rmsInputLeft = getLevel (false, Globals::input, Globals::rms, 0);
    rmsInputRight = getLevel (false, Globals::input, Globals::rms, 1);
    rmsOutputLeft = getLevel (false, Globals::output, Globals::rms, 0);
    rmsOutputRight = getLevel (false, Globals::output, Globals::rms, 1);
    peakInputLeft = getLevel (false, Globals::input, Globals::peak, 0);
    peakInputRight = getLevel (false, Globals::input, Globals::peak, 1);
    peakOutputLeft = getLevel (false, Globals::output, Globals::peak, 0);
    peakOutputRight = getLevel (false, Globals::output, Globals::peak, 1);
    takeLoudnessReading();

    const auto texts = readOutTexts();

    for (size_t i = 0; i < texts.size(); ++i)
    {
        // Compares the written text, not the level: a move from -12.31 to -12.34 reads "-12.3"
        // both times and causes no repaint.
        if (texts[i] != shownTexts[i])
        {
            shownTexts[i] = texts[i];
            repaint (readOutCell (readOutCorners[i]).expanded (textBleed));
        }
    }

    // Independent of the readings above, because it fetches the averaged output level itself.
    followGlow();
}
