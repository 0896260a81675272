#include "editor/PluginGUI.h"

#include "processor/Identifiers.h"

namespace
{
constexpr float baseWidth = 514.0f;
constexpr float baseHeight = 552.0f;
} // namespace

PluginGUI::PluginGUI (PluginProcessor& processorToEdit) :
    juce::AudioProcessorEditor (processorToEdit),
    pluginProcessor (processorToEdit)
{
    setSize (static_cast<int> (baseWidth), static_cast<int> (baseHeight));

    setupToggleButton (o2Button, o2ButtonLAF);
    setupToggleButton (clipperButton, clipperButtonLAF, true);
    setupToggleButton (oomphButton, oomphButtonLAF);
    setupToggleButton (poomphButton, poomphButtonLAF);
    setupToggleButton (sweetButton, sweetButtonLAF);
    setupToggleButton (bypassButton, bypassButtonLAF);
    setupToggleButton (deltaButton, deltaButtonLAF);
    setupToggleButton (phaseButton, phaseButtonLAF);
    setupToggleButton (osButton, osButtonLAF, true);
    setupToggleButton (abSwitchButton, abSwitchButtonLAF);
    setupToggleButton (abCopyButton, abCopyButtonLAF);

    abSwitchButton.setToggleState (pluginProcessor.currentStateSlot != 0, juce::dontSendNotification);
    abCopyButtonLAF.setStateImage (pluginProcessor.currentStateSlot != 0);

    setupToggleButton (routingButton, routingButtonLAF);
    setupToggleButton (satPosButton, satPosButtonLAF);
    setupToggleButton (satInButton, satInButtonLAF);
    setupToggleButton (satOutButton, satOutButtonLAF);
    updateSaturationPositionButtons();

    setupToggleButton (modButton, modButtonLAF);
    setupToggleButton (sizeButton, sizeButtonLAF);

    setupToggleButton (dualMonoButton, dualMonoButtonLAF);

    startTimer (pageTimer, pageTimerMilliseconds);
    startTimer (startupTimer, startupTimerMilliseconds);
    addMouseListener (this, true);
}

PluginGUI::~PluginGUI() = default;

PluginGUI::Attachments PluginGUI::createAttachments()
{
    Attachments created;
    auto& tree = pluginProcessor.valueTreeState;

    const auto attachButton = [&] (const juce::String& id, juce::Button& button)
    {
        if (tree.getParameter (id) != nullptr)
            created.buttons.push_back (std::make_unique<ButtonAttachment> (tree, id, button));
    };

    attachButton (infoDumpId, infoDumpButton);
    attachButton (bypassId, bypassButton);
    attachButton (phaseId, phaseButton);
    attachButton (sweetSwitchId, sweetButton);
    attachButton (deltaId, deltaButton);
    attachButton (osId, osButton);
    attachButton (oomphSwitchId, oomphButton);
    attachButton (poomphSwitchId, poomphButton);
    attachButton (o2SwitchId, o2Button);
    attachButton (routeSwitchId, routingButton);
    attachButton (satPositionId, satPosButton);
    attachButton (modId, modButton);
    attachButton (clipperSwitchId, clipperButton);
    attachButton (dualMonoId, dualMonoButton);
    return created;
}

void PluginGUI::setupToggleButton (juce::Button& button, LAFs::ButtonLAF& laf, bool runClickAction)
{
    button.setClickingTogglesState (true);
    button.setLookAndFeel (&laf);
    addAndMakeVisible (button);
    button.addListener (this);

    if (runClickAction)
        buttonClicked (&button);
}

juce::Rectangle<int> PluginGUI::scaled (float x, float y, float w, float h) const
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    return { static_cast<int> (x * 0.5f * width / baseWidth), static_cast<int> (y * 0.5f * height / baseHeight),
             static_cast<int> (w * 0.5f * width / baseWidth), static_cast<int> (h * 0.5f * height / baseHeight) };
}

void PluginGUI::setScaledBounds (float x, float y, float w, float h, juce::Component& component)
{
    component.setBounds (scaled (x, y, w, h));
}

void PluginGUI::placeButton (float x, float y, float w, float h, juce::Button& button, LAFs::ButtonLAF& laf,
                             float imageWidth, float imageHeight, float centreX, float centreY)
{
    setScaledBounds (x, y, w, h, button);
    const auto bw = static_cast<float> (button.getWidth());
    const auto bh = static_cast<float> (button.getHeight());

    // The routing switch's picture sits at half the button's size, centred.
    if (&laf == &routingButtonLAF)
    {
        laf.setTextLayout (bw, bh, bw * 0.5f, bh * 0.5f, 0.0f, 0.0f);
        return;
    }

    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    laf.setTextLayout (bw, bh, imageWidth * 0.5f * width / baseWidth, imageHeight * 0.5f * height / baseHeight,
                       centreX * 0.5f * width / baseWidth, centreY * 0.5f * height / baseHeight);
}

