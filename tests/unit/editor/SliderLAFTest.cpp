/*
 * Renders rotary sliders through a look-and-feel and checks the result by reading pixels,
 * component properties and timer states. DrawnKnob ties one look-and-feel to one slider, and most
 * tests build one, draw it, send it mouse events and look again. Mouse handlers and timer
 * callbacks are called by hand, so the fades advance tick by tick without waiting for real time.
 * Tests that click, hover or open the editor draw the knob first. The picture is a numbered
 * filmstrip, so a pixel tells which frame was drawn.
 */
#include "editor/SliderLAF.h"
#include "unit/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace
{
constexpr int frameSize = 20;

// An aggregate filled by position: { 9, false, 1, true } means style 9, no stepping, text entry
// mode 1, reversed. Only the style lacks a default, so inserting or reordering fields changes the
// meaning of the case tables below.
struct KnobSetUp
{
    int style;
    bool stepOnClick = false;
    int textEntryMode = 0;
    bool reversed = false;
    int width = 60;
    int height = 60;
};

// A rotary slider drawn by a look-and-feel, laid out as the main page does.
struct DrawnKnob
{
    DrawnKnob (KnobSetUp setUp, LAFs::EmbeddedPicture picture) :
        laf (setUp.style, setUp.stepOnClick, picture)
    {
        laf.textEntryMode = setUp.textEntryMode;
        laf.reversedFilmstrip = setUp.reversed;
        // A selector runs over 0 to 2 and any other knob over -18 to 0. The interval of 0 turns
        // snapping off, so a selector can hold 1.7, which the truncation cases need.
        slider.setRange (setUp.stepOnClick ? juce::Range<double> (0.0, 2.0) : juce::Range<double> (-18.0, 0.0), 0.0);
        slider.setBounds (0, 0, setUp.width, setUp.height);
        slider.setLookAndFeel (&laf);
        // The last four arguments place the picture; zeros leave its size and centre unset.
        laf.setTextLayout ((float) setUp.width, (float) setUp.height, 0, 0, 0, 0);
    }

    explicit DrawnKnob (KnobSetUp setUp) :
        DrawnKnob (setUp, filmstrip (LAFs::SliderLAF::styleFrameCount (setUp.style), frameSize, frameSize))
    {
    }

    // Detaches while both members are still alive, since a destructor body runs before any member
    // is destroyed.
    ~DrawnKnob() { slider.setLookAndFeel (nullptr); }

    juce::Image draw() { return paint (slider); }

    // Goes from proportion to value through the slider's own range, so 0.5 on -18 to 0 sets -9.
    // The frame is then read near the top edge, at (30, 2) for a knob 60 wide.
    int frameAtProportion (double proportion)
    {
        slider.setValue (slider.proportionOfLengthToValue (proportion), juce::dontSendNotification);
        const auto image = draw();
        return frameShownAt (image, slider.getWidth() / 2, 2);
    }

    // The label belongs to the slider, so the reference is good only while the slider keeps that
    // child. A missing label throws, which fails the test instead of handing back a null.
    juce::Label& valueBox()
    {
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return *label;

        throw std::logic_error ("the slider has no value box");
    }

    // Runs the callback directly, whether or not that timer is running, so callers check
    // isTimerRunning themselves where it matters.
    void tick (int timerId, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            laf.timerCallback (timerId);
    }

    // Attached, hovered and faded in completely.
    void showValueBox()
    {
        draw();
        laf.mouseEnter (mouseEvent (slider));
        tick (LAFs::SliderLAF::fadeInTimerId, 5);
    }

    // Declared before the slider so that it is constructed first and destroyed last; the slider
    // refers to it in between.
    LAFs::SliderLAF laf;
    juce::Slider slider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow };
};

// The columns that hold yellow value text.
juce::Range<int> yellowColumns (const juce::Image& image)
{
    int first = image.getWidth();
    int last = -1;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            // White text fails the blue limit, so only yellow counts, and the margins let slightly
            // blended pixels through.
            if (pixel.getAlpha() > 128 && pixel.getRed() > 200 && pixel.getGreen() > 200 && pixel.getBlue() < 80)
            {
                first = juce::jmin (first, x);
                last = juce::jmax (last, x);
            }
        }

    // The end is exclusive, so columns 10 to 20 give { 10, 21 }. With no yellow in a 104 wide
    // image this is { 104, 0 }, which juce::Range raises to the empty { 104, 104 }.
    return { first, last + 1 };
}

