/*
 * Runs the main page: it sets up the controls, ties them to the processor's parameters, places
 * them from the PanelLayout table and acts on the buttons that do more than change a parameter.
 * The constructor hands controls their look and listener, createAttachments links them to
 * parameters, and resized scales the design rectangles through placeButton and placeKnob. From
 * then on buttonClicked and the page timer do the work. The timer follows the channel count,
 * answers hostSaveRequestFlag and switches stages off while Ctrl and Alt are held over their
 * knobs. The A/B slots and the number of the active one live in the processor, so the page reads
 * them back when it is built.
 */
#include "editor/PluginGUI.h"

#include "editor/PanelLayout.h"
#include "editor/WindowSize.h"
#include "processor/Identifiers.h"

namespace
{
constexpr auto baseWidth = static_cast<float> (WindowSize::baseWidth);
constexpr auto baseHeight = static_cast<float> (WindowSize::baseHeight);

// Knobs whose picture is a small knob on a tall arc: their drag follows their
// width, and their picture centre sits higher.
bool isSmallKnob (const juce::String& name)
{
    // A knob is recognised by its name, which has to equal its parameter id apart from case.
    for (const auto& id : { oomphSmoothingId, poomphSmoothingId, o2Id, sweetFineId })
        if (name.equalsIgnoreCase (id))
            return true;

    return false;
}

// Knob styles whose picture centre lies above the middle, leaving room for
// the value box below.
bool hasRaisedCentre (int style)
{
    // These are the raw values of the styles that resized passes to placeKnob, so renumbering
    // those styles would change which knobs are raised.
    return style == 1 || style == 2 || style == 4 || style == 5 || style == 6 || style == 8;
}

// The clipper's gain reduction as the audio thread last published it.
MeterValueSource gainReductionOf (PluginProcessor& processor)
{
    // The clipper is looked up through the processor at each call, so the source holds no pointer
    // of its own to it. The processor is held by reference and must outlive the meter.
    return [&processor]
    { return static_cast<float> (processor.clipper->getPublishedGainReduction()); };
}

bool isGestureHeld (const juce::ModifierKeys& keys)
{
    return keys.isCtrlDown() && keys.isAltDown();
}
} // namespace

