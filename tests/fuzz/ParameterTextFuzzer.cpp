#include "FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>

// Any text typed into a host's parameter field, and any value and length a
// host asks a text for, on every parameter. The text rules are pure, so one
// processor serves every input.
namespace
{
// Hosts hand over well-formed text; invalid UTF-8 is taken byte by byte.
juce::String textFrom (const std::string& bytes)
{
    if (juce::CharPointer_UTF8::isValidString (bytes.data(), static_cast<int> (bytes.size())))
        return juce::String::fromUTF8 (bytes.data(), static_cast<int> (bytes.size()));

    juce::String text;

    for (const auto byte : bytes)
        text += juce::String::charToString (static_cast<juce::juce_wchar> (static_cast<unsigned char> (byte)));

    return text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static auto& processor = *new PluginProcessor();
    FuzzedDataProvider input { data, size };
    const auto value = input.ConsumeFloatingPoint<float>();
    const auto maximumLength = input.ConsumeIntegralInRange (-1, 1024);
    const auto text = textFrom (input.ConsumeRemainingBytesAsString());

    for (auto* parameter : processor.getParameters())
    {
        const auto typed = parameter->getValueForText (text);
        FuzzSupport::require (std::isfinite (typed) && typed >= 0.0f && typed <= 1.0f, "typed text gives a normalised value");

        parameter->getText (value, maximumLength);
        parameter->getText (typed, maximumLength);
    }

    return 0;
}