juce::MouseEvent press (juce::Component& component, juce::ModifierKeys::Flags button)
{
    return mouseEvent (component, juce::ModifierKeys (button));
}
} // namespace

TEST (SliderLAF, PositionPicksTheFrame)
{
    struct Case
    {
        KnobSetUp setUp;
        double proportion;
        int frame;
    };

    // The expected frame is the proportion times the last frame index: style 4 has 141 frames, so
    // 0.5 x 140 is 70. A reversed strip counts from the other end: (1 - 0.25) x 100 is 75.
    const Case cases[] = {
        { { 1 }, 0.0, 0 },
        { { 1 }, 1.0, 120 },
        { { 2 }, 0.5, 60 },
        { { 3 }, 1.0, 150 },
        { { 4 }, 0.5, 70 }, // 141 frames
        { { 12 }, 1.0, 79 },
        { { 9, false, 1, true }, 1.0, 0 }, // clipper threshold runs backwards
        { { 9, false, 1, true }, 0.0, 100 },
        { { 9, false, 1, true }, 0.25, 75 },
        { { 11, false, 1 }, 1.0, 112 },
        { { 14, false, 1 }, 0.5, 56 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "style " << c.setUp.style << " at " << c.proportion);
        DrawnKnob knob (c.setUp);
        EXPECT_EQ (knob.frameAtProportion (c.proportion), c.frame);
    }
}

TEST (SliderLAF, SelectorDrawsTheFrameOfItsTruncatedValue)
{
    DrawnKnob knob ({ 10, true });
    // 1.7 separates truncation from rounding, which would show frame 2. Only the first element
    // names std::pair, and the element type of the whole list is deduced from it.
    for (const auto& [value, frame] : { std::pair { 0.0, 0 }, { 1.0, 1 }, { 1.7, 1 }, { 2.0, 2 } })
    {
        knob.slider.setValue (value, juce::dontSendNotification);
        const auto image = knob.draw();
        EXPECT_EQ (frameShownAt (image, 30, 30), frame) << value;
    }
    EXPECT_FALSE (knob.valueBox().isVisible());
}

TEST (SliderLAF, FrameKeepsItsAspectRatioAtItsCentre)
{
    DrawnKnob knob ({ 1 }, filmstrip (121, 20, 10));
    knob.slider.setValue (-18.0);
    // Asks for a picture 20 wide centred on (20, 40). The frames are 20 x 10, so it covers x from
    // 10 to 30 and y from 35 to 45: (12, 37) lies inside, (20, 33) above and (8, 40) to the left.
    knob.laf.setTextLayout (60, 60, 20, 100, 20, 40); // the image height is not heeded
    const auto image = knob.draw();

    EXPECT_EQ (frameShownAt (image, 20, 40), 0);
    EXPECT_EQ (frameShownAt (image, 12, 37), 0);
    EXPECT_EQ (frameShownAt (image, 20, 33), -1) << "20 x 10, not 20 x 100";
    EXPECT_EQ (frameShownAt (image, 8, 40), -1);
}

TEST (SliderLAF, StylesOutsideTheTableHaveNoPicture)
{
    for (const auto style : { 0, 15, -1 })
    {
        EXPECT_EQ (LAFs::SliderLAF::stylePicture (style).data, nullptr);
        EXPECT_EQ (LAFs::SliderLAF::styleFrameCount (style), 100);
    }
}

// Built without DrawnKnob, whose constructor calls setTextLayout. The expected box also shows that
// the slider's own 60 x 60 bounds are not used for the layout.
TEST (SliderLAF, KnobWithoutLayoutDrawsNothing)
{
    LAFs::SliderLAF laf (1, false, filmstrip (121, frameSize, frameSize));
    juce::Slider slider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow };
    slider.setBounds (0, 0, 60, 60);
    slider.setLookAndFeel (&laf);
    EXPECT_TRUE (isBlank (paint (slider)));
    EXPECT_EQ (laf.getSliderLayout (slider).textBoxBounds, juce::Rectangle<int> (0, 67, 90, 22)) << "the 90 x 90 default";
    slider.setLookAndFeel (nullptr);
}

