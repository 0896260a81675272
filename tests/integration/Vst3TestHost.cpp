/*
 * Loads a VST3 module with dlopen, creates an effect and its controller from the module's factory,
 * and embeds the editor in an X11 window. Control then passes to runUntil, which polls the
 * descriptors and fires the timers that the plug-in registered through the frame, until the
 * caller's condition holds. The display connection and the run loop are shared by the windows and
 * must outlive them. Teardown runs backwards: window, instance, module. Failures leave an error
 * text or a null pointer for the test to check.
 */
#include "Vst3TestHost.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <poll.h>

using namespace Steinberg;

namespace
{
// Upper bound on one wait in serveOnce. Timer due times are not fed into the poll, so a due timer
// or a condition that has become true may be noticed this much late.
constexpr auto longestPoll = std::chrono::milliseconds (10);
// Where the editor has not painted, the host's window shows magenta.
constexpr unsigned long backgroundColour = 0xff00ff;
} // namespace

// Xlib's default error handler ends the process, and the plug-in's JUCE
// installs none inside a host; on a display without a window manager its
// window-manager properties fail, harmlessly. Hosts keep the process alive.
HostDisplay::HostDisplay() : display (XOpenDisplay (nullptr))
{
    // The handler is process-wide, so it covers other Xlib connections in the process too. Failed
    // requests then show up only in return values, such as a null image from XGetImage.
    XSetErrorHandler ([] (Display*, XErrorEvent*)
                      { return 0; });
}

HostDisplay::~HostDisplay()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

tresult PLUGIN_API SharedRunLoop::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (handler == nullptr)
        return kInvalidArgument;

    // A set entry is the pair, so registering the same handler and descriptor twice keeps one
    // entry, while one handler with two descriptors has two.
    handlers.insert ({ handler, fd });
    return kResultOk;
}

tresult PLUGIN_API SharedRunLoop::unregisterEventHandler (Linux::IEventHandler* handler)
{
    // Drops all descriptors of this handler. erase returns the following iterator, since the
    // erased one may not be advanced. An unknown handler is no error.
    for (auto registration = handlers.begin(); registration != handlers.end();)
        registration = registration->first == handler ? handlers.erase (registration) : std::next (registration);

    return kResultOk;
}

tresult PLUGIN_API SharedRunLoop::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    if (handler == nullptr)
        return kInvalidArgument;

    // The first call comes one full interval after registration, not at once.
    timerList.push_back ({ handler, milliseconds, std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds) });
    return kResultOk;
}

tresult PLUGIN_API SharedRunLoop::unregisterTimer (Linux::ITimerHandler* handler)
{
    timerList.erase (std::remove_if (timerList.begin(), timerList.end(), [handler] (const Timer& timer)
                                     { return timer.handler == handler; }),
                     timerList.end());
    return kResultOk;
}

tresult PLUGIN_API SharedRunLoop::queryInterface (const TUID queried, void** object)
{
    // On a match the macro adds a reference, stores the pointer and returns from this function, so
    // the lines below run only for other interfaces.
    QUERY_INTERFACE (queried, object, FUnknown::iid, Linux::IRunLoop)
    QUERY_INTERFACE (queried, object, Linux::IRunLoop::iid, Linux::IRunLoop)
    *object = nullptr;
    return kNoInterface;
}

SharedRunLoop::Timers SharedRunLoop::timers() const
{
    Timers registered;

    // The due time is left out, so snapshots taken before and after timers have fired still
    // compare equal.
    for (const auto& timer : timerList)
        registered.insert ({ timer.handler, timer.interval });

    return registered;
}

bool SharedRunLoop::runUntil (const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;

    // The condition is tested before the clock, so one that already holds succeeds without serving
    // anything, even with a limit of zero. The limit is checked only between passes; a slow
    // handler can overrun it.
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;

        serveOnce();
    }

    return true;
}