PluginGUI::PluginGUI (PluginProcessor& processorToEdit) :
    juce::AudioProcessorEditor (processorToEdit),
    pluginProcessor (processorToEdit),
    presetBar (processorToEdit),
    grMeter (gainReductionOf (processorToEdit), gainReductionOf (processorToEdit)),
    levelMeters (processorToEdit, [&processorToEdit] (bool averaged, Globals::MeasuringPoints point, Globals::LevelType type, int channel)
                 { return processorToEdit.getMeterLevel (averaged, point, type, channel); })
{
    // Added first, so that it lies beneath the controls that are added after it.
    addAndMakeVisible (levelMeters);
    // This already runs resized, before the knobs and buttons are added; they exist as members, so
    // they can take their bounds now.
    setSize (static_cast<int> (baseWidth), static_cast<int> (baseHeight));

    setupKnob (mainOutKnob, mainOutKnobLAF);
    setupKnob (saturationKnob, saturationKnobLAF);
    setupKnob (gainInKnob, gainInKnobLAF);
    setupKnob (oomphAttnKnob, oomphAttnKnobLAF);
    setupKnob (oomphKnob, oomphKnobLAF);
    setupKnob (poomphAttnKnob, poomphAttnKnobLAF);
    setupKnob (poomphKnob, poomphKnobLAF);
    setupToggleButton (o2Button, o2ButtonLAF);
    setupKnob (o2Knob, o2KnobLAF);
    setupKnob (mixKnob, mixKnobLAF);
    setupKnob (sweetFineKnob, sweetFineKnobLAF);
    setupKnob (sweetKnob, sweetKnobLAF);
    clipperKnobLAF.textEntryMode = 1;
    clipperKnobLAF.reversedFilmstrip = true;
    setupKnob (clipperKnob, clipperKnobLAF);
    addAndMakeVisible (grMeter);
    clipOutKnobLAF.textEntryMode = 1;
    setupKnob (clipOutKnob, clipOutKnobLAF);
    clipKneeKnobLAF.textEntryMode = 1;
    setupKnob (clipKneeKnob, clipKneeKnobLAF);
    // Must come after the clipper's knobs and meter: adding them makes them visible, and the click
    // action run here then hides them if the button is off.
    setupToggleButton (clipperButton, clipperButtonLAF, true);
    setupToggleButton (oomphButton, oomphButtonLAF);
    setupToggleButton (poomphButton, poomphButtonLAF);
    setupToggleButton (sweetButton, sweetButtonLAF);
    setupToggleButton (bypassButton, bypassButtonLAF);
    setupToggleButton (deltaButton, deltaButtonLAF);
    setupToggleButton (phaseButton, phaseButtonLAF);
    setupKnob (osTypeSelector, osTypeSelectorLAF);
    // Runs its click action after osTypeSelector has been added, so the selector starts hidden
    // when the button is off.
    setupToggleButton (osButton, osButtonLAF, true);
    setupToggleButton (abSwitchButton, abSwitchButtonLAF);
    setupToggleButton (abCopyButton, abCopyButtonLAF);

    // The slot is kept in the processor, so a reopened page has to show it again. A notification
    // would reach buttonClicked and switch slots, which saves and loads whole states.
    abSwitchButton.setToggleState (pluginProcessor.currentStateSlot != 0, juce::dontSendNotification);
    abCopyButtonLAF.setStateImage (pluginProcessor.currentStateSlot != 0);

    setupToggleButton (routingButton, routingButtonLAF);
    setupToggleButton (satPosButton, satPosButtonLAF);
    setupToggleButton (satInButton, satInButtonLAF);
    setupToggleButton (satOutButton, satOutButtonLAF);
    updateSaturationPositionButtons();

    setupToggleButton (modButton, modButtonLAF);
    setupToggleButton (sizeButton, sizeButtonLAF);

    addAndMakeVisible (presetBar);
    setupToggleButton (dualMonoButton, dualMonoButtonLAF);

    startTimer (pageTimer, pageTimerMilliseconds);
    startTimer (startupTimer, startupTimerMilliseconds);
    // Nested events let mouseDown see presses on the knobs, which it needs for the Alt-click
    // reset.
    addMouseListener (this, true);
}

PluginGUI::~PluginGUI() = default;

// The returned object owns the attachments. They listen to both the controls and the parameter
// tree and sign off when destroyed, so they have to go before either of those.
PluginGUI::Attachments PluginGUI::createAttachments()
{
    Attachments created;
    auto& tree = pluginProcessor.valueTreeState;

    const auto attachButton = [&] (const juce::String& id, juce::Button& button)
    {
        // An id that the tree does not know is passed over, because an attachment needs an
        // existing parameter; the control then simply stays unattached. Building an attachment
        // also sets the control to the parameter's present value.
        if (tree.getParameter (id) != nullptr)
            created.buttons.push_back (std::make_unique<ButtonAttachment> (tree, id, button));
    };

    const auto attachKnob = [&] (const juce::String& id, juce::Slider& knob)
    {
        if (tree.getParameter (id) != nullptr)
            created.knobs.push_back (std::make_unique<SliderAttachment> (tree, id, knob));
    };

    attachButton (infoDumpId, infoDumpButton);
    attachButton (bypassId, bypassButton);
    attachButton (phaseId, phaseButton);
    attachButton (sweetSwitchId, sweetButton);
    attachKnob (osTypeId, osTypeSelector);
    attachButton (deltaId, deltaButton);
    attachButton (osId, osButton);
    attachButton (oomphSwitchId, oomphButton);
    attachButton (poomphSwitchId, poomphButton);
    attachButton (o2SwitchId, o2Button);
    attachButton (routeSwitchId, routingButton);
    // The position parameter belongs to satPosButton alone. satInButton and satOutButton have no
    // attachment and take their state from it in updateSaturationPositionButtons.
    attachButton (satPositionId, satPosButton);
    attachButton (modId, modButton);
    attachKnob (saturationId, saturationKnob);
    attachKnob (oomphId, oomphKnob);
    attachKnob (oomphSmoothingId, oomphAttnKnob);
    attachKnob (poomphId, poomphKnob);
    attachKnob (poomphSmoothingId, poomphAttnKnob);
    attachKnob (gainInId, gainInKnob);
    attachKnob (mixId, mixKnob);
    attachKnob (mainOutId, mainOutKnob);
    attachKnob (o2Id, o2Knob);
    attachKnob (clipperId, clipperKnob);
    attachKnob (sweetId, sweetKnob);
    attachButton (clipperSwitchId, clipperButton);
    attachKnob (clipperOutGainId, clipOutKnob);
    attachButton (dualMonoId, dualMonoButton);
    attachKnob (sweetFineId, sweetFineKnob);
    attachKnob (clipKneeId, clipKneeKnob);
    return created;
}

