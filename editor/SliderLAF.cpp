/*
 * Draws a slider from a strip of frames and drives its value box through listener callbacks and
 * timers. The first draw, and the first one after each setTextLayout, attaches this object to the
 * slider; the attachment may make the slider build its box anew through createSliderTextBox. From
 * then on mouse events start the timers, whose ticks move the box's alpha, or they step the value
 * or open the editor, depending on the mode. The style number selects the picture, the frame
 * count, the font share and the box bounds, so these choices have to agree for each style.
 */
#include "editor/SliderLAF.h"

#include <BinaryData.h>

#include <cmath>

namespace LAFs
{
namespace
{
// stylePicture and styleFrameCount spell these same numbers as literal cases, so a renumbering has
// to reach them too.
constexpr int saturationStyle = 3;
constexpr int clipperStyle = 9;
constexpr int clipOutStyle = 11;
constexpr int smoothingStyle = 12;
constexpr int o2FineStyle = 13;
constexpr int clipKneeStyle = 14;

const juce::Colour valueTextColour { 0xFFFFFF00 };

bool isValueFieldStyle (int style)
{
    return style == clipperStyle || style == clipOutStyle || style == clipKneeStyle;
}

// The value box's font height as a share of the knob's width.
float valueFontShare (int style)
{
    // For a layout 90 wide the heights are 12.6 here, 31.5 for the two styles with 0.35 and 22.5
    // for the rest.
    if (style == saturationStyle)
        return 0.14f;

    return style == smoothingStyle || style == o2FineStyle ? 0.35f : 0.25f;
}
} // namespace

SliderLAF::SliderLAF (int styleToUse, bool shouldStepOnClick) :
    SliderLAF (styleToUse, shouldStepOnClick, stylePicture (styleToUse))
{
}

// Members are initialised in the order of their declaration, so frameCount has to stay declared
// ahead of frames, which is cut with it.
SliderLAF::SliderLAF (int styleToUse, bool shouldStepOnClick, EmbeddedPicture picture) :
    style (styleToUse),
    stepOnClick (shouldStepOnClick),
    frameCount (styleFrameCount (styleToUse)),
    frames (cutFilmstrip (loadPicture (picture), frameCount))
{
}

SliderLAF::~SliderLAF()
{
    // Owners destroy the slider first; should one outlive this, it must not keep
    // calling it.
    if (valueBox != nullptr)
        valueBox->removeListener (this);

    if (owner != nullptr)
    {
        owner->removeListener (this);
        owner->removeMouseListener (this);
        owner->removeKeyListener (this);

        // The callback set in attachTo captures this object and must not outlive it.
        if (stepOnClick)
            owner->onDragStart = nullptr;
    }
}

EmbeddedPicture SliderLAF::stylePicture (int styleNumber)
{
    using namespace BinaryData;

    switch (styleNumber)
    {
        case 1:
            return { KNB_gain_OUT_png, KNB_gain_OUT_pngSize };
        case 2:
            return { KNB_gain_IN_png, KNB_gain_IN_pngSize };
        case 3:
            return { KNB_SAT_png, KNB_SAT_pngSize };
        case 4:
            return { KNB_top_OOMPH_png, KNB_top_OOMPH_pngSize };
        case 5:
            return { KNB_top_POOMPH_png, KNB_top_POOMPH_pngSize };
        case 6:
            return { KNB_top_SWEET_png, KNB_top_SWEET_pngSize };
        case 7:
            return { KNB_top_O2_png, KNB_top_O2_pngSize };
        case 8:
            return { KNB_top_MIX_png, KNB_top_MIX_pngSize };
        case 9:
            return { ICON_20_LMTR_threshold_png, ICON_20_LMTR_threshold_pngSize };
        case 10:
            return { ICON_05_os_type_png, ICON_05_os_type_pngSize };
        case 11:
            return { ICON_19_OUT_png, ICON_19_OUT_pngSize };
        case 12:
            return { SLD_smooth_png, SLD_smooth_pngSize };
        case 13:
            return { SLD_O2_fine_png, SLD_O2_fine_pngSize };
        case 14:
            return { ICON_KNEE_slider_png, ICON_KNEE_slider_pngSize };
        default:
            return {};
    }
}

// The count also fixes the last frame drawRotarySlider can pick: 121 frames are indexed 0 to 120.
int SliderLAF::styleFrameCount (int styleNumber)
{
    switch (styleNumber)
    {
        case 1:
        case 2:
            return 121;
        case 3:
            return 151;
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
            return 141;
        case 9:
            return 101;
        case 10:
            // One frame for each selector value, which lets drawRotarySlider use the value itself
            // as the frame index.
            return stepCount;
        case 11:
        case 14:
            return 113;
        case 12:
        case 13:
            return 80;
        default:
            return 100;
    }
}

// Image sizes and centres that are zero or negative fall back to the knob's own: 90 by 90 with
// four zeros gives an image 90 wide centred at (45, 45). The new size reaches the slider only at
// the next draw, when attachPending makes it attach again.
void SliderLAF::setTextLayout (float width, float height, float newImageWidth, float newImageHeight, float newCentreX, float newCentreY)
{
    layoutWidth = width;
    layoutHeight = height;
    imageWidth = newImageWidth > 0.0f ? newImageWidth : width;
    // Read only by imageArea's test for a missing layout; the drawn height follows from the
    // frame's aspect ratio.
    imageHeight = newImageHeight > 0.0f ? newImageHeight : height;
    centreX = newCentreX > 0.0f ? newCentreX : width / 2.0f;
    centreY = newCentreY > 0.0f ? newCentreY : height / 2.0f;
    attachPending = true;
}

bool SliderLAF::fades() const
{
    return textEntryMode != 1;
}

void SliderLAF::startFadeIn()
{
    // Both fades running at once would pull the alpha in opposite directions. A running delay
    // timer can stay, since its tick checks where the mouse is before it starts a fade out.
    stopTimer (fadeOutTimerId);
    startTimer (fadeInTimerId, fadeInIntervalMs);
}

void SliderLAF::mouseMove (const juce::MouseEvent&)
{
    // Starting a running timer resets its interval, so without this test a quick series of moves
    // would keep putting off the next tick.
    if (fades() && ! isTimerRunning (fadeInTimerId))
        startFadeIn();
}

void SliderLAF::mouseEnter (const juce::MouseEvent&)
{
    if (fades())
        startFadeIn();
}

void SliderLAF::mouseExit (const juce::MouseEvent&)
{
    if (fades())
        startTimer (fadeOutDelayTimerId, fadeOutDelayMs);
}

void SliderLAF::mouseDown (const juce::MouseEvent& event)
{
    if (owner == nullptr || style == 0)
        return;

    const auto left = event.mods.isLeftButtonDown();
    const auto right = event.mods.isRightButtonDown();

    // The slider stays in absolute mode; Ctrl (or the right button) swaps a drag
    // into fine velocity mode from its next drag event on.
    if (left || right)
        owner->setVelocityModeParameters (0.01, 0, 0.1, true, left ? juce::ModifierKeys::ctrlModifier : juce::ModifierKeys::rightButtonModifier);

    if (stepOnClick && stageActive && (left || right))
    {
        // Left steps up and right steps down, wrapping at both ends: with three values, left on 2
        // gives 3 and becomes 0, right on 0 gives -1 and becomes 2.
        auto value = (int) owner->getValue() + (left ? 1 : -1);

        if (value >= stepCount)
            value = 0;
        else if (value < 0)
            value = stepCount - 1;

        owner->setValue (value, juce::sendNotification);
    }
}

void SliderLAF::mouseDoubleClick (const juce::MouseEvent&)
{
    if (valueBox == nullptr || textEntryMode != 1)
        return;

    // The box is kept hidden in this mode, so it has to be shown before its editor opens;
    // editorHidden hides it again.
    valueBox->setVisible (true);
    valueBox->showEditor();
}

void SliderLAF::editorHidden (juce::Label*, juce::TextEditor&)
{
    if (valueBox != nullptr && textEntryMode == 1)
        valueBox->setVisible (false);
}

void SliderLAF::fillTextEditorBackground (juce::Graphics&, int, int, juce::TextEditor& editor)
{
    // No fill: the value box's own background shows behind the typed text.
    editor.setJustification (juce::Justification::centred);

    juce::Font font { 14.0f };

    if (isValueFieldStyle (style))
    {
        font.setHeight (juce::jlimit (0.1f, 10000.0f, valueFont.getHeight()));
        // The same narrowing as in drawValueText, so that the typed value looks like the drawn
        // one.
        font.setHorizontalScale (0.7f);
    }
    else
    {
        font.setHeight (0.95f * valueFont.getHeight());
        font.setHorizontalScale (0.95f);
    }

    // Applying a font repaints the editor, so only a change is applied.
    if (editor.getFont() != font)
        editor.applyFontToAllText (font, true);
}

juce::Rectangle<float> SliderLAF::imageArea() const
{
    // Holds until setTextLayout has been called; drawFrame skips the empty area.
    if (imageWidth <= 0.0f && imageHeight <= 0.0f && centreX <= 0.0f && centreY <= 0.0f)
        return {};

    const auto& firstFrame = frames.getReference (0);
    // An invalid frame gives a height of zero and so an empty area. A frame of 100 by 120 drawn 90
    // wide becomes 108 high, and centred at y 45 it starts at -9.
    const auto aspect = firstFrame.isValid() ? (float) firstFrame.getHeight() / (float) firstFrame.getWidth() : 0.0f;
    const auto width = imageWidth;
    const auto height = imageWidth * aspect;
    return { centreX - width / 2.0f, centreY - height / 2.0f, width, height };
}

void SliderLAF::drawFrame (juce::Graphics& g, int frame, juce::Rectangle<float> area) const
{
    const auto image = frameOrNull (frames, frame);

    if (image.isValid() && ! area.isEmpty())
        g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
}

void SliderLAF::drawValueText (juce::Graphics& g, const juce::Slider& slider, int width, int height)
{
    valueFont.setHorizontalScale (0.7f);
    g.setFont (valueFont);
    g.setColour (valueTextColour);

    // The horizontal shares repeat those of the value field boxes in getSliderLayout, left for the
    // clipper style and right for the other two, which puts the editor where the value was drawn.
    // The right area runs from 0.4 to 1.1 of the width, which moves the centred text further
    // right.
    const auto area = reversedFilmstrip ? juce::Rectangle<float> (0.0f, 0.0f, (float) width * 0.6f, (float) height)
                                        : juce::Rectangle<float> ((float) width * 0.4f, 0.0f, (float) width * 0.7f, (float) height);
    g.drawText (juce::String (slider.getValue(), 1), area, juce::Justification::centred, true);
}

void SliderLAF::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float proportion, float, float, juce::Slider& slider)
{
    if (attachPending)
        attachTo (slider);

    const auto area = imageArea();
    const auto lastFrame = (float) (frameCount - 1);

    if (stepOnClick)
    {
        drawFrame (g, (int) slider.getValue(), area);
    }
    else if (textEntryMode != 1)
    {
        // Proportion 0 picks the first frame and 1 the last: with 141 frames, 0.25 gives 140 *
        // 0.25 = frame 35.
        drawFrame (g, (int) std::roundf (lastFrame * proportion), area);
    }
    else if (valueBox != nullptr)
    {
        // With 101 frames and a proportion of 0.25, the reversed strip shows frame 75 in place of
        // 25.
        const auto position = reversedFilmstrip ? 1.0f - proportion : proportion;
        drawFrame (g, (int) std::roundf (position * lastFrame), area);

        // While the editor is open it shows the value itself, and a second copy would be painted
        // beneath it.
        if (! valueBox->isBeingEdited())
            drawValueText (g, slider, width, height);
    }
}

