#pragma once

#include "editor/Filmstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace LAFs
{
// Draws a rotary control from one embedded vertical filmstrip, the frame picked by
// the control's position, and runs the control's value box: invisible until the
// mouse comes over the knob, faded in, faded out a second after the mouse has
// left, editable with a click while shown. Two further modes: a selector that
// steps through its values on every click, and a value-in-image display that
// writes the value in yellow into the picture and edits it after a double-click.
// Ctrl or the right button turn a drag into a fine adjustment. One instance
// serves one slider and must outlive it; it hears the slider's mouse and key
// events as a listener and is never shown itself.
class SliderLAF : public juce::Component,
                  public juce::LookAndFeel_V4,
                  public juce::MultiTimer,
                  public juce::Label::Listener,
                  public juce::KeyListener,
                  public juce::Slider::Listener
{
public:
    SliderLAF (int style, bool stepOnClick);

    // Draws the given picture in place of the style's own, which is how a
    // picture that fails to decode can be handed in.
    SliderLAF (int style, bool stepOnClick, EmbeddedPicture picture);

    ~SliderLAF() override;

    // The embedded filmstrip of a style; empty for a style without one.
    static EmbeddedPicture stylePicture (int styleNumber);
    static int styleFrameCount (int styleNumber);

    // Places the frame and sizes the value box: the frame is imageWidth wide,
    // keeps its aspect ratio and is centred at (centreX, centreY); zeros fill the
    // knob of the given size.
    void setTextLayout (float width, float height, float imageWidth, float imageHeight, float centreX, float centreY);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) override { }

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    void timerCallback (int timerId) override;

    void labelTextChanged (juce::Label*) override { }
    void editorShown (juce::Label*, juce::TextEditor&) override { }
    void editorHidden (juce::Label*, juce::TextEditor&) override;

    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;

    void sliderValueChanged (juce::Slider*) override { }

    static constexpr int fadeInTimerId = 0;
    static constexpr int fadeOutTimerId = 1;
    static constexpr int fadeOutDelayTimerId = 2;
    static constexpr int fadeInIntervalMs = 25;
    static constexpr int fadeOutIntervalMs = 50;
    static constexpr int fadeOutDelayMs = 1000;

    // Values a click-stepping selector cycles through.
    static constexpr int stepCount = 3;

    // In value-in-image mode the strip runs backwards and the value sits on the left.
    bool reversedFilmstrip = false;
    // 0: the value box fades in on hover; 1: value-in-image mode.
    int textEntryMode = 0;
    // Cleared while the knob's stage is off; only click stepping heeds it.
    bool stageActive = true;

private:
    void attachTo (juce::Slider&);
    void disableOwnerSlider();
    void startFadeIn();
    bool fades() const;
    juce::Rectangle<float> imageArea() const;
    void drawFrame (juce::Graphics&, int frame, juce::Rectangle<float> area) const;
    void drawValueText (juce::Graphics&, const juce::Slider&, int width, int height);

    const int style;
    const bool stepOnClick;
    const int frameCount;
    const juce::Array<juce::Image> frames;
    float layoutWidth = 90.0f;
    float layoutHeight = 90.0f;
    float imageWidth = 0.0f;
    float imageHeight = 0.0f;
    float centreX = 0.0f;
    float centreY = 0.0f;
    bool attachPending = true;
    // The slider owns its value box and may rebuild it at any time, so both are
    // held by pointers that clear themselves when the component goes.
    juce::Component::SafePointer<juce::Label> valueBox;
    juce::Component::SafePointer<juce::Slider> owner;
    juce::Font valueFont { 17.0f };
};
} // namespace LAFs