TEST (SliderLAF, ValueBoxRectanglePerStyle)
{
    struct Case
    {
        int style;
        float width, height;
        juce::Rectangle<int> box;
    };

    // Fractions are cut off, not rounded. Style 9 is 60 % of 104, 62.4, hence 62 wide; style 11
    // starts at 40 % of 116, 46.4, hence 46. Its box ends at 127, past the field's 116.
    const Case cases[] = {
        { 3, 200, 100, { 45, 86, 110, 14 } },
        { 9, 104, 34, { 0, 1, 62, 30 } },
        { 11, 116, 34, { 46, 1, 81, 30 } },
        { 14, 116, 34, { 46, 1, 81, 30 } },
        { 12, 88, 216, { 0, 177, 88, 38 } },
        { 13, 88, 216, { 0, 177, 88, 38 } },
        { 1, 91, 91, { 0, 68, 91, 22 } }, // 45 - 91 / 2 truncates to 0
        { 8, 134, 133, { 0, 100, 134, 33 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.style);
        LAFs::SliderLAF laf (c.style, false, {});
        laf.setTextLayout (c.width, c.height, 0, 0, 0, 0);
        // Has no bounds and is not attached, so the sizes can come only from setTextLayout.
        juce::Slider slider;
        const auto layout = laf.getSliderLayout (slider);
        EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (0, 0, (int) c.width, (int) c.height));
        EXPECT_EQ (layout.textBoxBounds, c.box);
    }
}

TEST (SliderLAF, ValueBoxIsBuiltInvisibleWithItsColours)
{
    DrawnKnob knob ({ 1, false, 0, false, 80, 80 });
    knob.draw();
    auto& box = knob.valueBox();

    // The box is hidden by alpha here, not by visibility, which is what lets the hover timers fade
    // it in.
    EXPECT_EQ (box.getAlpha(), 0.0f);
    EXPECT_EQ (box.getBounds(), knob.laf.getSliderLayout (knob.slider).textBoxBounds);
    EXPECT_EQ (box.getJustificationType(), juce::Justification::centred);
    EXPECT_FLOAT_EQ (box.getFont().getHeight(), 80 * 0.25f);
    EXPECT_EQ (box.findColour (juce::Label::textColourId), juce::Colours::white);
    // The colour is ARGB: black at alpha 0x99, 153 of 255, or 60 % opaque.
    EXPECT_EQ (box.findColour (juce::Label::backgroundColourId), juce::Colour (0x99000000));
    EXPECT_EQ (box.findColour (juce::Label::backgroundWhenEditingColourId), juce::Colours::black);
    EXPECT_EQ (box.findColour (juce::Label::outlineColourId), juce::Colour (0x00000000));
}

TEST (SliderLAF, SelectorStepsAndWrapsOnEveryClick)
{
    struct Case
    {
        double value;
        juce::ModifierKeys::Flags button;
        bool stageActive;
        double expected;
    };

    const auto left = juce::ModifierKeys::leftButtonModifier;
    const auto right = juce::ModifierKeys::rightButtonModifier;
    // Left steps up and right steps down, wrapping at both ends. 1.6 truncates to 1 and steps to
    // 2; rounding it first would give 2 and wrap to 0.
    const Case cases[] = {
        { 2.0, left, true, 0.0 },
        { 0.0, right, true, 2.0 },
        { 0.0, left, true, 1.0 },
        { 1.0, right, true, 0.0 },
        { 1.6, left, true, 2.0 }, // from the truncated value
        { 2.0, left, false, 2.0 }, // stage off: clicks change nothing
    };

    for (const auto& c : cases)
    {
        DrawnKnob knob ({ 10, true });
        knob.draw();
        knob.laf.stageActive = c.stageActive;
        knob.slider.setValue (c.value, juce::dontSendNotification);
        // Only the look-and-feel gets the press, so any change of value is its own work and not
        // the slider's drag handling.
        knob.laf.mouseDown (press (knob.slider, c.button));
        EXPECT_DOUBLE_EQ (knob.slider.getValue(), c.expected) << c.value;
    }
}