void PluginGUI::resized()
{
    placeButton (3, 5, 60, 38, bypassButton, bypassButtonLAF);
    placeButton (66, 5, 58, 38, phaseButton, phaseButtonLAF);
    placeButton (130, 5, 65, 38, modButton, modButtonLAF);
    placeButton (785, 5, 96, 38, abSwitchButton, abSwitchButtonLAF);
    placeButton (884, 5, 64, 38, abCopyButton, abCopyButtonLAF);
    placeButton (199, 249, 78, 78, oomphButton, oomphButtonLAF);
    placeButton (198, 637, 78, 78, poomphButton, poomphButtonLAF);
    placeButton (775, 249, 78, 78, sweetButton, sweetButtonLAF);
    placeButton (940, 390, 78, 78, o2Button, o2ButtonLAF);
    placeButton (288, 799, 72, 72, satOutButton, satOutButtonLAF);
    placeButton (678, 799, 72, 72, satInButton, satInButtonLAF);
    placeButton (841, 701, 84, 28, routingButton, routingButtonLAF);
    placeButton (898, 985, 32, 32, deltaButton, deltaButtonLAF);
    placeButton (3, 1060, 60, 38, dualMonoButton, dualMonoButtonLAF);
    placeButton (67, 1060, 60, 38, osButton, osButtonLAF);
    placeButton (300, 1060, 69, 38, clipperButton, clipperButtonLAF);
    placeButton (955, 1070, 65, 30, sizeButton, sizeButtonLAF);
}

void PluginGUI::buttonClicked (juce::Button* button)
{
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

    if (button == &abCopyButton)
        pluginProcessor.getStateInformation (abSwitchButton.getToggleState() ? pluginProcessor.stateSlotA
                                                                             : pluginProcessor.stateSlotB);

    if (button == &sizeButton)
    {
        storeEditorSize();
        pluginProcessor.hostSaveRequestFlag.exchange (true);
        pluginProcessor.parametersChangedFlag.exchange (true);
    }
}

void PluginGUI::switchStateSlot (bool slotBActive)
{
    abCopyButtonLAF.setStateImage (slotBActive);
    auto& leaving = slotBActive ? pluginProcessor.stateSlotA : pluginProcessor.stateSlotB;
    auto& entering = slotBActive ? pluginProcessor.stateSlotB : pluginProcessor.stateSlotA;
    pluginProcessor.currentStateSlot = slotBActive ? 1 : 0;
    pluginProcessor.getStateInformation (leaving);
    pluginProcessor.setStateInformation (entering.getData(), static_cast<int> (entering.getSize()));
    repaint (abCopyButton.getBounds());
    abCopyButton.repaint();
}

void PluginGUI::updateSaturationPositionButtons()
{
    const auto atInput = satPosButton.getToggleState();
    satOutButton.setToggleState (! atInput, juce::dontSendNotification);
    satOutButton.setEnabled (atInput);
    satInButton.setToggleState (atInput, juce::dontSendNotification);
    satInButton.setEnabled (! atInput);
}

void PluginGUI::storeEditorSize()
{
    pluginProcessor.setExtraProperty (getWidth(), widthKey, extraChildType);
    pluginProcessor.setExtraProperty (getHeight(), heightKey, extraChildType);
    pluginProcessor.hostSaveRequestFlag.exchange (true);
}

juce::Rectangle<int> PluginGUI::getLevelPanelRepaintArea() const
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    return { static_cast<int> (width * 148.0f / baseWidth), static_cast<int> (height * 82.5f / baseHeight),
             static_cast<int> (width * 225.0f / baseWidth), static_cast<int> (height * 285.0f / baseHeight) };
}

void PluginGUI::timerCallback (int timerId)
{
    if (timerId == startupTimer)
    {
        stopTimer (startupTimer);
        pluginProcessor.parametersChangedFlag.exchange (false);
        pluginProcessor.startTimer (PluginProcessor::modifiedMarkerTimer, modifiedMarkerMilliseconds);
        return;
    }

    if (timerId != pageTimer)
        return;

    followChannelCount();

    if (pluginProcessor.hostSaveRequestFlag.exchange (false))
        infoDumpButton.triggerClick();

    repaint (getLevelPanelRepaintArea());
}

void PluginGUI::followChannelCount()
{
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

PluginGUI::Controls PluginGUI::getControls()
{
    return { infoDumpButton, o2Button, oomphButton, poomphButton, sweetButton, bypassButton, abSwitchButton,
             abCopyButton, phaseButton, deltaButton, osButton, satInButton, satOutButton, satPosButton,
             routingButton, modButton, clipperButton, sizeButton, dualMonoButton };
}