void PluginGUI::setupKnob (juce::Slider& knob, LAFs::SliderLAF& laf)
{
    knob.addListener (this);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // The false leaves the value box editable, so a value can be typed as well as dragged.
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 50, 20);
    knob.setLookAndFeel (&laf);
    addAndMakeVisible (knob);
}

void PluginGUI::setupToggleButton (juce::Button& button, LAFs::ButtonLAF& laf, bool runClickAction)
{
    button.setClickingTogglesState (true);
    button.setLookAndFeel (&laf);
    addAndMakeVisible (button);
    button.addListener (this);

    // Calls the handler directly: whatever depends on the button takes on its present state,
    // without a click and without changing the parameter.
    if (runClickAction)
        buttonClicked (&button);
}

// Turns design units, which are half pixels of the base size, into pixels of the present size,
// cutting off fractions. The rectangle 130, 5, 65, 38 becomes 65, 2, 32, 19 at the base size and
// keeps its numbers at twice that size.
juce::Rectangle<int> PluginGUI::scaled (float x, float y, float w, float h) const
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    return { static_cast<int> (x * 0.5f * width / baseWidth), static_cast<int> (y * 0.5f * height / baseHeight),
             static_cast<int> (w * 0.5f * width / baseWidth), static_cast<int> (h * 0.5f * height / baseHeight) };
}

void PluginGUI::setScaledBounds (juce::Rectangle<float> area, juce::Component& component)
{
    component.setBounds (scaled (area.getX(), area.getY(), area.getWidth(), area.getHeight()));
}

void PluginGUI::placeButton (juce::Rectangle<float> area, juce::Button& button, LAFs::ButtonLAF& laf)
{
    // Comes first because the picture is laid out in the whole pixels that the button really got.
    setScaledBounds (area, button);
    const auto bw = static_cast<float> (button.getWidth());
    const auto bh = static_cast<float> (button.getHeight());

    // The routing switch's picture sits at half the button's size, centred.
    if (&laf == &routingButtonLAF)
    {
        laf.setTextLayout (bw, bh, bw * 0.5f, bh * 0.5f, 0.0f, 0.0f);
        return;
    }

    // Every other picture fills its button.
    laf.setTextLayout (bw, bh, 0.0f, 0.0f, 0.0f, 0.0f);
}

