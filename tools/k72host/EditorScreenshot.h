#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// Opens a plug-in's editor in a real top-level window, lets the message loop
// run until the editor has painted, and saves what the screen shows of the
// window as a PNG. The pixels come from the X server, so an editor that draws
// into its own embedded native window (every VST3 editor on Linux) is caught
// as well.
namespace EditorScreenshot
{
struct Result
{
    int width { 0 };
    int height { 0 };
};

// Opens this process's connection to the display; fails the tool when there is none.
void connectToDisplay();

// Opens one editor per processor, all at once, clicks the first at the given
// points (editor pixels, one after another, as the system's own mouse would),
// and photographs it. An empty size keeps the editors' own size. Fails the tool
// when the plug-in has no editor, no window can be opened, or the file cannot
// be written.
Result take (const std::vector<juce::AudioProcessor*>& processors,
             const juce::File& file,
             juce::Rectangle<int> requestedSize,
             const std::vector<juce::Point<int>>& clicks,
             int settleMilliseconds);
} // namespace EditorScreenshot
