#pragma once

#include "editor/Filmstrip.h"
#include "unit/support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <map>
#include <tuple>

// Helpers for editor tests: synthetic filmstrips whose frames each carry their
// index in their colour, painting a component into an image, mouse events to
// hand to mouse listeners, running the message loop and counting repaints.
namespace EditorTestSupport
{
// Frame i is filled with this opaque colour, so a pixel names the frame drawn.
inline juce::Colour frameColour (int frame)
{
    return juce::Colour::fromRGB ((juce::uint8) frame, (juce::uint8) (255 - frame), 64);
}

// The frame whose colour the pixel shows, or -1 when it shows none.
inline int frameShownAt (const juce::Image& image, int x, int y)
{
    const auto pixel = image.getPixelAt (x, y);

    if (pixel.getAlpha() != 255 || pixel.getBlue() != 64 || pixel.getRed() + pixel.getGreen() != 255)
        return -1;

    return pixel.getRed();
}

// A PNG strip of frameCount frames of width x frameHeight pixels. The bytes live
// for the whole run: the image cache keys pictures by their data address.
inline LAFs::EmbeddedPicture filmstrip (int frameCount, int width, int frameHeight)
{
    static std::map<std::tuple<int, int, int>, juce::MemoryBlock> pictures;
    auto& bytes = pictures[{ frameCount, width, frameHeight }];

    if (bytes.isEmpty())
    {
        juce::Image strip (juce::Image::ARGB, width, frameCount * frameHeight, true);
        juce::Graphics g (strip);

        for (int i = 0; i < frameCount; ++i)
        {
            g.setColour (frameColour (i));
            g.fillRect (0, i * frameHeight, width, frameHeight);
        }

        juce::MemoryOutputStream stream (bytes, false);
        juce::PNGImageFormat().writeImageToStream (strip, stream);
    }

    return { bytes.getData(), (int) bytes.getSize() };
}

// Bytes that no image format decodes.
inline LAFs::EmbeddedPicture undecodablePicture()
{
    static const char bytes[] = "these bytes are not a picture";
    return { bytes, (int) sizeof (bytes) };
}

// Frame index of a strip of equally tall full-width frames, frame 0 at the top,
// cut apart from the editor's own cutting.
inline juce::Image frameOf (const juce::Image& strip, int frames, int index)
{
    const auto height = strip.getHeight() / frames;
    return strip.getClippedImage ({ 0, index * height, strip.getWidth(), height });
}

// How many pixels of a differ from the pixel at the same place in b.
inline int countDifferentPixels (const juce::Image& a, const juce::Image& b)
{
    auto differences = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++differences;

    return differences;
}

inline juce::Image paint (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

inline bool isBlank (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;

    return true;
}

inline juce::MouseEvent mouseEvent (juce::Component& component, juce::ModifierKeys modifiers = {}, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), {}, modifiers, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &component, &component, now, {}, now, clicks, false };
}

// Window tests need a real display (tools/test.sh runs everything under Xvfb);
// without one they skip.
inline bool hasDisplay()
{
    return std::getenv ("DISPLAY") != nullptr && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

// Sets the keys that JUCE reports as held, and lets them all go at the end.
class HeldKeys
{
public:
    explicit HeldKeys (int flags) { change (flags); }
    ~HeldKeys() { change (0); }

    void change (int flags) { juce::ModifierKeys::currentModifiers = juce::ModifierKeys (flags); }

    JUCE_DECLARE_NON_COPYABLE (HeldKeys)
};

// The open dialogs and message boxes of that title; close them with closeDialogs.
inline juce::Array<juce::TopLevelWindow*> findDialogs (const juce::String& title)
{
    juce::Array<juce::TopLevelWindow*> found;

    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* window = juce::TopLevelWindow::getTopLevelWindow (i); window->getName() == title)
            found.add (window);

    return found;
}

inline void closeDialogs (const juce::String& title)
{
    for (auto* dialog : findDialogs (title))
        dialog->exitModalState (0);

    pumpUntil ([&title] { return findDialogs (title).isEmpty(); });
}

// JUCE hands every repaint request of a visible component, and of its children
// without a cached image of their own, to the component's cached image first;
// this one only counts and collects them and lets none through.
struct RepaintCount : public juce::CachedComponentImage
{
    explicit RepaintCount (juce::Component& ownerToWatch) : owner (ownerToWatch) {}

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return count (owner.getLocalBounds()); }
    bool invalidate (const juce::Rectangle<int>& area) override { return count (area); }
    void releaseResources() override {}

    bool count (juce::Rectangle<int> area)
    {
        ++requests;
        areas.add (area);
        return false;
    }

    void clear()
    {
        requests = 0;
        areas.clear();
    }

    juce::Component& owner;
    int requests { 0 };
    // In the owner's coordinates.
    juce::RectangleList<int> areas;
};

// The component owns the counter, which stays installed until the component
// goes; read and reset its requests through the returned reference.
inline RepaintCount& countRepaints (juce::Component& component)
{
    auto* counter = new RepaintCount (component);
    component.setVisible (true);
    component.setCachedComponentImage (counter);
    // Installing it asks for a repaint of its own.
    counter->clear();
    return *counter;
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
