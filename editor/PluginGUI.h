#pragma once

#include "editor/BrickwallLimiterGRMeter.h"
#include "editor/ButtonLAF.h"
#include "editor/CrossMovement.h"
#include "editor/GridMeterGUI.h"
#include "editor/LeftClickToggleButton.h"
#include "editor/PresetManagerGui.h"
#include "editor/SliderLAF.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The whole control page: every knob and switch bound to its parameter, the
// preset bar, the level panel and the gain-reduction meter. Besides the plain
// controls it keeps the rules of this plug-in: which controls show for which
// switch states, the A/B state slots, the stage-off gesture (Ctrl and Alt held
// over a knob switch its stage off until both keys are released), the Alt-click
// reset of the clipper knobs, the button that stores the window size, and the
// hidden InfoDump button it clicks whenever the host must mark the project as
// modified. Geometry is written in a design space of 1028 x 1104 units, twice
// the base size, and scaled to the page's size.
class PluginGUI : public juce::AudioProcessorEditor,
                  public juce::Button::Listener,
                  public juce::Slider::Listener,
                  public juce::MultiTimer
{
public:
    static constexpr int pageTimer = 0;
    static constexpr int pageTimerMilliseconds = 30;
    static constexpr int startupTimer = 2;
    static constexpr int startupTimerMilliseconds = 1000;
    static constexpr int modifiedMarkerMilliseconds = 400;

    explicit PluginGUI (PluginProcessor& processorToEdit);
    ~PluginGUI() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent&) override { }
    void paint (juce::Graphics&) override { }
    void paintOverChildren (juce::Graphics&) override { }
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider*) override { }
    void timerCallback (int timerId) override;

    // Writes the page's size, which is the window's, into the state and asks
    // the host to mark the project as modified.
    void storeEditorSize();

    // The design rectangle (x, y, w, h in 1028 x 1104 units) scaled to the
    // page's current size.
    juce::Rectangle<int> scaled (float x, float y, float w, float h) const;

    LAFs::SliderLAF* getKnobLAFForParameter (const juce::String& parameterId);

    // Every control the page holds, for tests and the host's parameter lookup.
    struct Controls;
    Controls getControls();

