#include "tools/k72host/EditorScreenshot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace juce
{
// JUCE's own step of its message loop, declared in its message manager rather
// than in a public header: waits for the next event and dispatches it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// Runs the message loop for that long, asleep between events as a host's own
// loop is. JUCE's runDispatchLoopUntil wakes every millisecond to look for
// events, which would count as the editor's cost in a measurement of the
// host's share of the processor.
void runMessageLoopFor (int milliseconds)
{
    struct DeadlineWake : public juce::Timer
    {
        void timerCallback() override { }
    } wake;

    wake.startTimer (juce::jmax (1, milliseconds));
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

    while (juce::Time::getMillisecondCounter() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}

// The top-level window that holds the editor, the way a host frames it. It
// has no title bar: a machine without a screen has no window manager to draw one.
class EditorWindow : public juce::DocumentWindow
{
public:
    EditorWindow (juce::AudioProcessorEditor& editor, int left) :
        juce::DocumentWindow ("k72host", juce::Colours::black, 0, true)
    {
        setTitleBarHeight (0);
        setContentNonOwned (&editor, true);
        setTopLeftPosition (left, 0);
        setVisible (true);
    }

    void closeButtonPressed() override { }
};

constexpr int attachMilliseconds = 100;
// Long enough for a menu to open, or for an editor's timer to follow a click.
constexpr int clickMilliseconds = 500;

int ignoreXError (::Display*, XErrorEvent*)
{
    return 0;
}

int channelOf (unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;

    auto shifted = pixel & mask;
    auto shiftedMask = mask;

    while ((shiftedMask & 1) == 0)
    {
        shifted >>= 1;
        shiftedMask >>= 1;
    }

    return static_cast<int> (shifted * 255 / shiftedMask);
}

// What the X server shows of the window's area, its embedded child windows
// included: the plug-in draws into a native window of its own.
juce::Image grabWindowArea (::Window window, juce::Rectangle<int> area)
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        juce::ConsoleApplication::fail ("cannot open the X display for the screenshot");

    XSync (display, False);
    auto* image = XGetImage (display, window, area.getX(), area.getY(), static_cast<unsigned> (area.getWidth()),
                             static_cast<unsigned> (area.getHeight()), AllPlanes, ZPixmap);

    if (image == nullptr)
    {
        XCloseDisplay (display);
        juce::ConsoleApplication::fail ("the X server gave no picture of the editor window");
    }

    juce::Image picture (juce::Image::RGB, area.getWidth(), area.getHeight(), false);

    for (int y = 0; y < area.getHeight(); ++y)
    {
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto pixel = XGetPixel (image, x, y);
            picture.setPixelAt (x, y, juce::Colour (static_cast<juce::uint8> (channelOf (pixel, image->red_mask)), static_cast<juce::uint8> (channelOf (pixel, image->green_mask)), static_cast<juce::uint8> (channelOf (pixel, image->blue_mask))));
        }
    }

    XDestroyImage (image);
    XCloseDisplay (display);
    return picture;
}

// A left click at a point of the screen, through the X server's test
// extension, so the plug-in sees the same events as from a real mouse.
void clickOnScreen (juce::Point<int> point)
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        juce::ConsoleApplication::fail ("cannot open the X display to click");

    XTestFakeMotionEvent (display, -1, point.x, point.y, CurrentTime);
    XTestFakeButtonEvent (display, 1, True, CurrentTime);
    XTestFakeButtonEvent (display, 1, False, CurrentTime);
    XFlush (display);
    XCloseDisplay (display);
}

void writePng (const juce::Image& picture, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;

    if (! stream.openedOk() || ! png.writeImageToStream (picture, stream))
        juce::ConsoleApplication::fail ("cannot write the screenshot " + file.getFullPathName());
}
} // namespace

namespace EditorScreenshot
{
void connectToDisplay()
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        juce::ConsoleApplication::fail ("no display to open the editor on (run the host under xvfb-run)");

    // JUCE leaves Xlib's error handler alone outside a JUCE application, and
    // Xlib's default ends the process on any error, such as a window-manager
    // property missing on a display without a window manager.
    XSetErrorHandler (ignoreXError);
}

Result take (const std::vector<juce::AudioProcessor*>& processors, const juce::File& file,
             juce::Rectangle<int> requestedSize, const std::vector<juce::Point<int>>& clicks, int settleMilliseconds)
{
    std::vector<std::unique_ptr<juce::AudioProcessorEditor>> editors;

    for (auto* processor : processors)
    {
        editors.emplace_back (processor->createEditorIfNeeded());

        if (editors.back() == nullptr)
            juce::ConsoleApplication::fail ("the plug-in has no editor");
    }

    Result result;
    {
        // Side by side, so that no window hides part of the one photographed.
        std::vector<std::unique_ptr<EditorWindow>> windows;
        auto left = 0;

        for (auto& editor : editors)
        {
            windows.push_back (std::make_unique<EditorWindow> (*editor, left));
            left += juce::jmax (windows.back()->getWidth(), requestedSize.getWidth());
        }

        // A VST3 view takes a new size only once it is attached to its window.
        if (! requestedSize.isEmpty())
        {
            runMessageLoopFor (attachMilliseconds);

            for (auto& editor : editors)
                editor->setSize (requestedSize.getWidth(), requestedSize.getHeight());
        }

        runMessageLoopFor (settleMilliseconds);

        auto& window = *windows.front();
        auto& editor = *editors.front();
        auto* peer = window.getPeer();

        if (peer == nullptr)
            juce::ConsoleApplication::fail ("the editor window has no native window");

        for (const auto& click : clicks)
        {
            clickOnScreen (editor.localPointToGlobal (click));
            runMessageLoopFor (clickMilliseconds);
        }

        const auto area = window.getLocalArea (&editor, editor.getLocalBounds()) * peer->getPlatformScaleFactor();
        writePng (grabWindowArea (reinterpret_cast<::Window> (peer->getNativeHandle()), area), file);
        result = { editor.getWidth(), editor.getHeight() };

        for (auto& each : windows)
            each->clearContentComponent();
    }

    editors.clear();
    // Let the plug-in finish tearing its windows down before the module goes.
    runMessageLoopFor (50);
    return result;
}
} // namespace EditorScreenshot