// A handler may register or unregister others while it runs, so each one is
// called only if it is still registered at its turn.
void SharedRunLoop::serveOnce()
{
    std::vector<pollfd> descriptors;

    for (const auto& [handler, fd] : handlers)
        descriptors.push_back ({ fd, POLLIN, 0 });

    // With nothing registered this simply sleeps for the timeout, which keeps runUntil from
    // spinning.
    poll (descriptors.data(), descriptors.size(), static_cast<int> (longestPoll.count()));
    // Iterate over a copy: a handler that unregisters itself would otherwise invalidate the
    // iterator in use. The live set is consulted just before the call.
    const auto registered = handlers;

    for (const auto& descriptor : descriptors)
    {
        // Hang-ups and errors are reported without being asked for, and count as ready so that the
        // handler can find out about them.
        if ((descriptor.revents & (POLLIN | POLLHUP | POLLERR)) == 0)
            continue;

        for (const auto& registration : registered)
            if (registration.second == descriptor.fd && handlers.count (registration) != 0)
                registration.first->onFDIsSet (descriptor.fd);
    }

    const auto now = std::chrono::steady_clock::now();
    // A copy again, because onTimer may grow or shrink timerList. A timer registered during this
    // pass waits for the next one.
    const auto dueTimers = timerList;

    for (const auto& timer : dueTimers)
    {
        if (timer.due > now)
            continue;

        const auto stillRegistered = std::find_if (timerList.begin(), timerList.end(), [&] (const Timer& t)
                                                   { return t.handler == timer.handler; });

        if (stillRegistered == timerList.end())
            continue;

        // Set before the call, since onTimer may change timerList and leave this iterator
        // dangling. Counting from now means missed ticks are not made up: a 20 ms timer reached 50
        // ms late fires once, then is due 20 ms later.
        stillRegistered->due = now + std::chrono::milliseconds (timer.interval);
        timer.handler->onTimer();
    }
}

tresult PLUGIN_API PlugFrame::resizeView (IPlugView* view, ViewRect* newSize)
{
    if (view == nullptr || newSize == nullptr)
        return kInvalidArgument;

    // The window takes its new size on the server before the view is told, so onSize already meets
    // a parent of the right size.
    XResizeWindow (&display, window, static_cast<unsigned int> (newSize->getWidth()), static_cast<unsigned int> (newSize->getHeight()));
    XSync (&display, False);
    return view->onSize (newSize);
}

// Like Ardour's, every frame hands out the host's one run loop.
tresult PLUGIN_API PlugFrame::queryInterface (const TUID queried, void** object)
{
    QUERY_INTERFACE (queried, object, FUnknown::iid, IPlugFrame)
    QUERY_INTERFACE (queried, object, IPlugFrame::iid, IPlugFrame)

    if (FUnknownPrivate::iidEqual (queried, Linux::IRunLoop::iid))
        return runLoop.queryInterface (queried, object);

    *object = nullptr;
    return kNoInterface;
}

Vst3Module::Vst3Module (const std::string& bundle)
{
    namespace fs = std::filesystem;
    // With an error code, opening a missing folder or a plain file gives an empty range instead of
    // an exception, and the search ends in the error below.
    std::error_code noThrow;
    fs::path binary;

    // The bundle holds the binary in a folder named for the architecture.
    for (const auto& folder : fs::directory_iterator (fs::path (bundle) / "Contents", noThrow))
        for (const auto& file : fs::directory_iterator (folder.path(), noThrow))
            if (file.path().extension() == ".so")
                binary = file.path();

    if (binary.empty())
    {
        error = "no binary in " + bundle;
        return;
    }

    // RTLD_NOW resolves the functions at load time, so a missing symbol is reported here rather
    // than in the middle of a test.
    library = dlopen (binary.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (library == nullptr)
    {
        const auto* reason = dlerror();
        error = "no loadable module in " + bundle + ": " + (reason != nullptr ? reason : "");
        return;
    }

    using ModuleEntry = bool (*) (void*);
    using GetFactory = IPluginFactory* (PLUGIN_API*) ();
    const auto enter = reinterpret_cast<ModuleEntry> (dlsym (library, "ModuleEntry"));
    const auto getFactory = reinterpret_cast<GetFactory> (dlsym (library, "GetPluginFactory"));

    if (enter == nullptr || getFactory == nullptr || ! enter (library))
    {
        error = "the module has no VST3 entry points";
        return;
    }

    pluginFactory = getFactory();

    if (pluginFactory == nullptr)
        error = "the module gave no factory";
}

Vst3Module::~Vst3Module()
{
    // The factory's code belongs to the module, so its reference goes before ModuleExit runs.
    if (pluginFactory != nullptr)
        pluginFactory->release();

    using ModuleExit = bool (*)();

    if (library != nullptr)
        if (const auto exit = reinterpret_cast<ModuleExit> (dlsym (library, "ModuleExit")))
            exit();
}

Vst3Instance::Vst3Instance (IPluginFactory& factory)
{
    // Takes the first audio effect class that yields a component; other classes in the factory are
    // skipped.
    for (int32 index = 0; index < factory.countClasses() && component == nullptr; ++index)
    {
        PClassInfo info;

        if (factory.getClassInfo (index, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
            factory.createInstance (info.cid, Vst::IComponent_iid, reinterpret_cast<void**> (&component));
    }

    TUID controllerClass;

    if (component == nullptr || component->initialize (nullptr) != kResultOk || component->getControllerClassId (controllerClass) != kResultOk)
        return;

    factory.createInstance (controllerClass, Vst::IEditController_iid, reinterpret_cast<void**> (&editController));

    if (editController == nullptr || editController->initialize (nullptr) != kResultOk)
        return;

    component->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&componentConnection));
    editController->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&controllerConnection));

    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->connect (controllerConnection);
        controllerConnection->connect (componentConnection);
    }
}

