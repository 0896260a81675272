/*
 * Opens the module and resolves its entry points in the constructor, so a constructed object holds
 * no null pointer; a library or symbol that cannot be found ends the tool there.
 */
#include "tools/k72aaxload/AaxModule.h"

#include <iostream>

AaxModule::AaxModule (const juce::File& file)
{
    if (! library.open (file.getFullPathName()))
        juce::ConsoleApplication::fail ("cannot open " + file.getFullPathName());

    entryPoints = { find<decltype (&ACFRegisterPlugin)> ("ACFRegisterPlugin"),
                    find<decltype (&ACFRegisterComponent)> ("ACFRegisterComponent"),
                    find<decltype (&ACFGetClassFactory)> ("ACFGetClassFactory"),
                    find<decltype (&ACFCanUnloadNow)> ("ACFCanUnloadNow"),
                    find<decltype (&ACFStartup)> ("ACFStartup"),
                    find<decltype (&ACFShutdown)> ("ACFShutdown"),
                    find<decltype (&ACFGetSDKVersion)> ("ACFGetSDKVersion") };
}

// Function comes from the declaration in the interface header while the lookup goes by text, so
// both must name the same entry point for the cast to be right.
template <typename Function>
Function AaxModule::find (const char* name)
{
    auto* function = library.getFunction (name);

    if (function == nullptr)
        juce::ConsoleApplication::fail (juce::String ("the module does not export ") + name);

    std::cout << "entry " << name << '\n';
    return reinterpret_cast<Function> (function);
}

void AaxModule::check (K72AaxResult result, const juce::String& what)
{
    if (result != k72AaxOk)
        juce::ConsoleApplication::fail (what + " failed with result " + juce::String (result));
}
