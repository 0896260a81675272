#pragma once

#include <cstdint>

// The binary interface of the AAX stand-in module: the seven entry-point names
// of an AAX plug-in with simple declarations of our own. The module and its
// loader both include this file; nothing else of the module is visible.
//
// Every text is UTF-8 and stays valid until ACFShutdown. Every call returns a
// K72AaxResult; results are written through the pointer arguments.

using K72AaxResult = std::int32_t;

enum : K72AaxResult
{
    k72AaxOk = 0,
    k72AaxInvalidArgument = -1,
    k72AaxNotStarted = -2,
    k72AaxBusy = -3,
    k72AaxUnknownClass = -4,
    k72AaxNoSuchIndex = -5
};

// The version of this interface, reported by ACFGetSDKVersion.
inline constexpr std::uint64_t k72AaxInterfaceVersion = 1;

// The module is built with hidden visibility; only these names are exported.
#pragma GCC visibility push(default)

extern "C"
{
    struct K72AaxPluginDescription
    {
        const char* name;
        const char* manufacturer;
        const char* version;
        std::uint32_t versionCode;
        std::uint32_t manufacturerCode;
        std::uint32_t productCode;
        // AAX plug-in category bits: bit 0 EQ, bit 1 Dynamics, ... bit 6 Harmonic.
        std::uint32_t categories;
        std::int32_t numComponents;
    };

    struct K72AaxParameterDescription
    {
        const char* id;
        const char* name;
        float defaultValue; // normalised, 0 to 1
        std::int32_t numSteps;
        std::int32_t category; // juce::AudioProcessorParameter::Category
        const char* defaultText;
    };

    struct K72AaxComponentDescription
    {
        const char* effectId;
        const char* wrapperType; // what the processor reports as its wrapper
        std::int32_t numInputChannels;
        std::int32_t numOutputChannels;
        std::int32_t numParameters;
        const K72AaxParameterDescription* parameters;
    };

    struct K72AaxInstance;

    // What ACFGetClassFactory hands out: the operations on one processor
    // instance. process runs in place on numChannels separate channel arrays.
    struct K72AaxClassFactory
    {
        K72AaxInstance* (*createInstance)();
        void (*destroyInstance) (K72AaxInstance*);
        K72AaxResult (*prepare) (K72AaxInstance*, double sampleRate, std::int32_t maximumBlockSize);
        K72AaxResult (*process) (K72AaxInstance*, float* const* channels, std::int32_t numChannels, std::int32_t numSamples);
        std::int32_t (*getLatencySamples) (K72AaxInstance*);
        K72AaxResult (*setParameter) (K72AaxInstance*, std::int32_t index, float normalisedValue);
        K72AaxResult (*getParameter) (K72AaxInstance*, std::int32_t index, float* normalisedValue);
        // Writes the value text, truncated to fit and always terminated.
        K72AaxResult (*getParameterText) (K72AaxInstance*, std::int32_t index, char* text, std::int32_t capacity);
    };

    // Initialises the module's JUCE and builds its descriptions. Calls nest.
    K72AaxResult ACFStartup();
    // Undoes one ACFStartup; refused while instances are alive.
    K72AaxResult ACFShutdown();
    K72AaxResult ACFGetSDKVersion (std::uint64_t* version);
    K72AaxResult ACFRegisterPlugin (const K72AaxPluginDescription** description);
    K72AaxResult ACFRegisterComponent (std::int32_t index, const K72AaxComponentDescription** description);
    K72AaxResult ACFGetClassFactory (const char* effectId, const K72AaxClassFactory** factory);
    // k72AaxOk when no instance is alive, k72AaxBusy otherwise.
    K72AaxResult ACFCanUnloadNow();
}

#pragma GCC visibility pop
