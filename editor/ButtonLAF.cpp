/*
 * Cuts a style's embedded picture into frames once, at construction, then draws a toggle button
 * from two of them, an on image and an off image. The first draw is also where the object learns
 * which button it serves: it stores the button and registers as its listener, so no click reaches
 * it before then. From there a mouse release starts the timers, and their ticks either switch the
 * button off or swap the on image. The blink tick and setStateImage both write the on image, so
 * whichever ran last decides what a lit button shows.
 */
#include "editor/ButtonLAF.h"

#include <BinaryData.h>

namespace LAFs
{
namespace
{
constexpr int osTypeStyle = 8;
// The one style with two off/on pairs of frames; setStateImage picks the pair.
constexpr int stateCopyStyle = 17;
} // namespace

// stylePicture is static, so it can be called here before any member exists.
ButtonLAF::ButtonLAF (int styleToUse, bool shouldBlinkAfterClick, bool isMomentary) :
    ButtonLAF (styleToUse, shouldBlinkAfterClick, isMomentary, stylePicture (styleToUse))
{
}

// Members initialise in the order the header declares them, so frames must stay declared before
// onImage and offImage, which are taken from it.
ButtonLAF::ButtonLAF (int styleToUse, bool shouldBlinkAfterClick, bool isMomentary, EmbeddedPicture picture) :
    style (styleToUse),
    blinksAfterClick (shouldBlinkAfterClick),
    momentary (isMomentary),
    frames (cutFilmstrip (loadPicture (picture), styleFrameCount (styleToUse))),
    onImage (frameOrNull (frames, 1)),
    offImage (frameOrNull (frames, 0))
{
}

ButtonLAF::~ButtonLAF()
{
    // Owners destroy the button first; should one outlive this, it must not keep
    // calling it.
    if (owner != nullptr)
    {
        owner->removeMouseListener (this);
        owner->removeListener (this);
    }
}

// Styles 12 and 15 share one picture. Unlisted numbers, such as 0, 19 and 20, yield an empty one.
EmbeddedPicture ButtonLAF::stylePicture (int styleNumber)
{
    using namespace BinaryData;

    switch (styleNumber)
    {
        case 1:
            return { ICON_Close_BTN_png, ICON_Close_BTN_pngSize };
        case 2:
            return { BTN_LED_green_png, BTN_LED_green_pngSize };
        case 3:
            return { BTN_LED_blue_png, BTN_LED_blue_pngSize };
        case 4:
            return { ICON_01_bypass_png, ICON_01_bypass_pngSize };
        case 5:
            return { ICON_02_phase_png, ICON_02_phase_pngSize };
        case 6:
            return { BTN_DELTA_png, BTN_DELTA_pngSize };
        case 7:
            return { ICON_04_os_png, ICON_04_os_pngSize };
        case 8:
            return { ICON_05_os_type_png, ICON_05_os_type_pngSize };
        case 9:
            return { BTN_SAT_out_png, BTN_SAT_out_pngSize };
        case 10:
            return { BTN_SAT_in_png, BTN_SAT_in_pngSize };
        case 11:
            return { BTN_routing_switch_png, BTN_routing_switch_pngSize };
        case 12:
            return { BTN_meter_mode_png, BTN_meter_mode_pngSize };
        case 13:
            return { ICON_07_MOD_png, ICON_07_MOD_pngSize };
        case 14:
            return { ICON_03_dual_mono_png, ICON_03_dual_mono_pngSize };
        case 15:
            return { BTN_meter_mode_png, BTN_meter_mode_pngSize };
        case 16:
            return { ICON_11_state_switch_png, ICON_11_state_switch_pngSize };
        case 17:
            return { ICON_12_state_copy_png, ICON_12_state_copy_pngSize };
        case 18:
            return { ICON_13_menu_png, ICON_13_menu_pngSize };
        case 21:
            return { ICON_CLIP_BTN_png, ICON_CLIP_BTN_pngSize };
        case 22:
            return { BTN_PRE_POST_png, BTN_PRE_POST_pngSize };
        case 23:
            return { ICON_06_save_png, ICON_06_save_pngSize };
        case 24:
            return { ICON_10_save_as_png, ICON_10_save_as_pngSize };
        case 25:
            return { ICON_07_arrow_LEFT_png, ICON_07_arrow_LEFT_pngSize };
        case 26:
            return { ICON_09_arrow_RIGHT_png, ICON_09_arrow_RIGHT_pngSize };
        case 27:
            return { S_button_png, S_button_pngSize };
        default:
            return {};
    }
}

// Style 8's third frame is cut but not drawn here, since frames past 1 are picked for style 17
// alone.
int ButtonLAF::styleFrameCount (int styleNumber)
{
    if (styleNumber == osTypeStyle)
        return 3;

    return styleNumber == stateCopyStyle ? 4 : 2;
}

void ButtonLAF::setTextLayout (float width, float height, float newImageWidth, float newImageHeight, float newCentreX, float newCentreY)
{
    // The width alone decides: without a positive image width, the image height passed in is
    // ignored too. For a 40 x 20 button, all zeros give a 40 x 20 picture centred at (20, 10),
    // which fills it from its top left corner.
    const auto imageGiven = newImageWidth > 0.0f;
    imageWidth = imageGiven ? newImageWidth : width;
    imageHeight = imageGiven ? newImageHeight : height;
    centreX = newCentreX > 0.0f ? newCentreX : width / 2.0f;
    centreY = newCentreY > 0.0f ? newCentreY : height / 2.0f;
    attachPending = true;
}

void ButtonLAF::setStateImage (bool copyTowardsA)
{
    if (style != stateCopyStyle)
        return;

    // Towards A uses frames 2 (off) and 3 (on), otherwise 0 and 1. Nothing is repainted here, so
    // the change shows at the next paint.
    offImage = frameOrNull (frames, copyTowardsA ? 2 : 0);
    onImage = frameOrNull (frames, copyTowardsA ? 3 : 1);
}

void ButtonLAF::mouseDown (const juce::MouseEvent&)
{
    repaintOwner();
}

void ButtonLAF::mouseUp (const juce::MouseEvent&)
{
    // The button has already toggled itself in its own release handling, which
    // runs before its mouse listeners hear the release.
    if (momentary)
        startTimer (momentaryTimerId, resetDelayMs);

    if (blinksAfterClick)
    {
        // Each release restarts the interval with the phase set, so the first tick, 500 ms later,
        // shows frame 0 and the next one frame 1.
        blinkPhase = true;
        startTimer (blinkTimerId, blinkIntervalMs);
    }

    repaintOwner();
}

void ButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    // Attaching comes before the image checks, so a button with no picture still gets its clicks
    // handled.
    if (attachPending)
        attachTo (button);