Vst3Instance::~Vst3Instance()
{
    // Undoes the constructor in reverse: the two sides are disconnected while both still exist,
    // then the references from queryInterface go, and terminate precedes the last release.
    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->disconnect (controllerConnection);
        controllerConnection->disconnect (componentConnection);
    }

    for (auto* connection : { componentConnection, controllerConnection })
        if (connection != nullptr)
            connection->release();

    if (editController != nullptr)
    {
        editController->terminate();
        editController->release();
    }

    if (component != nullptr)
    {
        component->terminate();
        component->release();
    }
}

EditorWindow::EditorWindow (Vst3Instance& instance, SharedRunLoop& runLoop, _XDisplay& displayToUse, int x) :
    display (displayToUse)
{
    if (instance.controller() == nullptr)
        return;

    view = instance.controller()->createView (Vst::ViewType::kEditor);
    ViewRect size;

    if (view == nullptr)
        return;

    if (view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) != kResultTrue || view->getSize (&size) != kResultOk)
    {
        view->release();
        view = nullptr;
        return;
    }

    window = XCreateSimpleWindow (&display, DefaultRootWindow (&display), x, 0, static_cast<unsigned int> (size.getWidth()), static_cast<unsigned int> (size.getHeight()),
                                  0, 0, backgroundColour);
    XMapWindow (&display, window);
    XSync (&display, False);

    // The frame is set before attached, because it is the view's way to the run loop and the view
    // may register handlers while attaching.
    frame = std::make_unique<PlugFrame> (runLoop, display, window);
    view->setFrame (frame.get());

    if (view->attached (reinterpret_cast<void*> (window), kPlatformTypeX11EmbedWindowID) != kResultOk)
    {
        // The view was never attached, so removed is not called. The window stays and is destroyed
        // by the destructor.
        view->setFrame (nullptr);
        view->release();
        view = nullptr;
    }
}

EditorWindow::~EditorWindow()
{
    // The view leaves before its parent window is destroyed. The frame, a member, outlives this
    // body.
    close();

    if (window != 0)
    {
        XDestroyWindow (&display, window);
        XSync (&display, False);
    }
}

void EditorWindow::close()
{
    if (view == nullptr)
        return;

    // The frame is still set during removed, so the view can unregister its handlers. Clearing
    // view makes a second call do nothing.
    view->removed();
    view->setFrame (nullptr);
    view->release();
    view = nullptr;
}

void EditorWindow::hideAndShow()
{
    // Serves no events itself: the editor can repaint only once the caller runs the run loop.
    XUnmapWindow (&display, window);
    XSync (&display, False);
    XMapWindow (&display, window);
    XSync (&display, False);
}

std::vector<unsigned long> EditorWindow::pixels() const
{
    XWindowAttributes attributes;
    XGetWindowAttributes (&display, window, &attributes);
    auto* image = XGetImage (&display, window, 0, 0, static_cast<unsigned int> (attributes.width), static_cast<unsigned int> (attributes.height),
                             AllPlanes, ZPixmap);
    std::vector<unsigned long> found;

    // Reading fails while the window is not viewable, for instance. The empty result counts as
    // nothing painted, so a waiting condition just tries again.
    if (image == nullptr)
        return found;

    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            found.push_back (XGetPixel (image, x, y));

    XDestroyImage (image);
    return found;
}

double EditorWindow::paintedShare() const
{
    const auto found = pixels();

    if (found.empty())
        return 0.0;

    // With 480000 pixels of which 2400 are still magenta, the share is 0.995. Magenta drawn by the
    // editor itself would count as unpainted.
    const auto background = std::count (found.begin(), found.end(), backgroundColour);
    return 1.0 - static_cast<double> (background) / static_cast<double> (found.size());
}
