/*
 * Renders the catalogue into one tall image for viewing. renderContactSheet() first renders the
 * pictures into rows and sets the background aside, then adds up the sheet's height, and only then
 * draws, because the image needs its size up front. Each row shows a name and a few frames over a
 * chequerboard. The background follows twice, bare and with controls: PlacedPage looks the
 * rendered strips up by name and placeControls() lays them out from the PanelLayout rectangles.
 * PlacedPage points into the rows, so they must be complete before it is made and outlive it.
 */
#include "ContactSheet.h"

#include "Drawing.h"
#include "editor/PanelLayout.h"
#include "Picture.h"

#include <map>
#include <tuple>

namespace k72art
{
namespace
{
constexpr int margin = 16;
constexpr int nameWidth = 230;
// The least width of the sheet; two backgrounds side by side make it wider.
constexpr int rowWidth = 1100;
const juce::String backgroundName = "K72_background";

// Pairs a catalogue entry, which it does not own, with its rendered strip. Keeping the strip means
// a picture is rendered once although its frames may be cut out many times.
struct Row
{
    const Picture* picture;
    juce::Image strip;
};

juce::Image frameOf (const Row& row, int index)
{
    // The cut-out refers to the strip's own pixels instead of copying them. The index is not
    // checked and must lie below the picture's frame count.
    return row.strip.getClippedImage ({ 0, index * row.picture->frameHeight, row.picture->width, row.picture->frameHeight });
}

std::vector<int> shownFrames (int frameCount)
{
    // Up to four frames are shown in full, which covers the key and switch states. Longer strips
    // give the first, middle and last: 113 frames give 0, 56 and 112.
    if (frameCount <= 4)
    {
        std::vector<int> all;
        for (int i = 0; i < frameCount; ++i)
            all.push_back (i);
        return all;
    }
    return { 0, (frameCount - 1) / 2, frameCount - 1 };
}

// The page as the editor shows it: every control's middle frame placed on the
// background the way the look-and-feels place it.
class PlacedPage
{
public:
    PlacedPage (juce::Graphics& graphics, const std::vector<Row>& rows, juce::Point<float> pageOrigin) :
        g (graphics), origin (pageOrigin)
    {
        // The map holds addresses of the vector's elements, so adding rows after this point could
        // leave them dangling. The background has no row and cannot be looked up here.
        for (const auto& row : rows)
            strips[row.picture->name] = &row;
    }

    // Areas come in panel coordinates and are moved to the page's place on the sheet here. A frame
    // of -1 asks for the middle one.
    void fill (const char* name, PanelLayout::Rect area, int frame = -1) { draw (name, area.translated (origin.x, origin.y), frame); }

    // A knob frame keeps its aspect at the control's width, centred at the given point.
    void knob (const char* name, PanelLayout::Rect control, juce::Point<float> centre)
    {
        const auto* row = strips.at (name);
        // For a 134 by 133 frame in a control 67 wide this gives a height of 66.5. The control's
        // own height plays no part, so the picture may be taller or shorter than the control.
        const auto height = control.getWidth() * (float) row->picture->frameHeight / (float) row->picture->width;
        fill (name, PanelLayout::Rect (control.getWidth(), height).withCentre (centre));
    }

    void mainKnob (const char* name, PanelLayout::Rect control) { knob (name, control, PanelLayout::knobCentre (control, PanelLayout::mainKnobCentreShare)); }
    void arcKnob (const char* name, PanelLayout::Rect control) { knob (name, control, PanelLayout::knobCentre (control, PanelLayout::arcKnobCentreShare)); }
    void middleKnob (const char* name, PanelLayout::Rect control) { knob (name, control, control.getCentre()); }

    void readout (PanelLayout::Rect cell, const juce::String& text)
    {
        g.setColour (juce::Colours::yellow.withBrightness (0.96f));
        g.setFont (letteringFont (Lettering::regular, cell.getHeight()));
        // A single line is allowed, and the 0 leaves JUCE's default limit on how far long text may
        // be squeezed.
        g.drawFittedText (text, cell.translated (origin.x, origin.y).toNearestInt(), juce::Justification::centred, 1, 0.0f);
    }

