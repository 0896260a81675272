#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace EditorTestSupport
{
// Lets the message loop deliver what is pending: asynchronous notifications,
// clicks posted by triggerClick, item actions and timers.
inline void pumpMessages (int iterations = 5)
{
    for (int i = 0; i < iterations; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}

// JUCE hands every repaint request of a visible component to the component's
// cached image first; this one only counts them and lets none through.
struct RepaintCount : public juce::CachedComponentImage
{
    void paint (juce::Graphics&) override { }
    bool invalidateAll() override { return count(); }
    bool invalidate (const juce::Rectangle<int>&) override { return count(); }
    void releaseResources() override { }

    bool count()
    {
        ++requests;
        return false;
    }

    int requests { 0 };
};

// The component owns the counter, which stays installed until the component
// goes; read and reset its requests through the returned reference.
inline RepaintCount& countRepaints (juce::Component& component)
{
    auto* counter = new RepaintCount();
    component.setVisible (true);
    component.setCachedComponentImage (counter);
    // Installing it asks for a repaint of its own.
    counter->requests = 0;
    return *counter;
}

// What the component draws, children included, on a transparent image.
inline juce::Image paintToImage (juce::Component& component)
{
    juce::Image image { juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true };
    juce::Graphics g { image };
    component.paintEntireComponent (g, false);
    return image;
}

// Writes a picture for a person to look at into the folder named by the
// environment variable K72_TEST_PICTURES; without it, writes nothing.
inline void savePicture (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("K72_TEST_PICTURES", {});

    if (folder.isEmpty())
        return;

    const auto file = juce::File (folder).getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out { file };
    juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace EditorTestSupport
