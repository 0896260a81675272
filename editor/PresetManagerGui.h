#pragma once

#include "editor/ButtonLAF.h"
#include "editor/ComboBoxLAF.h"
#include "editor/LeftClickToggleButton.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

// The preset bar at the top of the main page: the list of the preset folder's
// files, Save over the selected file, Save As to a file chosen in a dialog,
// previous and next, and a red dot while the state differs from the last preset
// loaded or saved. Which preset is current lives in the state (its index and
// name settings), so that the next bar restores it; opening the bar never
// installs a preset, only the user's browsing does.
class PresetManagerGui : public juce::AudioProcessorEditor,
                         public juce::Button::Listener,
                         public juce::ComboBox::Listener,
                         public juce::MultiTimer
{
public:
    explicit PresetManagerGui (PluginProcessor& pluginProcessor);
    ~PresetManagerGui() override;

    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void timerCallback (int timerId) override;

    // The preset name stored in the state: "Empty" when the state holds no
    // settings at all, "false" when it holds no name.
    juce::String getPresetName();
    void setPresetName (const juce::String& name);

    // Writes the state to the file as Save As does with the dialog's answer,
    // adding the preset extension when the name lacks it.
    void saveStateAs (const juce::File& chosen);

    // Where Save As gets its file: the system's save dialog, whose answer goes
    // to saveStateAs. Tests hand their file straight in instead.
    std::function<void()> askForSaveAsFile;
    // How a failed save is told: a warning box; tests record the texts instead.
    std::function<void (const juce::String& title, const juce::String& message)> showWarning;
    // Asks whether Save As may replace an existing file, and hands the answer
    // on: a question box; tests answer themselves.
    std::function<void (const juce::File& existing, std::function<void (bool replace)> answer)> askToOverwrite;

    juce::ComboBox& getPresetBox() noexcept { return presetBox; }
    juce::Button& getSaveButton() noexcept { return saveButton; }
    juce::Button& getSaveAsButton() noexcept { return saveAsButton; }
    juce::Button& getPreviousButton() noexcept { return previousButton; }
    juce::Button& getNextButton() noexcept { return nextButton; }
    ComboBoxLAF& getPresetBoxLookAndFeel() noexcept { return comboLAF; }

    static constexpr int markerTimer = 0;
    static constexpr int markerTimerMilliseconds = 1000;

    // The bar's size in the editor's base space and in the main page's design space.
    static constexpr float baseWidth = 250.0f;
    static constexpr float baseHeight = 19.0f;
    static constexpr float designWidth = 500.0f;
    static constexpr float designHeight = 38.0f;

private:
    void refreshPresetList();
    void fillPresetCombo (juce::StringArray paths);
    void clearRedDot();
    void placeScaled (int x, int width, juce::Button& button, LAFs::ButtonLAF& laf);
    void setupButton (juce::Button& button, LAFs::ButtonLAF& laf);
    void openSaveAsChooser();
    void saveStateToChosenFile (const juce::FileChooser& chooser);
    void writeStateAsPreset (const juce::File& file);
    void onComboChange();
    void loadPresetAt (int position);
    bool installState (const juce::MemoryBlock& data);
    void saveSelectedPreset();
    bool writeStateTo (const juce::File& file);
    void showSaveError();
    void stepSelection (int step);
    int getStoredIndex();
    bool isListedPosition (int position) const;
    juce::ValueTree findNameSetting();

    int lastRedDotState { -1 };
    juce::ComboBox presetBox;
    LAFs::ButtonLAF saveButtonLAF { 23, false, true };
    LAFs::ButtonLAF saveAsButtonLAF { 24, true, true };
    LAFs::ButtonLAF previousButtonLAF { 25, true, true };
    LAFs::ButtonLAF nextButtonLAF { 26, true, true };
    PluginProcessor& processorRef;
    LeftClickToggleButton saveButton;
    LeftClickToggleButton saveAsButton;
    LeftClickToggleButton previousButton;
    LeftClickToggleButton nextButton;
    ComboBoxLAF comboLAF;
    juce::File chooserStartFolder;
    juce::StringArray listedPaths;
    std::unique_ptr<juce::FileChooser> saveChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManagerGui)
};