TEST (SliderLAF, SelectorIsDisabledByItsFirstDragAndStillSteps)
{
    struct DragCounter : juce::Slider::Listener
    {
        void sliderValueChanged (juce::Slider*) override { }
        void sliderDragStarted (juce::Slider*) override { ++drags; }
        int drags = 0;
    } counter;

    DrawnKnob knob ({ 10, true });
    knob.draw();
    knob.slider.addListener (&counter);

    const auto click = press (knob.slider, juce::ModifierKeys::leftButtonModifier);
    // Follows JUCE's order for a real click: the component handles the press first, then its mouse
    // listeners.
    knob.slider.mouseDown (click);
    knob.laf.mouseDown (click);
    knob.slider.mouseUp (click);
    EXPECT_FALSE (knob.slider.isEnabled());
    EXPECT_EQ (counter.drags, 1);
    EXPECT_DOUBLE_EQ (knob.slider.getValue(), 1.0);

    knob.slider.mouseDown (click);
    // The slider is disabled by now and ignores the press, yet the look-and-feel still steps from
    // 1 to 2.
    knob.laf.mouseDown (click);
    knob.slider.mouseUp (click);
    EXPECT_EQ (counter.drags, 1) << "a disabled slider starts no drag";
    EXPECT_DOUBLE_EQ (knob.slider.getValue(), 2.0);
    knob.slider.removeListener (&counter);
}

TEST (SliderLAF, CtrlOrRightButtonDragIsFine)
{
    for (const auto button : { juce::ModifierKeys::leftButtonModifier, juce::ModifierKeys::rightButtonModifier })
    {
        DrawnKnob knob ({ 4 });
        knob.draw();
        knob.laf.mouseDown (press (knob.slider, button));
        EXPECT_DOUBLE_EQ (knob.slider.getVelocitySensitivity(), 0.01);
        EXPECT_EQ (knob.slider.getVelocityThreshold(), 0);
        EXPECT_DOUBLE_EQ (knob.slider.getVelocityOffset(), 0.1);
        EXPECT_TRUE (knob.slider.getVelocityModeIsSwappable());
        // Velocity mode stays off, but the parameters above are already in place for when a
        // modifier key swaps the mode during a drag.
        EXPECT_FALSE (knob.slider.getVelocityBasedMode()) << "absolute unless swapped";
    }
}