void PluginGUI::placeKnob (juce::Rectangle<float> area, juce::Slider& knob, LAFs::SliderLAF& laf, int style)
{
    // The same sums as in scaled, so the look works with the size the knob gets at the end of this
    // method.
    const auto kw = static_cast<int> (area.getWidth() * 0.5f * static_cast<float> (getWidth()) / baseWidth);
    const auto kh = static_cast<int> (area.getHeight() * 0.5f * static_cast<float> (getHeight()) / baseHeight);
    auto centreX = 0.0f;
    auto centreY = 0.0f;

    // The name is tested before the style, so a small knob gets the arc knobs' centre whatever
    // style is passed.
    if (isSmallKnob (knob.getName()))
    {
        // The sensitivity is the number of pixels dragged for the knob's full range. At the base
        // size an 88 x 240 rectangle gives 44 x 120 pixels, so a full sweep takes 66 pixels and
        // the centre lies at 22, 54.
        knob.setMouseDragSensitivity (static_cast<int> (static_cast<float> (kw) * 1.5f));
        centreX = static_cast<float> (kw) * 0.5f;
        centreY = static_cast<float> (kh) * PanelLayout::arcKnobCentreShare;
    }
    else if (hasRaisedCentre (style))
    {
        // At the base size a 133 x 175 rectangle gives 66 x 87 pixels and a centre at 33 and about
        // 33.9. A knob that is neither small nor raised passes 0, 0 instead.
        centreX = static_cast<float> (kw) * 0.5f;
        centreY = static_cast<float> (kh) * PanelLayout::mainKnobCentreShare;
    }

    // A slider asks its look-and-feel for a layout when its bounds change, so the look must know
    // the new sizes before setScaledBounds runs.
    laf.setTextLayout (static_cast<float> (kw), static_cast<float> (kh), static_cast<float> (kw), static_cast<float> (kh),
                       centreX, centreY);
    setScaledBounds (area, knob);
}

// The bounds are worked out afresh from the design rectangles at each resize, so rounding does not
// build up from one size to the next. satPosButton gets no place here; it is clicked by code when
// satInButton or satOutButton is pressed.
void PluginGUI::resized()
{
    placeButton (PanelLayout::bypassButton, bypassButton, bypassButtonLAF);
    placeButton (PanelLayout::phaseButton, phaseButton, phaseButtonLAF);
    placeButton (PanelLayout::modButton, modButton, modButtonLAF);
    setScaledBounds (PanelLayout::presetBar, presetBar);
    placeButton (PanelLayout::abSwitchButton, abSwitchButton, abSwitchButtonLAF);
    placeButton (PanelLayout::abCopyButton, abCopyButton, abCopyButtonLAF);
    placeButton (PanelLayout::oomphButton, oomphButton, oomphButtonLAF);
    placeKnob (PanelLayout::oomphAttnKnob, oomphAttnKnob, oomphAttnKnobLAF, smoothingStyle);
    placeKnob (PanelLayout::oomphKnob, oomphKnob, oomphKnobLAF, oomphStyle);
    placeButton (PanelLayout::poomphButton, poomphButton, poomphButtonLAF);
    placeKnob (PanelLayout::poomphAttnKnob, poomphAttnKnob, poomphAttnKnobLAF, smoothingStyle);
    placeKnob (PanelLayout::poomphKnob, poomphKnob, poomphKnobLAF, poomphStyle);
    placeKnob (PanelLayout::sweetFineKnob, sweetFineKnob, sweetFineKnobLAF, fineStyle);
    placeButton (PanelLayout::sweetButton, sweetButton, sweetButtonLAF);
    placeKnob (PanelLayout::sweetKnob, sweetKnob, sweetKnobLAF, sweetStyle);
    placeButton (PanelLayout::o2Button, o2Button, o2ButtonLAF);
    placeKnob (PanelLayout::o2Knob, o2Knob, o2KnobLAF, fineStyle);
    placeKnob (PanelLayout::mixKnob, mixKnob, mixKnobLAF, mixStyle);
    placeKnob (PanelLayout::gainInKnob, gainInKnob, gainInKnobLAF, inGainStyle);
    placeButton (PanelLayout::satOutButton, satOutButton, satOutButtonLAF);
    placeKnob (PanelLayout::saturationKnob, saturationKnob, saturationKnobLAF, saturationStyle);
    placeButton (PanelLayout::satInButton, satInButton, satInButtonLAF);
    placeButton (PanelLayout::routingButton, routingButton, routingButtonLAF);
    placeKnob (PanelLayout::mainOutKnob, mainOutKnob, mainOutKnobLAF, outGainStyle);
    placeButton (PanelLayout::deltaButton, deltaButton, deltaButtonLAF);
    placeButton (PanelLayout::dualMonoButton, dualMonoButton, dualMonoButtonLAF);
    placeButton (PanelLayout::osButton, osButton, osButtonLAF);
    placeKnob (PanelLayout::osTypeSelector, osTypeSelector, osTypeSelectorLAF, selectorStyle);
    placeButton (PanelLayout::clipperButton, clipperButton, clipperButtonLAF);
    placeKnob (PanelLayout::clipperKnob, clipperKnob, clipperKnobLAF, thresholdStyle);
    setScaledBounds (PanelLayout::grMeter, grMeter);
    placeKnob (PanelLayout::clipKneeKnob, clipKneeKnob, clipKneeKnobLAF, kneeStyle);
    placeKnob (PanelLayout::clipOutKnob, clipOutKnob, clipOutKnobLAF, clipOutStyle);
    setScaledBounds (PanelLayout::levelPanel, levelMeters);
    placeButton (PanelLayout::sizeButton, sizeButton, sizeButtonLAF);
}