juce::Label* SliderLAF::createSliderTextBox (juce::Slider& slider)
{
    auto* label = juce::LookAndFeel_V2::createSliderTextBox (slider);
    // The slider takes ownership of the returned label; only a self-clearing pointer is kept here.
    valueBox = label;

    label->setJustificationType (juce::Justification::centred);
    // drawValueText and fillTextEditorBackground read this font too, so the drawn and the typed
    // text follow the knob's width as well.
    valueFont.setHeight (layoutWidth * valueFontShare (style));
    label->setFont (valueFont);
    label->setColour (juce::Label::textColourId, juce::Colour (0xFFFFFFFF));
    label->setColour (juce::Label::textWhenEditingColourId, juce::Colour (0xFFFFFFFF));
    label->setColour (juce::Label::backgroundColourId, juce::Colour (0x99000000));
    label->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xFF000000));
    label->setColour (juce::Label::outlineColourId, juce::Colour (0x00000000));
    return label;
}

juce::Slider::SliderLayout SliderLAF::getSliderLayout (juce::Slider&)
{
    const auto w = layoutWidth;
    const auto h = layoutHeight;
    const auto truncated = [] (double value)
    { return (int) value; };

    juce::Slider::SliderLayout layout;
    layout.sliderBounds = { 0, 0, truncated (w), truncated (h) };

    // Each product is truncated on its own before the centring subtraction.
    const auto centredBox = [&] (double widthShare, double heightShare, double centreYShare) -> juce::Rectangle<int>
    {
        // For a 90 by 90 knob the default case gives a box 90 wide and 22 high (from 22.5), with x
        // = 45 - 45 = 0 and y = 78 - 11 = 67.
        const auto boxWidth = truncated (w * widthShare);
        const auto boxHeight = truncated (h * heightShare);
        return { truncated (w * 0.5) - boxWidth / 2, truncated (h * centreYShare) - boxHeight / 2, boxWidth, boxHeight };
    };

    switch (style)
    {
        case saturationStyle:
            layout.textBoxBounds = centredBox (0.55, 0.14, 0.93);
            break;
        case clipperStyle:
            layout.textBoxBounds = { 0, truncated (h * 0.05), truncated (w * 0.6), truncated (h * 0.9) };
            break;
        case clipOutStyle:
        case clipKneeStyle:
            layout.textBoxBounds = { truncated (w * 0.4), truncated (h * 0.05), truncated (w * 0.7), truncated (h * 0.9) };
            break;
        case smoothingStyle:
        case o2FineStyle:
            layout.textBoxBounds = centredBox (1.0, 0.18, 0.91);
            break;
        default:
            layout.textBoxBounds = centredBox (1.0, 0.25, 0.875);
            break;
    }

    return layout;
}