TEST (SliderLAF, ValueTextSitsInItsBandOfTheField)
{
    struct Case
    {
        KnobSetUp setUp;
        juce::Range<int> band;
    };

    // Drawn without a picture, so only the text inks the image.
    const Case cases[] = {
        { { 9, false, 1, true, 104, 34 }, { 0, 63 } }, // left 60 %
        { { 11, false, 1, false, 116, 34 }, { 46, 116 } }, // from 40 % on
        { { 14, false, 1, false, 116, 34 }, { 46, 116 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.setUp.style);
        DrawnKnob knob (c.setUp, {});
        knob.slider.setValue (-6.0);
        knob.draw();
        const auto columns = yellowColumns (knob.draw());
        // Needed beside the band check: a blank image 116 wide gives { 116, 116 }, which { 46, 116
        // } contains.
        EXPECT_FALSE (columns.isEmpty());
        EXPECT_TRUE (c.band.contains (columns)) << columns.getStart() << " " << columns.getEnd();
        EXPECT_FALSE (knob.valueBox().isVisible());
    }
}

TEST (SliderLAF, DoubleClickEditsTheValueOverAStillFrame)
{
    DrawnKnob knob ({ 9, false, 1, true, 104, 34 }, filmstrip (101, 104, 34));
    knob.slider.setValue (-18.0);
    knob.draw();
    // With JUCE's double-click reset enabled, the gesture that opens the editor would also change
    // the value.
    EXPECT_FALSE (knob.slider.isDoubleClickReturnEnabled());
    EXPECT_FALSE (yellowColumns (knob.draw()).isEmpty());

    knob.laf.mouseDoubleClick (mouseEvent (knob.slider, {}, 2));
    auto& box = knob.valueBox();
    ASSERT_TRUE (box.isBeingEdited());
    EXPECT_TRUE (box.isVisible());

    // Only the frame is drawn under the open editor.
    knob.slider.setVisible (true);
    juce::Image image (juce::Image::ARGB, 104, 34, true);
    {
        juce::Graphics g (image);
        // Calling paint directly leaves out child components, so text in the open editor cannot
        // reach the yellow check.
        knob.slider.paint (g);
    }
    EXPECT_TRUE (yellowColumns (image).isEmpty());
    // The value is at the bottom of the range and the strip is reversed, so the last of the 101
    // frames shows.
    EXPECT_EQ (frameShownAt (image, 90, 2), 100);

    auto* editor = box.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    paint (box);
    EXPECT_EQ (editor->getJustificationType(), juce::Justification::centred);
    EXPECT_FLOAT_EQ (editor->getFont().getHorizontalScale(), 0.7f);
    // The font follows the knob's width, not its height: 104 x 0.25 is 26 in a field only 34 high.
    EXPECT_FLOAT_EQ (editor->getFont().getHeight(), 104 * 0.25f);

    // Passing true discards the typed text.
    box.hideEditor (true);
    EXPECT_FALSE (box.isVisible()) << "hidden again when the editor closes";
}

TEST (SliderLAF, HoverFadesTheValueBoxInAndOut)
{
    DrawnKnob knob ({ 1 });
    knob.draw();
    auto& box = knob.valueBox();
    using Laf = LAFs::SliderLAF;

    knob.laf.mouseEnter (mouseEvent (knob.slider));
    EXPECT_EQ (knob.laf.getTimerInterval (Laf::fadeInTimerId), 25);
    // Each tick sets the single-click flag from the alpha it finds on entry and then raises the
    // alpha by 0.2. The flag therefore lags one tick behind, here and at the end of the fade-out.
    knob.tick (Laf::fadeInTimerId);
    EXPECT_FALSE (box.isEditableOnSingleClick()) << "the first tick still saw alpha 0";
    knob.tick (Laf::fadeInTimerId);
    EXPECT_TRUE (box.isEditableOnSingleClick());
    knob.tick (Laf::fadeInTimerId, 3);
    EXPECT_EQ (box.getAlpha(), 1.0f) << "five ticks";
    EXPECT_FALSE (knob.laf.isTimerRunning (Laf::fadeInTimerId));

    knob.laf.mouseExit (mouseEvent (knob.slider));
    EXPECT_EQ (knob.laf.getTimerInterval (Laf::fadeOutDelayTimerId), 1000);
    EXPECT_EQ (box.getAlpha(), 1.0f);
    knob.tick (Laf::fadeOutDelayTimerId);
    EXPECT_FALSE (knob.laf.isTimerRunning (Laf::fadeOutDelayTimerId));
    EXPECT_EQ (knob.laf.getTimerInterval (Laf::fadeOutTimerId), 50);

    int ticks = 0;
    // The limit of 20 ends the loop with a failed count if the timer never stops.
    while (knob.laf.isTimerRunning (Laf::fadeOutTimerId) && ticks < 20)
    {
        knob.tick (Laf::fadeOutTimerId);
        ++ticks;
    }
    // Ten steps of 0.1 at 50 ms make half a second, after the one second delay.
    EXPECT_EQ (ticks, 10);
    EXPECT_EQ (box.getAlpha(), 0.0f);
    EXPECT_TRUE (box.isEditableOnSingleClick()) << "the last tick saw alpha 0.1";
}

TEST (SliderLAF, MovingBackDuringTheFadeOutFadesIn)
{
    DrawnKnob knob ({ 1 });
    knob.showValueBox();
    using Laf = LAFs::SliderLAF;

    knob.laf.mouseExit (mouseEvent (knob.slider));
    knob.tick (Laf::fadeOutDelayTimerId);
    // Three ticks bring the alpha from 1.0 down to 0.7. Two fade-in ticks then add 0.4, and the
    // result is held at 1.0.
    knob.tick (Laf::fadeOutTimerId, 3);

    knob.laf.mouseMove (mouseEvent (knob.slider));
    EXPECT_FALSE (knob.laf.isTimerRunning (Laf::fadeOutTimerId));
    EXPECT_TRUE (knob.laf.isTimerRunning (Laf::fadeInTimerId));
    knob.tick (Laf::fadeInTimerId, 2);
    EXPECT_EQ (knob.valueBox().getAlpha(), 1.0f);
}

TEST (SliderLAF, OpenEditorKeepsTheValueBoxShown)
{
    DrawnKnob knob ({ 1 });
    knob.showValueBox();
    using Laf = LAFs::SliderLAF;

    knob.valueBox().showEditor();
    knob.laf.mouseExit (mouseEvent (knob.slider));
    // While the editor is open the delay timer keeps running and starts no fade. The first tick
    // after the editor closes hands over to the fade-out.
    knob.tick (Laf::fadeOutDelayTimerId, 3);
    EXPECT_TRUE (knob.laf.isTimerRunning (Laf::fadeOutDelayTimerId));
    EXPECT_FALSE (knob.laf.isTimerRunning (Laf::fadeOutTimerId));

    // Its typed text gets the value box's font, narrowed.
    auto* editor = knob.valueBox().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    paint (knob.valueBox());
    EXPECT_FLOAT_EQ (editor->getFont().getHorizontalScale(), 0.95f);
    EXPECT_FLOAT_EQ (editor->getFont().getHeight(), 0.95f * 60 * 0.25f);

    knob.valueBox().hideEditor (true);
    knob.tick (Laf::fadeOutDelayTimerId);
    EXPECT_TRUE (knob.laf.isTimerRunning (Laf::fadeOutTimerId));
}

TEST (SliderLAF, ValueInImageModeDoesNotFade)
{
    DrawnKnob knob ({ 11, false, 1 });
    knob.draw();
    knob.laf.mouseEnter (mouseEvent (knob.slider));
    knob.laf.mouseExit (mouseEvent (knob.slider));
    // In this mode the look-and-feel paints the value itself, so hovering has no box to fade and
    // must start none of the timers.
    for (const auto id : { LAFs::SliderLAF::fadeInTimerId, LAFs::SliderLAF::fadeOutTimerId, LAFs::SliderLAF::fadeOutDelayTimerId })
        EXPECT_FALSE (knob.laf.isTimerRunning (id));
}

TEST (SliderLAF, PictureThatFailsToDecodeDrawsNothingAndKeepsWorking)
{
    for (const auto picture : { LAFs::EmbeddedPicture {}, undecodablePicture() })
    {
        DrawnKnob knob ({ 3 }, picture);
        knob.slider.setValue (-9.0);
        // Has to come before showValueBox: the value box is still at alpha 0 here, so nothing but
        // the picture could ink the image.
        EXPECT_TRUE (isBlank (knob.draw()));
        knob.showValueBox();
        EXPECT_EQ (knob.valueBox().getAlpha(), 1.0f) << "the value box still fades in";

        DrawnKnob selector ({ 10, true }, picture);
        selector.draw();
        selector.laf.mouseDown (press (selector.slider, juce::ModifierKeys::leftButtonModifier));
        EXPECT_DOUBLE_EQ (selector.slider.getValue(), 1.0) << "stepping still works";
    }
}

TEST (SliderLAF, KeysGoOnToTheSlider)
{
    DrawnKnob knob ({ 1 });
    // Returning false tells JUCE that the key was not used, so it is passed on.
    EXPECT_FALSE (knob.laf.keyPressed (juce::KeyPress (juce::KeyPress::upKey), &knob.slider));
}

TEST (SliderLAF, SliderThatOutlivesItsLookAndFeelNoLongerCallsIt)
{
    juce::Slider slider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow };
    // Declared outside the inner scope, so the slider lives on after the look-and-feel is
    // destroyed.
    slider.setBounds (0, 0, 77, 38);
    {
        LAFs::SliderLAF laf (10, true, filmstrip (3, frameSize, frameSize));
        laf.setTextLayout (77, 38, 0, 0, 0, 0);
        slider.setLookAndFeel (&laf);
        paint (slider);
        ASSERT_NE (slider.onDragStart, nullptr);
        slider.setLookAndFeel (nullptr);
    }
    EXPECT_EQ (slider.onDragStart, nullptr);
    // The synchronous notification runs value callbacks inside this call, so one left behind by
    // the look-and-feel would run within the test.
    slider.setValue (1.0, juce::sendNotificationSync);
}
