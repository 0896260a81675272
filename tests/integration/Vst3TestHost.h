#pragma once

// A small VST3 host of our own on the SDK's interfaces, for what JUCE's host
// classes do not let a test choose: it opens editors in X windows of its own,
// with plug frames that all hand out one run loop, as Ardour's do, and records
// what the plug-in registers on that run loop.

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Xlib stays out of this header: its macros clash with GoogleTest's names.
struct _XDisplay;
using XWindow = unsigned long;

// The host's own connection to the display.
class HostDisplay
{
public:
    HostDisplay();
    ~HostDisplay();

    _XDisplay* get() const { return display; }

private:
    _XDisplay* display;
};

// The host's objects are owned by the test; their reference counts are kept
// for the plug-in's sake but never delete them.
template <typename Interface>
class OwnedByTheTest : public Interface
{
public:
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

private:
    Steinberg::uint32 references { 1 };
};

// One run loop for every editor, run on the test's thread: it calls an event
// handler when its descriptor is readable and a timer when it is due.
class SharedRunLoop final : public OwnedByTheTest<Steinberg::Linux::IRunLoop>
{
public:
    using EventHandlers = std::set<std::pair<Steinberg::Linux::IEventHandler*, int>>;
    using Timers = std::set<std::pair<Steinberg::Linux::ITimerHandler*, Steinberg::Linux::TimerInterval>>;

    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler, Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler, Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID queried, void** object) override;

    // What is registered now.
    const EventHandlers& eventHandlers() const { return handlers; }
    Timers timers() const;

    // Serves events and timers until the condition holds or the time is up;
    // tells whether it held.
    bool runUntil (const std::function<bool()>& condition, std::chrono::milliseconds limit);

private:
    struct Timer
    {
        Steinberg::Linux::ITimerHandler* handler;
        Steinberg::Linux::TimerInterval interval;
        std::chrono::steady_clock::time_point due;
    };

    void serveOnce();

    EventHandlers handlers;
    std::vector<Timer> timerList;
};

class PlugFrame final : public OwnedByTheTest<Steinberg::IPlugFrame>
{
public:
    PlugFrame (SharedRunLoop& loop, _XDisplay& hostDisplay, XWindow hostWindow) : runLoop (loop), display (hostDisplay), window (hostWindow) {}

    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID queried, void** object) override;

private:
    SharedRunLoop& runLoop;
    _XDisplay& display;
    XWindow window;
};

// The loaded module and its factory. The module is left loaded when done, so
// the plug-in's static objects last until the process ends.
class Vst3Module
{
public:
    explicit Vst3Module (const std::string& bundle);
    ~Vst3Module();

    Steinberg::IPluginFactory* factory() const { return pluginFactory; }
    std::string error;

private:
    void* library { nullptr };
    Steinberg::IPluginFactory* pluginFactory { nullptr };
};

// An audio effect's component and its edit controller, connected directly.
class Vst3Instance
{
public:
    explicit Vst3Instance (Steinberg::IPluginFactory& factory);
    ~Vst3Instance();

    Steinberg::Vst::IEditController* controller() const { return editController; }

private:
    Steinberg::Vst::IComponent* component { nullptr };
    Steinberg::Vst::IEditController* editController { nullptr };
    Steinberg::Vst::IConnectionPoint* componentConnection { nullptr };
    Steinberg::Vst::IConnectionPoint* controllerConnection { nullptr };
};

// An instance's editor view in a top-level window of the host, with a frame
// that hands out the shared run loop.
class EditorWindow
{
public:
    EditorWindow (Vst3Instance& instance, SharedRunLoop& runLoop, _XDisplay& display, int x);
    ~EditorWindow();

    // Closes the view, as a host does before it deletes the instance.
    void close();
    bool isOpen() const { return view != nullptr; }

    // Unmaps and maps the window again: what the editor showed is gone from
    // the screen until it paints again.
    void hideAndShow();

    // The window's pixels as the screen shows them, the editor's included.
    std::vector<unsigned long> pixels() const;
    // The share of the window that shows something other than the host's
    // background: where the editor has painted.
    double paintedShare() const;

private:
    _XDisplay& display;
    XWindow window { 0 };
    std::unique_ptr<PlugFrame> frame;
    Steinberg::IPlugView* view { nullptr };
};