    // The value a value-in-image control writes over its field.
    void fieldText (PanelLayout::Rect control, const juce::String& text, PanelLayout::Rect textShare, juce::Colour colour, float fontShare)
    {
        auto font = letteringFont (Lettering::regular, control.getHeight() * fontShare);
        font.setHorizontalScale (0.7f);
        g.setFont (font);
        g.setColour (colour);
        // Only the horizontal part of textShare is used; the text takes the control's full height.
        // A share starting at 0.4 and 0.7 wide runs to 1.1, a little past the control's right
        // edge, which puts the centre of the text at 0.75 of the width.
        const auto area = PanelLayout::Rect (control.getX() + control.getWidth() * textShare.getX(), control.getY(),
                                             control.getWidth() * textShare.getWidth(), control.getHeight());
        g.drawText (text, area.translated (origin.x, origin.y), juce::Justification::centred, true);
    }

private:
    void draw (const char* name, PanelLayout::Rect area, int frame)
    {
        // A name without a row makes at() throw std::out_of_range, so a picture renamed in the
        // catalogue has to be renamed in placeControls() too.
        const auto* row = strips.at (name);
        // The middle is rounded down: 80 frames give index 39, and a still gives 0.
        const auto index = frame >= 0 ? frame : (row->picture->frameCount - 1) / 2;
        g.drawImage (frameOf (*row, index), area, juce::RectanglePlacement::stretchToFit);
    }