    const juce::Rectangle<float> imageArea { centreX - imageWidth / 2.0f, centreY - imageHeight / 2.0f, imageWidth, imageHeight };
    const auto& image = button.getToggleState() ? onImage : offImage;

    // The area stays empty until setTextLayout has given it a size.
    if (image.isValid() && ! imageArea.isEmpty())
        g.drawImage (image, imageArea, juce::RectanglePlacement::stretchToFit);
}

void ButtonLAF::timerCallback (int timerId)
{
    if (timerId == momentaryTimerId)
    {
        // Momentary buttons are never bound to a parameter, and nobody is told of
        // the reset.
        if (owner != nullptr)
            owner->setToggleState (false, juce::dontSendNotification);

        // Timers repeat, so without this stop the button would be forced off again at every
        // interval.
        stopTimer (momentaryTimerId);
    }
    else if (timerId == blinkTimerId)
    {
        // Only the on image changes, so a button that is off looks the same throughout the
        // blinking.
        onImage = frameOrNull (frames, blinkPhase ? 0 : 1);
        blinkPhase = ! blinkPhase;
        repaintOwner();
    }
}

void ButtonLAF::attachTo (juce::Button& button)
{
    owner = &button;
    // Both registrations ignore a listener that is already present.
    button.addMouseListener (this, true);
    button.addListener (this);
    attachPending = false;
}

void ButtonLAF::repaintOwner()
{
    // The owner is null before the first draw and again once the button is deleted.
    if (owner != nullptr && style != 0)
        owner->repaint();
}
} // namespace LAFs
