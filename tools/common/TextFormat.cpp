/*
 * Number text goes through a stream in the classic locale; quoted doubles backslashes first, so
 * those added for quotes and newlines stay single.
 */
#include "tools/common/TextFormat.h"

#include <sstream>

namespace TextFormat
{
juce::String number (double value)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    stream << value;
    return stream.str();
}

juce::String quoted (const juce::String& text)
{
    return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"").replace ("\n", "\\n") + "\"";
}
} // namespace TextFormat