void PluginGUI::buttonClicked (juce::Button* button)
{
    if (button == &osButton)
    {
        // The button's toggle state has already changed when the listener is called, so it tells
        // the new setting.
        osTypeSelector.setEnabled (osButton.getToggleState());
        osTypeSelector.setVisible (osButton.getToggleState());
        osTypeSelector.repaint();
    }

    // Both buttons hand the click on to satPosButton. As updateSaturationPositionButtons enables
    // just the one that is not lit, a click means a change of position. triggerClick is
    // asynchronous, so the branch below runs in a later call, once satPosButton has toggled.
    if (button == &satInButton || button == &satOutButton)
        satPosButton.triggerClick();

    if (button == &satPosButton)
    {
        updateSaturationPositionButtons();
        satInButton.repaint();
        satOutButton.repaint();
    }

    if (button == &abSwitchButton)
        switchStateSlot (abSwitchButton.getToggleState());

    // The live settings belong to the active slot, so copying saves them into the other one: with
    // B active they go into slot A.
    if (button == &abCopyButton)
        pluginProcessor.getStateInformation (abSwitchButton.getToggleState() ? pluginProcessor.stateSlotA
                                                                             : pluginProcessor.stateSlotB);

    if (button == &clipperButton)
    {
        // These four are of use only with the clipper on, so they appear and disappear with its
        // button.
        for (auto* component : std::initializer_list<juce::Component*> { &clipperKnob, &grMeter, &clipOutKnob, &clipKneeKnob })
        {
            component->setVisible (clipperButton.getToggleState());
            component->repaint();
        }
    }

    if (button == &sizeButton)
    {
        storeEditorSize();
        pluginProcessor.hostSaveRequestFlag.exchange (true);
    }
}

// Saves the live settings into the slot being left and loads the other one. Switching to B, for
// example, sets currentStateSlot to 1, fills stateSlotA and then loads stateSlotB.
void PluginGUI::switchStateSlot (bool slotBActive)
{
    abCopyButtonLAF.setStateImage (slotBActive);
    auto& leaving = slotBActive ? pluginProcessor.stateSlotA : pluginProcessor.stateSlotB;
    auto& entering = slotBActive ? pluginProcessor.stateSlotB : pluginProcessor.stateSlotA;
    pluginProcessor.currentStateSlot = slotBActive ? 1 : 0;
    // Has to come before setStateInformation, which replaces the live settings; the other way
    // round, the slot being left would receive the settings of the slot being entered.
    pluginProcessor.getStateInformation (leaving);
    pluginProcessor.setStateInformation (entering.getData(), static_cast<int> (entering.getSize()));
    repaint (abCopyButton.getBounds());
    abCopyButton.repaint();
}

