#pragma once

#include "builds/aax/AaxStandInInterface.h"

#include <juce_core/juce_core.h>

// The AAX stand-in module opened from disk, with its seven entry points.
// Failures end the tool through juce::ConsoleApplication::fail.
class AaxModule
{
public:
    struct EntryPoints
    {
        decltype (&ACFRegisterPlugin) registerPlugin;
        decltype (&ACFRegisterComponent) registerComponent;
        decltype (&ACFGetClassFactory) getClassFactory;
        decltype (&ACFCanUnloadNow) canUnloadNow;
        decltype (&ACFStartup) startup;
        decltype (&ACFShutdown) shutdown;
        decltype (&ACFGetSDKVersion) getSdkVersion;
    };

    explicit AaxModule (const juce::File& file);

    const EntryPoints& call() const { return entryPoints; }

    // Ends the tool unless result is k72AaxOk.
    static void check (K72AaxResult result, const juce::String& what);

private:
    template <typename Function>
    Function find (const char* name);

    juce::DynamicLibrary library;
    EntryPoints entryPoints {};

    JUCE_DECLARE_NON_COPYABLE (AaxModule)
};
