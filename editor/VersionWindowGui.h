#pragma once

#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The About box: the maker's logo, the product and version, the build date,
// the year with the maker's name and the host format and system, on a dark
// translucent panel, with a link to the maker's web site. The editor window
// owns it, places it and shows or hides it through the two show fields.
class VersionWindowGui : public juce::AudioProcessorEditor
{
public:
    static constexpr int designWidth = 500;
    static constexpr int designHeight = 250;

    explicit VersionWindowGui (PluginProcessor& processorToEdit);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The whole text block, as drawn.
    juce::String createText() const;
    juce::Rectangle<float> getLogoArea() const;
    juce::Rectangle<int> getTextArea() const;
    float getFontHeight() const;

    juce::HyperlinkButton& getLinkButton() { return link; }

    static const juce::URL makerSite;

private:
    juce::HyperlinkButton link;
    const juce::String version { JucePlugin_VersionString };
    const juce::String buildDate { "Apr 22 2026" };
    const juce::String year;

public:
    // Nonzero while the overlay is to be shown, and the request last applied
    // to the window's children; only the editor window reads and writes them.
    int showRequested { 0 };
    int appliedShowState { -1 };

private:
    PluginProcessor& pluginProcessor;
    const juce::Image logo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VersionWindowGui)
};
