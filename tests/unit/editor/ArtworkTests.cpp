#include "editor/PanelLayout.h"
#include "unit/editor/EditorTestSupport.h"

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
// How many pixel rows of the area carry lettering: brighter than the panel,
// and as grey as the printed legends.
int letteringRows (const juce::Image& picture, juce::Rectangle<int> area)
{
    auto first = -1, last = -1;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (const auto pixel = picture.getPixelAt (x, y); pixel.getBrightness() > 0.4f && pixel.getSaturation() < 0.3f)
            {
                first = first < 0 ? y : first;
                last = y;
                break;
            }

    return first < 0 ? 0 : last - first + 1;
}

struct Legend
{
    const char* text;
    juce::Rectangle<int> designArea;
    int leastPixels;
};

TEST (ArtworkLegibility, PrintedLegendsAreAtLeastEightPixelsTallAtTheOpeningSize)
{
    // The background as the window draws it at its opening size.
    juce::Image page (juce::Image::ARGB, 514, 552, true);
    {
        juce::Graphics g (page);
        g.drawImage (load ("K72_background_png"), page.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    }

    // Capitals and figures; the footer's group legends share a strip 19
    // design units high with their rules.
    const Legend legends[] = {
        { "OOMPH", { 100, 98, 115, 32 }, 8 },
        { "ATTN", { 15, 65, 80, 32 }, 8 },
        { "ON", { 210, 312, 55, 36 }, 8 },
        { "10, the Oomph scale", { 100, 243, 40, 32 }, 8 },
        { "ROUTE", { 775, 700, 88, 30 }, 8 },
        { "LUFS", { 488, 194, 74, 30 }, 8 },
        { "-12, the meter scale", { 358, 324, 48, 30 }, 8 },
        { "SAT @", { 283, 772, 80, 32 }, 8 },
        { "CLIPPER", { 530, 1034, 90, 19 }, 5 },
        { "OVERSAMPLING", { 80, 1034, 110, 19 }, 4 },
    };

    for (const auto& legend : legends)
    {
        const auto area = juce::Rectangle<int> (legend.designArea.getX() / 2, legend.designArea.getY() / 2, legend.designArea.getWidth() / 2,
                                                legend.designArea.getHeight() / 2);
        EXPECT_GE (letteringRows (page, area), legend.leastPixels) << legend.text;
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
