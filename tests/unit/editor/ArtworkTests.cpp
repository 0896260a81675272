#include "editor/PanelLayout.h"
#include "editor/PluginEditor.h"
#include "unit/editor/EditorTestSupport.h"
#include "unit/processor/ProcessorTestSupport.h"

#include <BinaryData.h>

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using EditorTestSupport::frameOf;

// How a picture's frames must progress from frame 0 to the last.
enum class Order
{
    none, // a still picture, or frames that are alternatives
    brighter, // frame 1 brighter than frame 0 (a lamp or icon lit)
    turns, // a rotary knob: the marker moves clockwise round the centre
    climbs, // a satellite knob travelling up its arc
    fills, // a value field: the fill grows
    levelRises, // the level strip: more lit rows frame by frame
    peakClimbs // the peak strip: one lit segment, higher frame by frame
};

struct Expected
{
    const char* resource;
    int width;
    int height;
    int frames;
    Order order;
};

// The sizes and frame counts the editor's look-and-feels and meters cut the
// pictures by.
const Expected expectedPictures[] = {
    { "ICON_Close_BTN_png", 58, 76, 2, Order::none },
    { "BTN_LED_green_png", 78, 156, 2, Order::brighter },
    { "BTN_LED_blue_png", 78, 156, 2, Order::brighter },
    { "ICON_01_bypass_png", 60, 76, 2, Order::brighter },
    { "ICON_02_phase_png", 58, 76, 2, Order::brighter },
    { "BTN_DELTA_png", 32, 64, 2, Order::brighter },
    { "ICON_04_os_png", 60, 76, 2, Order::brighter },
    { "ICON_05_os_type_png", 77, 114, 3, Order::none },
    { "BTN_SAT_out_png", 72, 144, 2, Order::brighter },
    { "BTN_SAT_in_png", 72, 144, 2, Order::brighter },
    { "BTN_routing_switch_png", 73, 264, 2, Order::none },
    { "BTN_meter_mode_png", 82, 196, 2, Order::none },
    { "ICON_07_MOD_png", 65, 76, 2, Order::brighter },
    { "ICON_03_dual_mono_png", 58, 76, 2, Order::brighter },
    { "ICON_11_state_switch_png", 96, 76, 2, Order::none },
    { "ICON_12_state_copy_png", 64, 152, 4, Order::brighter },
    { "ICON_13_menu_png", 62, 76, 2, Order::brighter },
    { "ICON_CLIP_BTN_png", 69, 76, 2, Order::brighter },
    { "BTN_PRE_POST_png", 43, 28, 2, Order::none },
    { "ICON_06_save_png", 70, 76, 2, Order::brighter },
    { "ICON_10_save_as_png", 70, 76, 2, Order::brighter },
    { "ICON_07_arrow_LEFT_png", 22, 76, 2, Order::brighter },
    { "ICON_09_arrow_RIGHT_png", 22, 76, 2, Order::brighter },
    { "S_button_png", 50, 48, 2, Order::brighter },
    { "KNB_gain_OUT_png", 108, 13552, 121, Order::turns },
    { "KNB_gain_IN_png", 108, 13552, 121, Order::turns },
    { "KNB_SAT_png", 285, 42431, 151, Order::turns },
    { "KNB_top_OOMPH_png", 133, 18894, 141, Order::turns },
    { "KNB_top_POOMPH_png", 133, 18753, 141, Order::turns },
    { "KNB_top_SWEET_png", 133, 18894, 141, Order::turns },
    { "KNB_top_O2_png", 93, 13113, 141, Order::turns },
    { "KNB_top_MIX_png", 134, 18753, 141, Order::turns },
    { "ICON_20_LMTR_threshold_png", 104, 3434, 101, Order::fills },
    { "ICON_19_OUT_png", 116, 3842, 113, Order::fills },
    { "SLD_smooth_png", 88, 17280, 80, Order::climbs },
    { "SLD_O2_fine_png", 88, 17280, 80, Order::climbs },
    { "ICON_KNEE_slider_png", 116, 3842, 113, Order::fills },
    { "ICON_21_LMTR_GR_png", 104, 34, 1, Order::none },
    { "MTR_level_strip_png", 46, 29600, 80, Order::levelRises },
    { "MTR_peak_strip_png", 46, 14800, 40, Order::peakClimbs },
    { "TRNSF1_dim_png", 260, 412, 1, Order::none },
    { "TRNSF2_mid_png", 260, 412, 1, Order::none },
    { "TRNSF3_max_png", 260, 412, 1, Order::none },
    { "logo_png", 512, 512, 1, Order::none },
    { "K72_background_png", 1028, 1104, 1, Order::none },
};

