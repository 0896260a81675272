#pragma once

#include "PngWriter.h"

#include <functional>
#include <vector>

namespace k72art
{
// One embedded picture: a vertical strip of equally tall frames (a single
// frame for a still picture), frame 0 at the top.
struct Picture
{
    using FrameDrawer = std::function<void (juce::Graphics&, juce::Rectangle<float> frame, int index)>;

    juce::String name; // the resource file's name without ".png"
    int width = 0;
    int frameHeight = 0;
    int frameCount = 1;
    PngEncoding encoding = PngEncoding::palette8;
    FrameDrawer drawFrame;

    juce::Image render() const;
};

// Every picture the editor embeds, in resource-name order.
const std::vector<Picture>& catalogue();
} // namespace k72art
