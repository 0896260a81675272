/*
 * Implements the exported ACF functions and the table of instance operations they hand out. The
 * first ACFStartup initialises JUCE and builds the description; the register calls and
 * ACFGetClassFactory then return pointers to data the module owns, and the host uses the factory
 * to create and drive instances. One ModuleState holds the start count, the description and the
 * live-instance count, which together decide what a call may do and when the last ACFShutdown is
 * accepted.
 */
#include "builds/aax/AaxEffectDescription.h"
#include "builds/aax/AaxEffectInstance.h"

#include <juce_events/juce_events.h>

#include <cstring>

// Completes the type that the interface only declares, so the host holds an opaque pointer.
struct K72AaxInstance
{
    AaxEffectInstance effect;
};

namespace
{
// The host calls the entry points and the factory from its main thread; only
// the count of live instances is also read from elsewhere (ACFCanUnloadNow).
struct ModuleState
{
    int startCount { 0 };
    std::unique_ptr<AaxEffectDescription> description;
    std::atomic<int> liveInstances { 0 };
};

ModuleState& moduleState()
{
    static ModuleState state;
    return state;
}

K72AaxInstance* createInstance()
{
    // A host can still hold the factory after the last ACFShutdown, when JUCE is no longer
    // initialised, so the check belongs here as well.
    if (moduleState().startCount == 0)
        return nullptr;

    ++moduleState().liveInstances;
    return new K72AaxInstance();
}

void destroyInstance (K72AaxInstance* instance)
{
    if (instance == nullptr)
        return;

    delete instance;
    // Counted down after the delete, so ACFCanUnloadNow cannot answer k72AaxOk while this
    // destructor still runs.
    --moduleState().liveInstances;
}

K72AaxResult prepare (K72AaxInstance* instance, double sampleRate, std::int32_t maximumBlockSize)
{
    return instance != nullptr ? instance->effect.prepare (sampleRate, maximumBlockSize) : k72AaxInvalidArgument;
}

K72AaxResult process (K72AaxInstance* instance, float* const* channels, std::int32_t numChannels, std::int32_t numSamples)
{
    return instance != nullptr ? instance->effect.process (channels, numChannels, numSamples) : k72AaxInvalidArgument;
}

std::int32_t getLatencySamples (K72AaxInstance* instance)
{
    // This returns a sample count, not a result code, so a null instance gives 0.
    return instance != nullptr ? instance->effect.getLatencySamples() : 0;
}

K72AaxResult setParameter (K72AaxInstance* instance, std::int32_t index, float normalisedValue)
{
    return instance != nullptr ? instance->effect.setParameter (index, normalisedValue) : k72AaxInvalidArgument;
}

K72AaxResult getParameter (K72AaxInstance* instance, std::int32_t index, float* normalisedValue)
{
    return instance != nullptr && normalisedValue != nullptr ? instance->effect.getParameter (index, *normalisedValue)
                                                             : k72AaxInvalidArgument;
}

K72AaxResult getParameterText (K72AaxInstance* instance, std::int32_t index, char* text, std::int32_t capacity)
{
    return instance != nullptr ? instance->effect.getParameterText (index, text, capacity) : k72AaxInvalidArgument;
}

// Filled by position, so the order must match the members of K72AaxClassFactory.
constexpr K72AaxClassFactory classFactory {
    createInstance, destroyInstance, prepare, process, getLatencySamples, setParameter, getParameter, getParameterText
};
} // namespace

K72AaxResult ACFStartup()
{
    auto& state = moduleState();

    if (state.startCount++ == 0)
    {
        juce::initialiseJuce_GUI();
        // Must follow the JUCE initialisation. The processor is a temporary that dies at the end
        // of this statement, once the description has taken what it needs.
        state.description = std::make_unique<AaxEffectDescription> (*AaxEffectInstance::createProcessor());
    }

    return k72AaxOk;
}

K72AaxResult ACFShutdown()
{
    auto& state = moduleState();

    if (state.startCount == 0)
        return k72AaxNotStarted;

    // Only the last shutdown is refused. With startCount 2 and a live instance the count drops to
    // 1 and the call succeeds; the next call returns k72AaxBusy and leaves the count at 1, so the
    // host can retry after destroying the instance.
    if (state.startCount == 1 && state.liveInstances.load() > 0)
        return k72AaxBusy;

    if (--state.startCount == 0)
    {
        // Ends the life of the descriptions handed out; a later ACFStartup builds new ones, so the
        // host must fetch the pointers again.
        state.description.reset();
        juce::shutdownJuce_GUI();
    }

    return k72AaxOk;
}

K72AaxResult ACFGetSDKVersion (std::uint64_t* version)
{
    if (version == nullptr)
        return k72AaxInvalidArgument;

    *version = k72AaxInterfaceVersion;
    return k72AaxOk;
}

K72AaxResult ACFRegisterPlugin (const K72AaxPluginDescription** description)
{
    if (description == nullptr)
        return k72AaxInvalidArgument;

    if (moduleState().description == nullptr)
        return k72AaxNotStarted;

    *description = &moduleState().description->getPlugin();
    return k72AaxOk;
}

K72AaxResult ACFRegisterComponent (std::int32_t index, const K72AaxComponentDescription** description)
{
    if (description == nullptr)
        return k72AaxInvalidArgument;

    if (moduleState().description == nullptr)
        return k72AaxNotStarted;

    // numComponents is 1, so 0 is the one index accepted.
    if (index >= moduleState().description->getPlugin().numComponents || index < 0)
        return k72AaxNoSuchIndex;

    *description = &moduleState().description->getComponent();
    return k72AaxOk;
}

K72AaxResult ACFGetClassFactory (const char* effectId, const K72AaxClassFactory** factory)
{
    if (effectId == nullptr || factory == nullptr)
        return k72AaxInvalidArgument;

    if (moduleState().description == nullptr)
        return k72AaxNotStarted;

    if (std::strcmp (effectId, AaxEffectDescription::getEffectId()) != 0)
        return k72AaxUnknownClass;

    *factory = &classFactory;
    return k72AaxOk;
}

K72AaxResult ACFCanUnloadNow()
{
    // Ignores startCount, so a started module without instances also answers k72AaxOk.
    return moduleState().liveInstances.load() == 0 ? k72AaxOk : k72AaxBusy;
}