// Makes the two buttons act as a pair: the lit one shows the present position and is disabled, the
// other stays clickable. With satPosButton on, satInButton is lit and satOutButton can be pressed.
void PluginGUI::updateSaturationPositionButtons()
{
    const auto atInput = satPosButton.getToggleState();
    // Sent without notification, because a click message would reach buttonClicked, which clicks
    // satPosButton again and would flip the position back.
    satOutButton.setToggleState (! atInput, juce::dontSendNotification);
    satOutButton.setEnabled (atInput);
    satInButton.setToggleState (atInput, juce::dontSendNotification);
    satInButton.setEnabled (! atInput);
}

// The page fills the whole editor, so its size is the window's. The flag is answered by the page
// timer at its next tick, not here.
void PluginGUI::storeEditorSize()
{
    pluginProcessor.setExtraProperty (getWidth(), widthKey, extraChildType);
    pluginProcessor.setExtraProperty (getHeight(), heightKey, extraChildType);
    pluginProcessor.hostSaveRequestFlag.exchange (true);
}

void PluginGUI::timerCallback (int timerId)
{
    if (timerId == startupTimer)
    {
        // The startup work is done once, at this timer's first tick.
        stopTimer (startupTimer);
        // Cleared before the processor's marker timer starts, so that parameter changes flagged
        // while the page was opening are not still waiting when it begins.
        pluginProcessor.parametersChangedFlag.exchange (false);
        pluginProcessor.startTimer (PluginProcessor::modifiedMarkerTimer, modifiedMarkerMilliseconds);
        return;
    }

    if (timerId != pageTimer)
        return;

    followChannelCount();

    // The exchange reads and clears the flag in one step, so a request that arrives just
    // afterwards is kept for the next tick. Several requests between two ticks end in a single
    // click.
    if (pluginProcessor.hostSaveRequestFlag.exchange (false))
        infoDumpButton.triggerClick();

    // The oomph and poomph knobs stand with their smoothing ids, not their own.
    // getKnobLAFForParameter pairs the same ids with the same knobs' looks, so the two tables must
    // be changed together.
    const std::initializer_list<std::pair<juce::Slider*, const juce::String*>> gestureKnobs {
        { &oomphKnob, &oomphSmoothingId }, { &poomphKnob, &poomphSmoothingId }, { &sweetKnob, &sweetId }, { &o2Knob, &o2Id }, { &clipKneeKnob, &clipKneeId }, { &saturationKnob, &saturationId }
    };

    for (const auto& [knob, id] : gestureKnobs)
        disableStageIfGestureHeld (*knob, *id);

    for (const auto& [knob, id] : gestureKnobs)
        enableStageIfGestureReleased (*knob, *id);
}

void PluginGUI::followChannelCount()
{
    // Polled at each tick, since the channel count can change while the page is open. The
    // visibility test lets the change be made once and not repeated at every tick. A count below 2
    // hides the button, 2 or more shows it.
    if (pluginProcessor.numChannels < 2 && dualMonoButton.isVisible())
    {
        dualMonoButton.setVisible (false);
        dualMonoButton.setEnabled (false);
    }
    else if (pluginProcessor.numChannels > 1 && ! dualMonoButton.isVisible())
    {
        dualMonoButton.setVisible (true);
        dualMonoButton.setEnabled (true);
    }
}

void PluginGUI::disableStageIfGestureHeld (juce::Slider& knob, const juce::String& parameterId)
{
    // The false asks for the mouse over the knob itself, not over a child such as its value box.
    // Testing that the stage is still on keeps the switch-off from being repeated while the keys
    // stay down.
    if (isGestureHeld (juce::ModifierKeys::currentModifiers) && knob.isMouseOver (false)
        && pluginProcessor.isStageEnabled (parameterId))
        setStageActive (knob, parameterId, false);
}