private:
    void setScaledBounds (juce::Rectangle<float> area, juce::Component& component);
    void placeButton (juce::Rectangle<float> area, juce::Button& button, LAFs::ButtonLAF& laf);
    void placeKnob (juce::Rectangle<float> area, juce::Slider& knob, LAFs::SliderLAF& laf, int style);
    void setupKnob (juce::Slider& knob, LAFs::SliderLAF& laf);
    void setupToggleButton (juce::Button& button, LAFs::ButtonLAF& laf, bool runClickAction = false);
    void updateSaturationPositionButtons();
    void switchStateSlot (bool slotBActive);
    void followChannelCount();
    void disableStageIfGestureHeld (juce::Slider& knob, const juce::String& parameterId);
    void enableStageIfGestureReleased (juce::Slider& knob, const juce::String& parameterId);
    void setStageActive (juce::Slider& knob, const juce::String& parameterId, bool active);
    void resetToDefaultOnAltClick (const juce::String& pressedName);
    juce::Slider* getKnobForParameter (const juce::String& parameterId);

    // The knob look-and-feel's styles, one per picture.
    enum KnobStyle
    {
        outGainStyle = 1,
        inGainStyle = 2,
        saturationStyle = 3,
        oomphStyle = 4,
        poomphStyle = 5,
        sweetStyle = 6,
        mixStyle = 8,
        thresholdStyle = 9,
        selectorStyle = 10,
        clipOutStyle = 11,
        smoothingStyle = 12,
        fineStyle = 13,
        kneeStyle = 14
    };

    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    struct Attachments
    {
        std::vector<std::unique_ptr<ButtonAttachment>> buttons;
        std::vector<std::unique_ptr<SliderAttachment>> knobs;
    };

    Attachments createAttachments();

    PluginProcessor& pluginProcessor;
    PresetManagerGui presetBar;
    Meters::BrickwallLimiterGRMeter grMeter;
    GridMeterGUI levelMeters;

    LAFs::ButtonLAF o2ButtonLAF { 3, false, false };
    LAFs::ButtonLAF oomphButtonLAF { 2, false, false };
    LAFs::ButtonLAF poomphButtonLAF { 2, false, false };
    LAFs::ButtonLAF sweetButtonLAF { 2, false, false };
    LAFs::ButtonLAF bypassButtonLAF { 4, false, false };
    LAFs::ButtonLAF abSwitchButtonLAF { 16, false, false };
    LAFs::ButtonLAF abCopyButtonLAF { 17, false, true };
    LAFs::ButtonLAF phaseButtonLAF { 5, false, false };
    LAFs::ButtonLAF deltaButtonLAF { 6, false, false };
    LAFs::ButtonLAF osButtonLAF { 7, false, false };
    LAFs::ButtonLAF satInButtonLAF { 10, false, false };
    LAFs::ButtonLAF satOutButtonLAF { 9, false, false };
    LAFs::ButtonLAF satPosButtonLAF { 9, false, false };
    LAFs::ButtonLAF routingButtonLAF { 22, false, false };
    LAFs::ButtonLAF modButtonLAF { 13, false, false };
    LAFs::ButtonLAF clipperButtonLAF { 21, false, false };
    LAFs::ButtonLAF sizeButtonLAF { 27, false, true };
    LAFs::ButtonLAF dualMonoButtonLAF { 14, false, false };

    LAFs::SliderLAF mainOutKnobLAF { outGainStyle, false };
    LAFs::SliderLAF saturationKnobLAF { saturationStyle, false };
    LAFs::SliderLAF gainInKnobLAF { inGainStyle, false };
    LAFs::SliderLAF oomphKnobLAF { oomphStyle, false };
    LAFs::SliderLAF oomphAttnKnobLAF { smoothingStyle, false };
    LAFs::SliderLAF poomphKnobLAF { poomphStyle, false };
    LAFs::SliderLAF poomphAttnKnobLAF { smoothingStyle, false };
    LAFs::SliderLAF mixKnobLAF { mixStyle, false };
    LAFs::SliderLAF o2KnobLAF { fineStyle, false };
    LAFs::SliderLAF sweetKnobLAF { sweetStyle, false };
    LAFs::SliderLAF sweetFineKnobLAF { fineStyle, false };
    LAFs::SliderLAF clipperKnobLAF { thresholdStyle, false };
    LAFs::SliderLAF clipOutKnobLAF { clipOutStyle, false };
    LAFs::SliderLAF osTypeSelectorLAF { selectorStyle, true };

    LeftClickToggleButton infoDumpButton, o2Button, oomphButton, poomphButton, sweetButton, bypassButton, abSwitchButton,
        abCopyButton, phaseButton, deltaButton, osButton, satInButton, satOutButton, satPosButton, routingButton,
        modButton, clipperButton, sizeButton, dualMonoButton;

    juce::Slider mainOutKnob { mainOutId };
    juce::Slider saturationKnob { saturationId };
    juce::Slider gainInKnob { gainInId };
    juce::Slider oomphKnob { oomphId };
    juce::Slider oomphAttnKnob { oomphSmoothingId };
    juce::Slider poomphKnob { poomphId };
    juce::Slider poomphAttnKnob { poomphSmoothingId };
    juce::Slider mixKnob { mixId };
    juce::Slider o2Knob { o2Id };
    juce::Slider sweetKnob { sweetId };
    juce::Slider sweetFineKnob { sweetFineId };
    juce::Slider clipperKnob { clipperId };
    juce::Slider clipOutKnob { clipperOutGainId };
    juce::Slider osTypeSelector { osTypeId };
    LAFs::SliderLAF clipKneeKnobLAF { kneeStyle, false };
    juce::Slider clipKneeKnob { clipKneeId };

    CrossMovement gainLink { gainInKnob, mainOutKnob };

    const Attachments attachments { createAttachments() };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginGUI)
};

struct PluginGUI::Controls
{
    juce::ToggleButton &infoDump, &o2, &oomph, &poomph, &sweet, &bypass, &abSwitch, &abCopy, &phase, &delta, &os, &satIn,
        &satOut, &satPos, &routing, &mod, &clipper, &size, &dualMono;
    juce::Slider &mainOut, &saturation, &gainIn, &oomphKnob, &oomphAttn, &poomphKnob, &poomphAttn, &mix, &o2Knob,
        &sweetKnob, &sweetFine, &clipperKnob, &clipOut, &osType, &clipKnee;
    PresetManagerGui& presetBar;
    Meters::BrickwallLimiterGRMeter& grMeter;
    GridMeterGUI& levelMeters;
};