void SliderLAF::timerCallback (int timerId)
{
    if (owner == nullptr || style == 0 || valueBox == nullptr)
        return;

    const auto alpha = valueBox->getAlpha();
    // Editability follows the alpha one tick late: it is set from the alpha before
    // this tick changes it.
    valueBox->setEditable (alpha >= 0.01f, false, false);

    if (timerId == fadeInTimerId)
    {
        // Five ticks of 25 ms take the box from invisible to opaque; setAlpha limits the sum to 1,
        // so the test below is sure to be met.
        valueBox->setAlpha (alpha + 0.2f);

        if (valueBox->getAlpha() >= 1.0f)
            stopTimer (fadeInTimerId);
    }
    else if (timerId == fadeOutDelayTimerId)
    {
        // While the mouse is over the knob or the box, or a value is being typed, the timer keeps
        // running and asks again a second later.
        if (! owner->isMouseOverOrDragging() && ! valueBox->isMouseOverOrDragging() && ! valueBox->isBeingEdited())
        {
            stopTimer (fadeOutDelayTimerId);
            startTimer (fadeOutTimerId, fadeOutIntervalMs);
        }
    }
    else if (timerId == fadeOutTimerId)
    {
        valueBox->setAlpha (alpha - 0.1f);

        if (valueBox->getAlpha() <= 0.0f)
        {
            stopTimer (fadeOutTimerId);
            // Passing true discards the contents of an editor still open.
            valueBox->hideEditor (true);
        }
    }
}