void PluginGUI::enableStageIfGestureReleased (juce::Slider& knob, const juce::String& parameterId)
{
    const auto keys = juce::ModifierKeys::currentModifiers;

    // Both keys must be up here, while switching off needs both down, so letting go of just one
    // changes nothing. The mouse position does not count: a stage stays off when the mouse leaves
    // the knob with the keys held, and comes back once they are released.
    if (! keys.isCtrlDown() && ! keys.isAltDown() && ! pluginProcessor.isStageEnabled (parameterId))
        setStageActive (knob, parameterId, true);
}

// A switched-off stage shows as a half transparent knob that cannot be turned.
void PluginGUI::setStageActive (juce::Slider& knob, const juce::String& parameterId, bool active)
{
    pluginProcessor.setStageEnabled (parameterId, active);

    // The look is told as well as the knob; an id without an entry in the table gives null and the
    // knob alone changes.
    if (auto* laf = getKnobLAFForParameter (parameterId))
        laf->stageActive = active;

    knob.setAlpha (active ? 1.0f : 0.5f);
    knob.setEnabled (active);
    knob.repaint();
}

// Finds the look by the id that stands for a stage, ignoring case, and returns null for an id
// outside the table.
LAFs::SliderLAF* PluginGUI::getKnobLAFForParameter (const juce::String& parameterId)
{
    const std::initializer_list<std::pair<const juce::String*, LAFs::SliderLAF*>> lafs {
        { &oomphSmoothingId, &oomphKnobLAF }, { &poomphSmoothingId, &poomphKnobLAF }, { &sweetId, &sweetKnobLAF }, { &o2Id, &o2KnobLAF }, { &clipKneeId, &clipKneeKnobLAF }, { &saturationId, &saturationKnobLAF }, { &clipperId, &clipperKnobLAF }, { &clipperOutGainId, &clipOutKnobLAF }
    };

    for (const auto& [id, laf] : lafs)
        if (parameterId.equalsIgnoreCase (*id))
            return laf;

    return nullptr;
}

void PluginGUI::mouseDown (const juce::MouseEvent& event)
{
    // For presses passed on from a child, eventComponent is the control that was hit, and its name
    // is its parameter id.
    if (event.eventComponent != nullptr)
        resetToDefaultOnAltClick (event.eventComponent->getName());
}

void PluginGUI::resetToDefaultOnAltClick (const juce::String& pressedName)
{
    // The reset covers these two knobs alone, the same two that getKnobForParameter searches. Here
    // the match respects case, unlike the look-up of the looks.
    if (pressedName != clipKneeId && pressedName != clipperId)
        return;

    if (! juce::ModifierKeys::currentModifiers.isAltDown())
        return;

    auto* knob = getKnobForParameter (pressedName);
    auto* parameter = pluginProcessor.valueTreeState.getParameter (pressedName);

    // The knob shows the parameter's own range, so the default goes in unnormalised.
    if (knob != nullptr && parameter != nullptr)
        knob->setValue (parameter->convertFrom0to1 (parameter->getDefaultValue()), juce::sendNotificationAsync);
}

// Returns null for a name that neither knob carries, which the caller checks before it sets a
// value.
juce::Slider* PluginGUI::getKnobForParameter (const juce::String& parameterId)
{
    for (auto* knob : { &clipKneeKnob, &clipperKnob })
        if (knob->getName() == parameterId)
            return knob;

    return nullptr;
}

PluginGUI::Controls PluginGUI::getControls()
{
    // Filled by position, so the order here must follow the members of Controls; two controls of
    // the same type could be swapped without an error from the compiler.
    return { infoDumpButton, o2Button, oomphButton, poomphButton, sweetButton, bypassButton, abSwitchButton,
             abCopyButton, phaseButton, deltaButton, osButton, satInButton, satOutButton, satPosButton,
             routingButton, modButton, clipperButton, sizeButton, dualMonoButton, mainOutKnob, saturationKnob,
             gainInKnob, oomphKnob, oomphAttnKnob, poomphKnob, poomphAttnKnob, mixKnob, o2Knob, sweetKnob,
             sweetFineKnob, clipperKnob, clipOutKnob, osTypeSelector, clipKneeKnob, presetBar, grMeter, levelMeters };
}
