#pragma once

#include "processor/PluginProcessor.h"
#include "unit/processor/TemporaryDocumentsFolder.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// libFuzzer's entry points: FuzzSupport.cpp defines the first for every
// target, each target defines the second.
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

// What every fuzz target needs before its first input: JUCE's message
// manager, which processors, timers and value trees rely on, and a documents
// folder of its own, so no run touches the user's presets.
namespace FuzzSupport
{
// Both live until the process ends: JUCE's shutdown at exit would run after
// JUCE's own static objects are gone.
inline void initialise()
{
    static const auto* const juce = new juce::ScopedJuceInitialiser_GUI();
    static const auto* const documents = new TemporaryDocumentsFolder();
    juce::ignoreUnused (juce, documents);
}

// A finding the sanitizers cannot see: stop with a report, as they do.
inline void require (bool condition, const char* what)
{
    if (! condition)
    {
        fprintf (stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}
} // namespace FuzzSupport
