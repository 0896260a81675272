#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Couples two sliders: dragging either with the modifier held moves the other by
// the opposite amount, so their sum stays as it was when the drag began (until a
// limit stops the other). It hears both sliders' mouse events and follows the drag
// on a 100 ms timer. Both sliders must outlive it.
class CrossMovement : public juce::Component,
                      public juce::MultiTimer,
                      public juce::Slider::Listener
{
public:
    CrossMovement (juce::Slider& firstSlider, juce::Slider& secondSlider);
    ~CrossMovement() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    void timerCallback (int timerId) override;

    void sliderValueChanged (juce::Slider*) override { }

    // Which keys start a linked move.
    enum ModifierMode
    {
        shiftOnly = 1,
        ctrlOnly = 2,
        shiftAndCtrl = 6
    };

    static constexpr int followTimerId = 4;
    static constexpr int followIntervalMs = 100;

    // When set, slider values are gains, compared and shifted in decibels.
    bool decibelValues = false;
    int modifierMode = shiftOnly;

private:
    void startLinkedMove (const juce::MouseEvent&);
    void stopLinkedMove();
    bool followLinkedSlider (juce::Slider& dragged, juce::Slider& other);
    bool modifiersMatch() const;
    double readValue (const juce::Slider&) const;

    bool linking = false;
    // The values the follow step compares against; their roles follow the last
    // slider that moved.
    double firstRecordedValue = 0.0;
    double secondRecordedValue = 0.0;
    juce::String recordedName { "empty" };
    juce::Slider& first;
    juce::Slider& second;
};