juce::Image load (const char* resource)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resource, size);
    return data != nullptr ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
}

void PrintTo (const Expected& expected, std::ostream* out)
{
    *out << expected.resource;
}

// How strongly a pixel lights over black: its brightest channel, so a red
// lamp counts as lit as much as a gold one.
float shownBrightness (juce::Colour colour)
{
    return colour.getBrightness() * colour.getFloatAlpha();
}

float meanBrightness (const juce::Image& image)
{
    double sum = 0.0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            sum += shownBrightness (image.getPixelAt (x, y));
    return (float) (sum / (image.getWidth() * image.getHeight()));
}

// Where a moving part sits in a frame: the centroid of the pixels that differ
// from the per-pixel median over many frames, which holds the parts that stay.
class MovingPart
{
public:
    MovingPart (const juce::Image& filmstrip, int frameCount) :
        strip (filmstrip), frames (frameCount)
    {
        constexpr int samples = 15;
        const auto frame0 = frameOf (strip, frames, 0);
        width = frame0.getWidth();
        height = frame0.getHeight();
        std::vector<juce::Image> sampled;
        for (int i = 0; i < samples; ++i)
            sampled.push_back (frameOf (strip, frames, i * (frames - 1) / (samples - 1)));
        still.resize ((size_t) (width * height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                std::vector<float> values;
                for (const auto& frame : sampled)
                    values.push_back (shownBrightness (frame.getPixelAt (x, y)));
                std::nth_element (values.begin(), values.begin() + samples / 2, values.end());
                still[(size_t) (y * width + x)] = values[samples / 2];
            }
    }

    juce::Point<float> centroid (int index) const
    {
        const auto frame = frameOf (strip, frames, index);
        double sumX = 0.0, sumY = 0.0, count = 0.0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (std::abs (shownBrightness (frame.getPixelAt (x, y)) - still[(size_t) (y * width + x)]) > 0.2f)
                {
                    sumX += x;
                    sumY += y;
                    count += 1.0;
                }
        return count > 0.0 ? juce::Point<float> ((float) (sumX / count), (float) (sumY / count)) : juce::Point<float>();
    }

    // Clockwise from 6 o'clock, in degrees: about 30 at 7 o'clock, 330 at 5.
    float clockwiseAngle (int index) const
    {
        const auto offset = centroid (index) - juce::Point<float> ((float) width * 0.5f, (float) height * 0.5f);
        auto degrees = juce::radiansToDegrees (std::atan2 (-offset.x, offset.y));
        return degrees < 0.0f ? degrees + 360.0f : degrees;
    }

private:
    juce::Image strip;
    int frames;
    int width = 0, height = 0;
    std::vector<float> still;
};

std::vector<int> sampleFrames (int frames)
{
    std::vector<int> indices;
    for (int i = 0; i < 10; ++i)
        indices.push_back (i * (frames - 1) / 9);
    return indices;
}

int litRows (const juce::Image& frame)
{
    int rows = 0;
    for (int y = 0; y < frame.getHeight(); ++y)
    {
        float brightest = 0.0f;
        for (int x = 0; x < frame.getWidth(); ++x)
            brightest = std::max (brightest, shownBrightness (frame.getPixelAt (x, y)));
        rows += brightest > 0.45f ? 1 : 0;
    }
    return rows;
}

class Artwork : public testing::TestWithParam<Expected>
{
};

TEST_P (Artwork, DecodesToItsSizeAndDividesIntoItsFrames)
{
    const auto& expected = GetParam();
    const auto image = load (expected.resource);
    ASSERT_TRUE (image.isValid()) << expected.resource;
    EXPECT_EQ (image.getWidth(), expected.width);
    EXPECT_EQ (image.getHeight(), expected.height);
    EXPECT_EQ (image.getHeight() % expected.frames, 0);
}

TEST_P (Artwork, FramesProgressInTheirOrder)
{
    const auto& expected = GetParam();
    const auto strip = load (expected.resource);
    ASSERT_TRUE (strip.isValid());
    const auto frames = expected.frames;

    switch (expected.order)
    {
        case Order::none:
            break;
        case Order::brighter:
            for (int off = 0; off + 1 < frames; off += 2)
                EXPECT_GT (meanBrightness (frameOf (strip, frames, off + 1)), meanBrightness (frameOf (strip, frames, off)) * 1.1f) << "frame " << off + 1;
            break;
        case Order::turns:
        {
            const MovingPart marker (strip, frames);
            float previous = -1.0f;
            for (const auto index : sampleFrames (frames))
            {
                const auto angle = marker.clockwiseAngle (index);
                EXPECT_GT (angle, previous) << "frame " << index;
                previous = angle;
            }
            EXPECT_LT (marker.clockwiseAngle (0), 60.0f);
            EXPECT_GT (marker.clockwiseAngle (frames - 1), 300.0f);
            break;
        }
        case Order::climbs:
        {
            const MovingPart knob (strip, frames);
            float previous = 1.0e6f;
            for (const auto index : sampleFrames (frames))
            {
                const auto y = knob.centroid (index).y;
                EXPECT_LT (y, previous) << "frame " << index;
                previous = y;
            }
            break;
        }
        case Order::fills:
        {
            float previous = -1.0f;
            for (const auto index : sampleFrames (frames))
            {
                const auto brightness = meanBrightness (frameOf (strip, frames, index));
                EXPECT_GT (brightness, previous) << "frame " << index;
                previous = brightness;
            }
            break;
        }
        case Order::levelRises:
        {
            EXPECT_EQ (litRows (frameOf (strip, frames, 0)), 0);
            int previousRows = 0;
            float previousBrightness = -1.0f;
            for (int index = 0; index < frames; ++index)
            {
                const auto frame = frameOf (strip, frames, index);
                const auto rows = litRows (frame);
                const auto brightness = meanBrightness (frame);
                EXPECT_GE (rows, previousRows) << "frame " << index;
                EXPECT_GT (brightness, previousBrightness) << "frame " << index;
                previousRows = rows;
                previousBrightness = brightness;
            }
            EXPECT_GT (litRows (frameOf (strip, frames, frames - 1)), frameOf (strip, frames, 0).getHeight() / 2);
            break;
        }
        case Order::peakClimbs:
        {
            // Frame 0, the floor, is dark; the others climb.
            EXPECT_EQ (litRows (frameOf (strip, frames, 0)), 0);
            float previous = 1.0e6f;
            for (int index = 1; index < frames; ++index)
            {
                const auto frame = frameOf (strip, frames, index);
                EXPECT_EQ (frame.getPixelAt (0, 0).getAlpha(), 0) << "frame " << index;
                double sumY = 0.0, count = 0.0;
                for (int y = 0; y < frame.getHeight(); ++y)
                    for (int x = 0; x < frame.getWidth(); ++x)
                        if (shownBrightness (frame.getPixelAt (x, y)) > 0.3f)
                        {
                            sumY += y;
                            count += 1.0;
                        }
                ASSERT_GT (count, 0.0) << "frame " << index;
                EXPECT_LT (sumY / count, previous) << "frame " << index;
                previous = (float) (sumY / count);
            }
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (EveryPicture, Artwork, testing::ValuesIn (expectedPictures),
                          [] (const testing::TestParamInfo<Expected>& picture)
                          { return std::string (picture.param.resource); });

TEST (ArtworkSet, HoldsExactlyTheseResourcesAndStaysSmall)
{
    EXPECT_EQ (BinaryData::namedResourceListSize, (int) std::size (expectedPictures));
    size_t total = 0;
    for (const auto& expected : expectedPictures)
    {
        int size = 0;
        EXPECT_NE (BinaryData::getNamedResource (expected.resource, size), nullptr) << expected.resource;
        total += (size_t) size;
    }
    EXPECT_LT (total, (size_t) 12 * 1024 * 1024);
}

#ifdef K72_ARTWORK_GENERATOR
// A cross build draws its pictures with the build machine's generator, which
// the tests of the target machine cannot start; a native build checks it.

// A fresh folder that goes, with whatever was written into it, at the end of the test.
struct ScratchFolder
{
    ScratchFolder() { folder.createDirectory(); }
    ~ScratchFolder() { folder.deleteRecursively(); }
    const juce::File folder = juce::File::createTempFile ("k72art");
};

TEST (ArtworkSet, GeneratorGivesTheEmbeddedBytesAgain)
{
    const ScratchFolder scratch;
    juce::ChildProcess generator;
    ASSERT_TRUE (generator.start (juce::StringArray { K72_ARTWORK_GENERATOR, scratch.folder.getFullPathName() }, 0));
    ASSERT_TRUE (generator.waitForProcessToFinish (120000));
    ASSERT_EQ (generator.getExitCode(), 0u);

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        int size = 0;
        const auto* embedded = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);
        juce::MemoryBlock drawn;
        ASSERT_TRUE (scratch.folder.getChildFile (BinaryData::originalFilenames[i]).loadFileAsData (drawn)) << BinaryData::originalFilenames[i];
        EXPECT_TRUE (drawn.matches (embedded, (size_t) size)) << BinaryData::originalFilenames[i];
    }
}
#endif
} // namespace

namespace
{
// WCAG's relative luminance and contrast ratio.
double luminance (juce::Colour colour)
{
    const auto linear = [] (juce::uint8 channel)
    {
        const auto c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow ((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear (colour.getRed()) + 0.7152 * linear (colour.getGreen()) + 0.0722 * linear (colour.getBlue());
}

double contrast (juce::Colour a, juce::Colour b)
{
    const auto first = luminance (a);
    const auto second = luminance (b);
    return (std::max (first, second) + 0.05) / (std::min (first, second) + 0.05);
}

// A value read-out and the part of its picture it is written over, as shares
// of one frame.
struct ReadOutGround
{
    const char* resource;
    int frames;
    juce::Rectangle<float> textShare;
    juce::Colour text;
    const char* why;
};

TEST (ArtworkContrast, EveryValueReadOutStandsOutFromWhatItIsWrittenOn)
{
    const juce::Colour knobValue { 0xFFFFFF00 }, levelValue = juce::Colours::yellow.withBrightness (0.96f);
    // What shows through the pictures' clear pixels: the footer's dark panel.
    const juce::Colour panel { 0xff141517 };
    const ReadOutGround grounds[] = {
        { "ICON_20_LMTR_threshold_png", 101, { 0.0f, 0.2f, 0.6f, 0.6f }, knobValue, "Clip, over its fill" },
        { "ICON_19_OUT_png", 113, { 0.42f, 0.2f, 0.56f, 0.6f }, knobValue, "Clip Out, over its fill" },
        { "ICON_KNEE_slider_png", 113, { 0.42f, 0.2f, 0.56f, 0.6f }, knobValue, "Clip Knee, over its fill" },
        { "ICON_21_LMTR_GR_png", 1, { 0.3f, 0.2f, 0.4f, 0.6f }, juce::Colours::limegreen, "gain reduction" },
    };

    for (const auto& ground : grounds)
    {
        const auto strip = load (ground.resource);
        ASSERT_TRUE (strip.isValid()) << ground.resource;
        auto lowest = 21.0;

        for (int index = 0; index < ground.frames; ++index)
        {
            const auto frame = frameOf (strip, ground.frames, index);
            const auto area = (ground.textShare * juce::Point<float> ((float) frame.getWidth(), (float) frame.getHeight())).toNearestInt();

            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    lowest = std::min (lowest, contrast (ground.text, panel.overlaidWith (frame.getPixelAt (x, y))));
        }

        EXPECT_GE (lowest, 4.5) << ground.why;
    }

    // The level panel's read-outs, each over its window in the background.
    const auto background = load ("K72_background_png");
    for (const auto& corner : { PanelLayout::loudnessReadout, PanelLayout::peakInReadout, PanelLayout::peakOutReadout, PanelLayout::rmsInLeftReadout,
                                PanelLayout::rmsInRightReadout, PanelLayout::rmsInReadout, PanelLayout::rmsOutLeftReadout,
                                PanelLayout::rmsOutRightReadout, PanelLayout::rmsOutReadout })
    {
        const auto cell = PanelLayout::levelReadout (corner).toNearestInt();
        auto lowest = 21.0;

        for (int y = cell.getY(); y < cell.getBottom(); ++y)
            for (int x = cell.getX(); x < cell.getRight(); ++x)
                lowest = std::min (lowest, contrast (levelValue, background.getPixelAt (x, y)));

        EXPECT_GE (lowest, 4.5) << "the read-out at " << corner.toString();
    }
}
} // namespace

namespace
{
// What a legend shows in the picture, measured in one area that holds it and
// the ground it is written on. The ground is the area's most common shade;
// the lettering's colour is the pixel that stands out from it most; a pixel
// is lettering where it is at least half of the way from the one to the
// other, as a glyph that covers at least half of it draws it.
struct Lettering
{
    int rows = 0; // from the top of the highest glyph to the bottom of the lowest
    bool nearEdge = false; // lettering within 2 px of the area's edge
    double contrast = 1.0; // against the ground, where it comes closest to the lettering
};

float luma (juce::Colour colour)
{
    return 0.2126f * colour.getRed() + 0.7152f * colour.getGreen() + 0.0722f * colour.getBlue();
}

Lettering measureLettering (const juce::Image& picture, juce::Rectangle<int> area)
{
    std::vector<float> shades;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            shades.push_back (luma (picture.getPixelAt (x, y)));

    auto sorted = shades;
    std::nth_element (sorted.begin(), sorted.begin() + (long) sorted.size() / 2, sorted.end());
    const auto ground = sorted[sorted.size() / 2];

    size_t strongest = 0;
    for (size_t i = 0; i < shades.size(); ++i)
        if (std::abs (shades[i] - ground) > std::abs (shades[strongest] - ground))
            strongest = i;
    const auto text = shades[strongest];
    const auto textColour = picture.getPixelAt (area.getX() + (int) strongest % area.getWidth(), area.getY() + (int) strongest / area.getWidth());

    const auto isLettering = [&] (int x, int y)
    {
        if (! area.contains (x, y))
            return false;
        const auto shade = shades[(size_t) ((y - area.getY()) * area.getWidth() + x - area.getX())];
        return text != ground && (shade - (ground + text) * 0.5f) * (text - ground) >= 0.0f;
    };

    Lettering found;
    auto top = -1, bottom = -1;
    std::vector<double> groundContrasts;
    const auto inner = area.reduced (2);

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            if (isLettering (x, y))
            {
                top = top < 0 ? y : top;
                bottom = y;
                found.nearEdge = found.nearEdge || ! inner.contains (x, y);
                continue;
            }

            // The glyphs' soft edges belong to neither.
            auto besideLettering = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    besideLettering = besideLettering || isLettering (x + dx, y + dy);
            if (! besideLettering)
                groundContrasts.push_back (contrast (textColour, picture.getPixelAt (x, y)));
        }

    found.rows = top < 0 ? 0 : bottom - top + 1;
    if (! groundContrasts.empty())
    {
        // The twentieth of the ground closest to the lettering, so that no
        // single stray pixel decides.
        std::nth_element (groundContrasts.begin(), groundContrasts.begin() + (long) groundContrasts.size() / 20, groundContrasts.end());
        found.contrast = groundContrasts[groundContrasts.size() / 20];
    }
    return found;
}

struct Legend
{
    const char* text;
    juce::Rectangle<int> designArea; // holds the legend with 2 px or more of its ground round it, and nothing else
    int leastPixels; // capital height at the base size
};

// The page in one setting of its switches, and the legends that setting shows.
struct PageSetting
{
    const char* name;
    std::vector<std::pair<juce::String, float>> parameters;
    bool slotB;
    std::vector<Legend> legends;
};

// The switches' lettering sits in the same place lit and dark.
const std::vector<Legend> switchLettering {
    { "MOD", { 138, 10, 48, 26 }, 6 },
    { "OS", { 80, 1066, 32, 26 }, 6 },
    { "CLIP", { 310, 1066, 48, 26 }, 6 },
    { "A", { 796, 10, 26, 26 }, 6 },
    { "B", { 844, 10, 22, 26 }, 6 },
    { "OUT on its SAT @ lamp", { 300, 820, 48, 26 }, 6 },
    { "IN on its SAT @ lamp", { 700, 820, 28, 26 }, 6 },
};

std::vector<Legend> joined (std::vector<Legend> first, const std::vector<Legend>& second)
{
    first.insert (first.end(), second.begin(), second.end());
    return first;
}

// Every setting of the switches that changes a legend or a button's
// lettering, and where each legend is, in design units. The first shows every
// legend printed on the panel; the transformer's type plate is decoration and
// not among them.
const PageSetting pageSettings[] = {
    { "lit",
      { { clipperSwitchId, 1.0f }, { osId, 1.0f }, { osTypeId, 0.0f }, { modId, 1.0f }, { satPositionId, 1.0f }, { routeSwitchId, 0.0f } },
      false,
      joined ({
                  { "K72 Dravon", { 382, 64, 276, 42 }, 8 },
                  { "Orvant Kesmir", { 460, 114, 172, 26 }, 6 },
                  { "OOMPH", { 108, 98, 96, 28 }, 8 },
                  { "OOMPH, scale 10", { 100, 250, 36, 28 }, 8 },
                  { "OOMPH, scale 45", { 178, 250, 36, 28 }, 8 },
                  { "POOMPH", { 100, 484, 110, 30 }, 8 },
                  { "POOMPH, scale 45", { 98, 636, 36, 28 }, 8 },
                  { "POOMPH, scale 82", { 178, 636, 36, 28 }, 8 },
                  { "SWEET", { 836, 98, 90, 28 }, 8 },
                  { "SWEET, scale 0", { 832, 250, 20, 28 }, 8 },
                  { "SWEET, scale 100", { 898, 250, 48, 28 }, 8 },
                  { "MIX", { 854, 484, 52, 28 }, 8 },
                  { "MIX, scale DRY", { 816, 636, 52, 28 }, 8 },
                  { "MIX, scale WET", { 892, 636, 58, 28 }, 8 },
                  { "IN DRIVE", { 146, 846, 114, 28 }, 8 },
                  { "IN DRIVE, scale -6", { 154, 976, 32, 26 }, 8 },
                  { "IN DRIVE, scale +24", { 212, 976, 52, 26 }, 8 },
                  { "MAIN OUT", { 774, 846, 128, 30 }, 8 },
                  { "MAIN OUT, scale -24", { 782, 976, 44, 26 }, 8 },
                  { "MAIN OUT, scale +6", { 852, 976, 38, 26 }, 8 },
                  { "ATTN (Oomph)", { 18, 66, 70, 28 }, 8 },
                  { "ATTN (Poomph)", { 18, 454, 70, 28 }, 8 },
                  { "FINE", { 946, 66, 62, 28 }, 8 },
                  { "ON (Oomph)", { 216, 316, 42, 28 }, 8 },
                  { "ON (Poomph)", { 214, 704, 42, 28 }, 8 },
                  { "ON (Sweet)", { 792, 316, 42, 28 }, 8 },
                  { "O2", { 902, 414, 40, 30 }, 8 },
                  { "SAT @ (out)", { 282, 772, 82, 30 }, 8 },
                  { "SAT @ (in)", { 672, 772, 82, 30 }, 8 },
                  { "ROUTE", { 776, 700, 88, 30 }, 8 },
                  { "DELTA", { 930, 988, 68, 26 }, 6 },
                  { "SATURATION", { 468, 1010, 102, 26 }, 6 },
                  { "DUAL MONO", { 0, 1032, 100, 26 }, 6 },
                  { "OVERSAMPLING", { 102, 1032, 126, 26 }, 6 },
                  { "CLIPPER", { 296, 1032, 72, 26 }, 6 },
                  { "IN, under the input meter", { 316, 618, 34, 28 }, 8 },
                  { "OUT, under the output meter", { 678, 618, 58, 28 }, 8 },
                  { "LUFS", { 490, 196, 66, 28 }, 8 },
                  { "PEAK (in)", { 326, 196, 52, 26 }, 8 },
                  { "PEAK (out)", { 678, 196, 52, 26 }, 8 },
                  { "L (in)", { 376, 642, 22, 26 }, 8 },
                  { "R (in)", { 376, 664, 24, 26 }, 8 },
                  { "RMS (in)", { 376, 702, 58, 28 }, 8 },
                  { "L (out)", { 642, 642, 20, 26 }, 8 },
                  { "R (out)", { 640, 664, 22, 26 }, 8 },
                  { "RMS (out)", { 604, 702, 58, 28 }, 8 },
                  { "0 on the input meter", { 374, 256, 22, 30 }, 8 },
                  { "-6 on the input meter", { 370, 290, 30, 30 }, 8 },
                  { "-12 on the input meter", { 364, 326, 42, 28 }, 8 },
                  { "-18 on the input meter", { 364, 360, 42, 28 }, 8 },
                  { "-24 on the input meter", { 364, 394, 42, 28 }, 8 },
                  { "-30 on the input meter", { 364, 428, 42, 30 }, 8 },
                  { "-36 on the input meter", { 364, 464, 42, 28 }, 8 },
                  { "-48 on the input meter", { 364, 532, 42, 30 }, 8 },
                  { "-60 on the input meter", { 364, 602, 42, 28 }, 8 },
                  { "0 on the output meter", { 646, 256, 22, 30 }, 8 },
                  { "-6 on the output meter", { 642, 290, 30, 30 }, 8 },
                  { "-12 on the output meter", { 636, 326, 42, 28 }, 8 },
                  { "-18 on the output meter", { 636, 360, 42, 28 }, 8 },
                  { "-24 on the output meter", { 636, 394, 42, 28 }, 8 },
                  { "-30 on the output meter", { 636, 428, 42, 30 }, 8 },
                  { "-36 on the output meter", { 636, 464, 42, 28 }, 8 },
                  { "-48 on the output meter", { 636, 532, 42, 30 }, 8 },
                  { "-60 on the output meter", { 636, 602, 42, 28 }, 8 },
                  { "0 on the saturation scale", { 444, 1012, 22, 26 }, 8 },
                  { "1 on the saturation scale", { 396, 962, 22, 28 }, 8 },
                  { "2 on the saturation scale", { 378, 894, 22, 30 }, 8 },
                  { "3 on the saturation scale", { 396, 828, 22, 30 }, 8 },
                  { "4 on the saturation scale", { 444, 780, 24, 28 }, 8 },
                  { "5 on the saturation scale", { 512, 764, 20, 28 }, 8 },
                  { "6 on the saturation scale", { 578, 780, 22, 28 }, 8 },
                  { "7 on the saturation scale", { 626, 830, 22, 28 }, 8 },
                  { "8 on the saturation scale", { 644, 894, 22, 30 }, 8 },
                  { "9 on the saturation scale", { 626, 962, 22, 28 }, 8 },
                  { "10 on the saturation scale", { 572, 1012, 34, 26 }, 8 },
                  { "PRE", { 864, 702, 36, 24 }, 6 },
                  { "AS", { 730, 10, 32, 26 }, 6 },
                  { "S", { 974, 1072, 24, 26 }, 6 },
                  { "VINT.", { 140, 1066, 56, 26 }, 6 },
                  { "dB (Clip)", { 454, 1064, 32, 28 }, 6 },
                  { "GR", { 496, 1066, 30, 26 }, 6 },
                  { "dB (GR)", { 576, 1066, 28, 26 }, 6 },
                  { "KNEE", { 610, 1066, 52, 26 }, 6 },
                  { "OUT (Clip Out)", { 734, 1066, 44, 26 }, 6 },
              },
              switchLettering) },
    { "dark", { { clipperSwitchId, 0.0f }, { osId, 0.0f }, { modId, 0.0f }, { satPositionId, 0.0f }, { routeSwitchId, 1.0f } }, true, joined ({ { "POST", { 858, 702, 48, 24 }, 6 } }, switchLettering) },
    { "internal", { { osId, 1.0f }, { osTypeId, 1.0f } }, false, { { "INT.", { 146, 1066, 44, 26 }, 6 } } },
    { "hd", { { osId, 1.0f }, { osTypeId, 2.0f } }, false, { { "HD", { 150, 1066, 36, 26 }, 6 } } },
};

juce::Image paintEditorAtBaseSize (const PageSetting& setting)
{
    auto processor = ProcessorTestSupport::makeProcessor();
    for (const auto& [id, value] : setting.parameters)
        ProcessorTestSupport::setParameter (*processor, id, value);

    PluginEditor editor (*processor);
    editor.setSize (PanelLayout::baseWidth, PanelLayout::baseHeight);
    auto& abSwitch = editor.getMainPage().getControls().abSwitch;
    // Only the switch's picture matters here, not the slot it loads.
    abSwitch.setToggleState (setting.slotB, juce::dontSendNotification);
    return EditorTestSupport::paint (editor);
}

TEST (ArtworkLegibility, EveryLegendAndButtonLetteringReadsAtTheBaseSize)
{
    for (const auto& setting : pageSettings)
    {
        const auto page = paintEditorAtBaseSize (setting);
        EditorTestSupport::savePicture (page, juce::String ("legends-") + setting.name);

        for (const auto& legend : setting.legends)
        {
            const auto area = legend.designArea / 2;
            const auto shown = measureLettering (page, area);
            EXPECT_GE (shown.rows, legend.leastPixels) << legend.text << " (" << setting.name << ")";
            EXPECT_FALSE (shown.nearEdge) << legend.text << " comes within 2 px of " << area.toString() << " (" << setting.name << ")";
            EXPECT_GE (shown.contrast, 4.5) << legend.text << " (" << setting.name << ")";

            // With each legend 2 px inside its own area and no other area
            // reaching in there, no two legends come closer than 2 px.
            for (const auto& other : setting.legends)
                if (&other != &legend)
                {
                    EXPECT_FALSE (area.reduced (2).intersects (other.designArea / 2)) << legend.text << " and " << other.text;
                }
        }
    }
}

// The saturation position's lamps write their word dark on the lit lens and
// in the lamp's colour on the dark one; both must read, in the picture itself
// as well as on the page.
TEST (ArtworkContrast, SaturationPositionLampsLetteringStandsOutLitAndDark)
{
    // Where the word sits on the lens, with 2 px of lens round it.
    const juce::Rectangle<int> wordArea { 14, 24, 44, 24 };

    for (const auto* resource : { "BTN_SAT_in_png", "BTN_SAT_out_png" })
        for (const auto frame : { 0, 1 })
        {
            const auto shown = measureLettering (frameOf (load (resource), 2, frame), wordArea);
            EXPECT_GE (shown.rows, 12) << resource << " frame " << frame;
            EXPECT_FALSE (shown.nearEdge) << resource << " frame " << frame;
            EXPECT_GE (shown.contrast, 4.5) << resource << " frame " << frame;
        }
}

// Pixels where the icon is drawn, not see-through.
std::vector<bool> glyphMask (const juce::Image& frame)
{
    std::vector<bool> mask;

    for (int y = 0; y < frame.getHeight(); ++y)
        for (int x = 0; x < frame.getWidth(); ++x)
            mask.push_back (frame.getPixelAt (x, y).getAlpha() > 128);

    return mask;
}

TEST (ArtworkLegibility, SaveAsLooksLikeAnotherActionThanSave)
{
    const auto save = glyphMask (frameOf (load ("ICON_06_save_png"), 2, 0));
    const auto saveAs = glyphMask (frameOf (load ("ICON_10_save_as_png"), 2, 0));
    ASSERT_EQ (save.size(), saveAs.size());
    auto both = 0, either = 0;

    for (size_t i = 0; i < save.size(); ++i)
    {
        both += save[i] && saveAs[i] ? 1 : 0;
        either += save[i] || saveAs[i] ? 1 : 0;
    }

    // Two floppy disks that differ by two lines share nearly all their pixels.
    EXPECT_LT (static_cast<double> (both) / either, 0.5);
}
} // namespace
