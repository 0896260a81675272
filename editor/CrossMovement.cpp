#include "editor/CrossMovement.h"

namespace
{
constexpr double decibelFloor = -100.0;
} // namespace

CrossMovement::CrossMovement (juce::Slider& firstSlider, juce::Slider& secondSlider) :
    first (firstSlider),
    second (secondSlider)
{
    first.addListener (this);
    second.addListener (this);
    // The press may land on a child of a slider (its value box), hence nested
    // children too.
    first.addMouseListener (this, true);
    second.addMouseListener (this, true);
    addMouseListener (this, true);
}

CrossMovement::~CrossMovement()
{
    // The sliders outlive the link, so they must not keep calling it.
    first.removeListener (this);
    second.removeListener (this);
    first.removeMouseListener (this);
    second.removeMouseListener (this);
}

void CrossMovement::mouseDown (const juce::MouseEvent& event)
{
    startLinkedMove (event);
}

void CrossMovement::mouseUp (const juce::MouseEvent&)
{
    stopLinkedMove();
}

void CrossMovement::timerCallback (int timerId)
{
    if (timerId != followTimerId)
        return;

    if (! followLinkedSlider (first, second) && linking)
        followLinkedSlider (second, first);
}

bool CrossMovement::modifiersMatch() const
{
    // The keys held now, not those the event recorded.
    const auto keys = juce::ModifierKeys::currentModifiers;
    const auto shift = keys.isShiftDown();
    const auto ctrl = keys.isCtrlDown();

    switch (modifierMode)
    {
        case shiftOnly:
            return shift && ! ctrl;
        case ctrlOnly:
            return ctrl && ! shift;
        case shiftAndCtrl:
            return shift && ctrl;
        default:
            return false;
    }
}

double CrossMovement::readValue (const juce::Slider& slider) const
{
    const auto value = slider.getValue();
    return decibelValues ? juce::Decibels::gainToDecibels (value, decibelFloor) : value;
}

void CrossMovement::startLinkedMove (const juce::MouseEvent& event)
{
    if (! modifiersMatch())
        return;

    recordedName = event.eventComponent != nullptr ? event.eventComponent->getName() : juce::String();
    linking = true;
    startTimer (followTimerId, followIntervalMs);
    firstRecordedValue = readValue (first);
    secondRecordedValue = readValue (second);
}

void CrossMovement::stopLinkedMove()
{
    stopTimer (followTimerId);
    recordedName = "empty";
    linking = false;
}

bool CrossMovement::followLinkedSlider (juce::Slider& dragged, juce::Slider& other)
{
    if (! linking || ! recordedName.equalsIgnoreCase (dragged.getName()))
        return false;

    const auto draggedValue = readValue (dragged);

    if (draggedValue == firstRecordedValue)
        return false;

    auto newValue = firstRecordedValue - draggedValue + secondRecordedValue;

    if (decibelValues)
        newValue = juce::Decibels::decibelsToGain (newValue, decibelFloor); // silence at the floor and below

    // The slider limits and snaps the value; its attachment hears it on a later
    // message-loop turn.
    other.setValue (newValue, juce::sendNotificationAsync);

    firstRecordedValue = readValue (dragged);
    secondRecordedValue = readValue (other);
    return true;
}