    juce::Graphics& g;
    juce::Point<float> origin;
    std::map<juce::String, const Row*> strips;
};

// Later calls paint over earlier ones wherever areas overlap, so the order matters: the peak strip
// goes over the level strip of the same meter, TRNSF2_mid over TRNSF1_dim, and texts over their
// fields. Frame numbers given here choose a plausible state to look at and must exist in the
// strip; calls without one show the middle frame.
void placeControls (PlacedPage& page)
{
    using namespace PanelLayout;
    page.fill ("ICON_01_bypass", bypassButton, 0);
    page.fill ("ICON_02_phase", phaseButton, 1);
    page.fill ("ICON_07_MOD", modButton, 0);
    page.fill ("ICON_06_save", { 264, 5, 70, 38 }, 0);
    page.fill ("ICON_07_arrow_LEFT", { 340, 5, 22, 38 }, 0);
    page.fill ("ICON_09_arrow_RIGHT", { 667, 5, 22, 38 }, 0);
    page.fill ("ICON_10_save_as", { 694, 5, 70, 38 }, 0);
    page.fill ("ICON_11_state_switch", abSwitchButton, 0);
    page.fill ("ICON_12_state_copy", abCopyButton, 0);
    page.fill ("ICON_13_menu", menuButton, 0);
    page.fill ("BTN_LED_green", oomphButton, 1);
    page.fill ("BTN_LED_green", poomphButton, 0);
    page.fill ("BTN_LED_green", sweetButton, 1);
    page.fill ("BTN_LED_blue", o2Button, 1);
    page.arcKnob ("SLD_smooth", oomphAttnKnob);
    page.arcKnob ("SLD_smooth", poomphAttnKnob);
    page.arcKnob ("SLD_O2_fine", sweetFineKnob);
    page.arcKnob ("SLD_O2_fine", o2Knob);
    page.mainKnob ("KNB_top_OOMPH", oomphKnob);
    page.mainKnob ("KNB_top_POOMPH", poomphKnob);
    page.mainKnob ("KNB_top_SWEET", sweetKnob);
    page.mainKnob ("KNB_top_MIX", mixKnob);
    page.mainKnob ("KNB_gain_IN", gainInKnob);
    page.mainKnob ("KNB_gain_OUT", mainOutKnob);
    page.middleKnob ("KNB_SAT", saturationKnob);
    page.fill ("BTN_SAT_out", satOutButton, 0);
    page.fill ("BTN_SAT_in", satInButton, 1);
    // The lettering covers only the middle half of the button's width and height.
    page.fill ("BTN_PRE_POST", routingButton.withSizeKeepingCentre (routingButton.getWidth() * 0.5f, routingButton.getHeight() * 0.5f), 0);
    page.fill ("BTN_DELTA", deltaButton, 0);
    page.fill ("ICON_03_dual_mono", dualMonoButton, 0);
    page.fill ("ICON_04_os", osButton, 1);
    page.middleKnob ("ICON_05_os_type", osTypeSelector);
    page.fill ("ICON_CLIP_BTN", clipperButton, 1);
    page.middleKnob ("ICON_20_LMTR_threshold", clipperKnob);
    page.fill ("ICON_21_LMTR_GR", grMeter);
    page.middleKnob ("ICON_KNEE_slider", clipKneeKnob);
    page.middleKnob ("ICON_19_OUT", clipOutKnob);
    page.fill ("S_button", sizeButton, 0);
    page.fill ("TRNSF1_dim", transformer);
    page.fill ("TRNSF2_mid", transformer);
    page.fill ("MTR_level_strip", inputMeter, 62);
    page.fill ("MTR_peak_strip", inputMeter, 34);
    page.fill ("MTR_level_strip", outputMeter, 55);
    page.fill ("MTR_peak_strip", outputMeter, 31);
    page.fieldText (clipperKnob, "-6.0", { 0.0f, 0.0f, 0.6f, 1.0f }, juce::Colours::yellow, 0.76f);
    page.fieldText (clipKneeKnob, "2.5", { 0.4f, 0.0f, 0.7f, 1.0f }, juce::Colours::yellow, 0.76f);
    page.fieldText (clipOutKnob, "0.0", { 0.4f, 0.0f, 0.7f, 1.0f }, juce::Colours::yellow, 0.76f);
    page.fieldText (grMeter, "3.4", { 0.05f, 0.0f, 1.0f, 1.0f }, juce::Colours::limegreen, 0.78f);
    page.readout (levelReadout (loudnessReadout), "-14.2");
    page.readout (levelReadout (peakInReadout), "-3.1");
    page.readout (levelReadout (peakOutReadout), "-4.8");
    // Input and output get the same three sample values, and each tuple lists left, right and both
    // in that order.
    for (const auto& [left, right, both] : { std::tuple { rmsInLeftReadout, rmsInRightReadout, rmsInReadout },
                                             std::tuple { rmsOutLeftReadout, rmsOutRightReadout, rmsOutReadout } })
    {
        page.readout (levelReadout (left), "-18.4");
        page.readout (levelReadout (right), "-19.0");
        page.readout (levelReadout (both), "-18.4");
    }
}

void drawChequerboard (juce::Graphics& g, juce::Rectangle<int> area)
{
    // Shows which parts of a picture are transparent.
    g.setColour (juce::Colour (0xff3a3d41));
    g.fillRect (area);
    g.setColour (juce::Colour (0xff2e3034));
    // Squares are 8 px wide and 16 px apart, and every second line starts 8 px further right.
    // Cutting each square to the area keeps the pattern inside it: in an area 14 high, the second
    // line is only 6 high.
    for (int y = area.getY(); y < area.getBottom(); y += 8)
        for (int x = area.getX() + ((y - area.getY()) / 8 % 2) * 8; x < area.getRight(); x += 16)
            g.fillRect (juce::Rectangle<int> (x, y, 8, 8).getIntersection (area));
}
} // namespace

juce::Image renderContactSheet()
{
    std::vector<Row> rows;
    // Stays null if the catalogue has no picture of that name. The sheet then ends after the rows.
    const Picture* background = nullptr;
    for (const auto& picture : catalogue())
    {
        if (picture.name == backgroundName)
            background = &picture;
        else
            rows.push_back ({ &picture, picture.render() });
    }

    // This sum has to mirror the drawing loop below, with the same cap of 420 and the same
    // margins, or the last pictures would run off the sheet or leave a gap.
    int height = margin;
    for (const auto& row : rows)
        height += juce::jmin (row.picture->frameHeight, 420) + margin;
    const auto backgroundImage = background != nullptr ? background->render() : juce::Image();
    height += backgroundImage.getHeight() + margin;

    // The width leaves a margin before, between and after the two backgrounds: with one 1028 wide
    // that is 2 * 1028 + 48 = 2104.
    juce::Image sheet (juce::Image::RGB, juce::jmax (rowWidth, 2 * backgroundImage.getWidth() + 3 * margin), height, true, juce::SoftwareImageType());
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff101113));

    int y = margin;
    for (const auto& row : rows)
    {
        const auto& picture = *row.picture;
        // Taller frames lose their lower part instead of being scaled, so the logo, 512 high,
        // shows its top 420 rows.
        const auto shownHeight = juce::jmin (picture.frameHeight, 420);
        g.setColour (juce::Colours::white);
        g.setFont (letteringFont (Lettering::regular, 14.0f));
        g.drawText (picture.name + " (" + juce::String (picture.frameCount) + ")", margin, y, nameWidth, 20, juce::Justification::centredLeft);

        int x = margin + nameWidth;
        for (const auto index : shownFrames (picture.frameCount))
        {
            const juce::Rectangle<int> cell (x, y, picture.width, shownHeight);
            drawChequerboard (g, cell);
            g.drawImageAt (frameOf (row, index).getClippedImage ({ 0, 0, picture.width, shownHeight }), x, y);
            x += picture.width + margin;
        }
        y += shownHeight + margin;
    }

    if (backgroundImage.isValid())
    {
        g.drawImageAt (backgroundImage, margin, y);
        // The second copy starts one margin after the first, at 32 + 1028 = 1060. The same point
        // is the origin for the placed controls, so they line up with the background beneath them.
        const auto pageX = 2 * margin + backgroundImage.getWidth();
        g.drawImageAt (backgroundImage, pageX, y);
        PlacedPage page (g, rows, { (float) pageX, (float) y });
        placeControls (page);
    }
    return sheet;
}
} // namespace k72art