bool SliderLAF::keyPressed (const juce::KeyPress&, juce::Component*)
{
    // Refreshes the modifier state that the fine drag reads; every key goes on to
    // the slider and its parents.
    juce::ModifierKeys::getCurrentModifiersRealtime();
    return false;
}

void SliderLAF::attachTo (juce::Slider& slider)
{
    owner = &slider;
    // None of these registrations adds a listener twice.
    slider.addListener (this);
    // With true, events of the slider's children arrive as well, so the mouse over the value box
    // counts as being over the knob.
    slider.addMouseListener (this, true);
    slider.addKeyListener (this);

    if (stepOnClick)
    {
        slider.onDragStart = [this]
        { disableOwnerSlider(); };

        if (valueBox != nullptr)
            valueBox->setVisible (false);
    }
    else
    {
        // The real placement comes from getSliderLayout; a changed size makes the
        // slider rebuild its value box through createSliderTextBox.
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, (int) layoutWidth, (int) (layoutHeight * 0.01));
    }

    // Has to come after setTextBoxStyle, which may have replaced the box: the settings below must
    // reach the new one.
    if (valueBox != nullptr)
    {
        if (textEntryMode == 1)
        {
            valueBox->setVisible (false);
            valueBox->addListener (this);
            // The double-click opens the editor in this mode and must not reset the value too.
            slider.setDoubleClickReturnValue (false, 0.0);
        }
        else
        {
            valueBox->setAlpha (0.0f);
        }
    }

    attachPending = false;
}

// Runs at the start of a drag on a click-stepping selector. A disabled slider ignores drags, while
// mouseDown here can still step it, since setValue works regardless.
void SliderLAF::disableOwnerSlider()
{
    if (owner != nullptr && style != 0)
        owner->setEnabled (false);
}
} // namespace LAFs
