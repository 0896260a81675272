#pragma once

#include "editor/ButtonLAF.h"
#include "editor/LeftClickToggleButton.h"
#include "editor/PluginGUI.h"
#include "editor/VersionWindowGui.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// The plug-in's editor window: the background picture, the main page with
// every control, the menu button in the top right corner and, on request, the
// About overlay over a blurred picture of the window. It opens at the size
// stored in the state and keeps the base size's aspect ratio when resized.
class PluginEditor : public juce::AudioProcessorEditor,
                     public juce::Button::Listener,
                     public juce::Slider::Listener,
                     public juce::MultiTimer
{
public:
    enum MenuItem
    {
        aboutItem = 1,
        chineseGuideItem = 3,
        englishGuideItem = 4,
        frenchGuideItem = 5,
        germanGuideItem = 6,
        italianGuideItem = 7,
        japaneseGuideItem = 8,
        spanishGuideItem = 9,
        setDefaultSizeItem = 12
    };

    // The user guides' languages, in the order of their paths.
    enum Language
    {
        english,
        french,
        german,
        italian,
        spanish,
        japanese,
        chinese,
        numLanguages
    };

    static constexpr int overlayTimer = 0;
    static constexpr int overlayTimerMilliseconds = 100;

    explicit PluginEditor (PluginProcessor& processorToEdit);
    ~PluginEditor() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    int getControlParameterIndex (juce::Component& component) override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider*) override { }
    void timerCallback (int timerId) override;

    // The menu that the menu button opens, and what choosing one of its ids does.
    static juce::PopupMenu createMenu();
    void handleMenuResult (int itemId);

    // Fills in the dialog that a missing user guide shows.
    static void describeMissingFileWarning (juce::DialogWindow::LaunchOptions& options);

    // Writes the size into the Default preset file, so that new instances open
    // at it. Returns false, and writes nothing, when the preset folder holds no
    // readable Default preset.
    bool storeSizeInDefaultPreset (float width, float height);

    const juce::String& getUserGuidePath (Language language) const { return userGuidePaths[static_cast<size_t> (language)]; }
    PluginGUI& getMainPage() { return mainPage; }
    VersionWindowGui& getAboutOverlay() { return aboutOverlay; }
    juce::Button& getMenuButton() { return menuButton; }

private:
    void buildUserGuidePaths();
    void restoreSizeAndBackground();
    void setupMenuButton();
    void openUserGuide (Language language);
    void showAboutOverlay();
    void showMissingFileWarning();
    void showDefaultSizeNotStored();

    LAFs::ButtonLAF menuButtonLAF { 18, false, true };
    LeftClickToggleButton menuButton;
    PluginGUI mainPage;
    juce::PopupMenu menu;
    juce::Image backgroundImage;
    juce::Image aboutBackdrop;
    const juce::Colour overlayColour { 0xFF232323 };
    VersionWindowGui aboutOverlay;
    std::array<juce::String, numLanguages> userGuidePaths;
    PluginProcessor& pluginProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
