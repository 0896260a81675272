// The editor repaints only what changed, and nothing when nothing changed: the
// picture that the partial repaints of a run of ticks compose is, after every
// tick, the picture a full repaint draws.

#include "unit/editor/EditorTestSupport.h"
#include "unit/editor/EditorTicks.h"
#include "unit/processor/ProcessorRig.h"
#include "unit/processor/TemporaryDocumentsFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace
{
using namespace EditorTestSupport;

// JUCE resamples a scaled picture slightly differently along the edge of a
// clip region, as the window's own partial repaints do: a pixel there may be
// off by a few levels, which no eye sees; a repaint that was not asked for
// leaves a whole text or frame behind.
constexpr int edgeLevels = 3;

bool samePixel (juce::PixelARGB a, juce::PixelARGB b)
{
    return std::abs (a.getAlpha() - b.getAlpha()) <= edgeLevels && std::abs (a.getRed() - b.getRed()) <= edgeLevels
           && std::abs (a.getGreen() - b.getGreen()) <= edgeLevels && std::abs (a.getBlue() - b.getBlue()) <= edgeLevels;
}

// The first pixel that differs, or none when the pictures are the same.
std::optional<juce::Point<int>> firstDifference (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
    {
        const auto* row = reinterpret_cast<const juce::PixelARGB*> (first.getLinePointer (y));
        const auto* other = reinterpret_cast<const juce::PixelARGB*> (second.getLinePointer (y));

        for (int x = 0; x < a.getWidth(); ++x)
            if (! samePixel (row[x], other[x]))
                return juce::Point<int> { x, y };
    }

    return std::nullopt;
}

// What the screen shows after the window repaints the areas asked for.
void repaintAreas (juce::Component& window, juce::Image& screen, const juce::RectangleList<int>& areas)
{
    for (const auto& area : areas)
        screen.clear (area);

    juce::Graphics g (screen);
    g.reduceClipRegion (areas);
    window.paintEntireComponent (g, false);
}

// One phase of the run: its signal, how many ticks it lasts and what a tick
// of it processes (about 35 ms of audio, the page's timer period).
struct Phase
{
    const char* what;
    double amplitude;
    int ticks;
};

class PartialRepaint : public testing::TestWithParam<juce::Point<int>>
{
protected:
    void runPhase (PluginEditor& editor, RepaintCount& repaints, juce::Image& screen, const Phase& phase)
    {
        for (int tick = 0; tick < phase.ticks; ++tick)
        {
            auto block = sine (blockSize, 997.0, 44100.0, phase.amplitude, phase.amplitude * 0.7);

            for (int i = 0; i < blocksPerTick; ++i)
                rig.processBlock (block);

            tickEditor (editor, rig.processor);
            repaintAreas (editor, screen, repaints.areas);
            repaints.clear();

            const auto difference = firstDifference (screen, paint (editor));
            ASSERT_FALSE (difference.has_value()) << phase.what << ", tick " << tick << ", at " << difference->toString();
        }
    }

    void releaseHolds()
    {
        for (const auto timer : { 6, 7 })
            rig.processor.timerCallback (timer);

        rig.processor.clipper->timerCallback (HClipper::holdTimerId);
    }

    static constexpr int blockSize = 512;
    static constexpr int blocksPerTick = 3;

    TemporaryDocumentsFolder documents;
    ProcessorRig rig;
};

TEST_P (PartialRepaint, ComposedPartialRepaintsAreTheFullPictureAfterEveryTick)
{
    rig.set ({ { clipperSwitchId, 1.0f }, { clipperId, -6.0f } });
    rig.prepare (44100.0, blockSize);
    PluginEditor editor (rig.processor);
    editor.setSize (GetParam().x, GetParam().y);
    auto& repaints = countRepaints (editor);
    auto screen = paint (editor);

    runPhase (editor, repaints, screen, { "silence as the editor opens", 0.0, 25 });
    runPhase (editor, repaints, screen, { "a loud sine into the clipper", 1.0, 30 });
    runPhase (editor, repaints, screen, { "a quiet sine", 0.05, 30 });
    releaseHolds();
    runPhase (editor, repaints, screen, { "the signal stops: holds end, meters fall", 0.0, 90 });

    // Once the loudness window has emptied and everything has fallen, a tick
    // asks for nothing.
    auto silence = ::silence (44100 * 7);
    rig.process (silence, 0, silence.getNumSamples());
    releaseHolds();
    runPhase (editor, repaints, screen, { "silence after the meters fell", 0.0, 100 });

    for (int tick = 0; tick < 20; ++tick)
        tickEditor (editor, rig.processor);

    EXPECT_EQ (repaints.requests, 0) << "an idle editor repaints nothing";
}

INSTANTIATE_TEST_SUITE_P (Sizes, PartialRepaint, testing::Values (juce::Point<int> { 514, 552 }, juce::Point<int> { 1028, 1104 }));
} // namespace
