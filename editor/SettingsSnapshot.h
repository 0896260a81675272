#pragma once

#include "processor/PluginProcessor.h"

#include <utility>

// The state's settings and the processor's change flag as they were when the
// snapshot was taken. A save stores its name and clears the modified marker
// before it writes, so that the file carries both; when it then writes no file,
// it puts them back from here.
class SettingsSnapshot
{
public:
    explicit SettingsSnapshot (PluginProcessor& processor);

    void restore() const;

private:
    PluginProcessor& processor;
    // Each setting child, copied, with its position among the tree's children.
    juce::Array<std::pair<int, juce::ValueTree>> settings;
    bool parametersChanged;
};
