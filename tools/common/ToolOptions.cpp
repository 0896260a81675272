/*
 * Takes options out of a mutable argument list one at a time, so the list shrinks as the tool
 * reads it. The number readers go through takeText and parseNumber, then add their own range and
 * whole-number checks. Bad input reaches juce::ConsoleApplication::fail, which throws, so the code
 * after such a call can rely on the check having passed. takeOnlyPositional belongs last, because
 * an option still in the list by then counts as unknown.
 */
#include "tools/common/ToolOptions.h"

#include <charconv>

namespace ToolOptions
{
// The defaults quoted here repeat the field initialisers of TestSignal, so the two have to change
// together.
const char* const testSignalHelp = R"(  --signal=KIND       render a generated signal: sine, noise (white, uniform),
                       silence or impulse (one sample at the start)
  --frequency=HZ       sine frequency (default 1000)
  --level=DBFS         peak level of the signal (default -6)
  --seconds=S          length of the signal (default 1)
)";

bool takeFlag (juce::ArgumentList& args, juce::StringRef option)
{
    if (! args.containsOption (option))
        return false;

    // Removing the option also yields the text after its '=', so "--help=yes" fails while "--help"
    // passes.
    if (args.removeValueForOption (option).isNotEmpty())
        juce::ConsoleApplication::fail (juce::String (option) + " takes no value");

    return true;
}

juce::String takeText (juce::ArgumentList& args, juce::StringRef option, const juce::String& fallback)
{
    if (! args.containsOption (option))
        return fallback;

    // One occurrence goes per call; a second "--rate=..." stays in the list and later trips
    // takeOnlyPositional.
    const auto value = args.removeValueForOption (option);

    if (value.isEmpty())
        juce::ConsoleApplication::fail (juce::String (option) + " needs a value: " + option + "=VALUE");

    return value;
}

juce::StringArray takeAll (juce::ArgumentList& args, juce::StringRef option)
{
    juce::StringArray values;

    // Each pass removes one occurrence, which is what ends the loop.
    while (args.containsOption (option))
        values.add (takeText (args, option));

    return values;
}

std::optional<double> parseNumber (const juce::String& text)
{
    const auto trimmed = text.trim().toStdString();
    double value = 0.0;
    const auto* end = trimmed.data() + trimmed.size();
    // from_chars ignores the locale but does not skip leading spaces, hence the trim. It stops at
    // the first character it cannot use, so "12dB" leaves last short of end, and it accepts "inf"
    // and "nan", which isfinite turns away.
    const auto [last, error] = std::from_chars (trimmed.data(), end, value);

    if (trimmed.empty() || error != std::errc() || last != end || ! std::isfinite (value))
        return std::nullopt;

    return value;
}

std::optional<std::pair<juce::String, juce::String>> splitAssignment (const juce::String& text)
{
    if (! text.containsChar ('='))
        return std::nullopt;

    // "a=b=c" gives "a" and "b=c"; "=1" gives an empty first half.
    return std::pair { text.upToFirstOccurrenceOf ("=", false, false), text.fromFirstOccurrenceOf ("=", false, false) };
}

double takeNumber (juce::ArgumentList& args, juce::StringRef option, double fallback, double minimum, double maximum)
{
    if (! args.containsOption (option))
        return fallback;

    const auto text = takeText (args, option);
    const auto value = parseNumber (text);

    // Both bounds are themselves allowed; a fallback returned above skips this check.
    if (! value.has_value() || *value < minimum || *value > maximum)
        juce::ConsoleApplication::fail (juce::String (option) + "=" + text + ": expected a number from "
                                        + juce::String (minimum) + " to " + juce::String (maximum));

    return *value;
}

int takeInteger (juce::ArgumentList& args, juce::StringRef option, int fallback, int minimum, int maximum)
{
    const auto value = takeNumber (args, option, fallback, minimum, maximum);

    // The value is compared, not its spelling: "5e2" passes as 500, "2.5" fails.
    if (value != std::floor (value))
        juce::ConsoleApplication::fail (juce::String (option) + " expects a whole number");

    return static_cast<int> (value);
}

std::vector<int> takeIntegerList (juce::ArgumentList& args, juce::StringRef option, std::vector<int> fallback, int minimum, int maximum)
{
    if (! args.containsOption (option))
        return fallback;

    const auto text = takeText (args, option);
    std::vector<int> values;

    for (const auto& item : juce::StringArray::fromTokens (text, ",", ""))
    {
        const auto value = parseNumber (item);

        // An empty item, as in "64,,32", holds no number and fails here too.
        if (! value.has_value() || *value != std::floor (*value) || *value < minimum || *value > maximum)
            juce::ConsoleApplication::fail (juce::String (option) + "=" + text + ": expected whole numbers from "
                                            + juce::String (minimum) + " to " + juce::String (maximum) + ", separated by commas");

        values.push_back (static_cast<int> (*value));
    }

    return values;
}

std::optional<TestSignal> takeTestSignal (juce::ArgumentList& args)
{
    const auto kindName = takeText (args, "--signal");
    TestSignal signal;
    // The settings are taken even without --signal, so they are still range-checked and do not
    // stay behind as unknown options.
    signal.frequency = takeNumber (args, "--frequency", signal.frequency, 0.0, 1.0e6);
    signal.peakLevelDb = takeNumber (args, "--level", signal.peakLevelDb, -200.0, 24.0);
    signal.seconds = takeNumber (args, "--seconds", signal.seconds, 0.0, 3600.0);

    // takeText refuses an empty value, so an empty name means the option is absent.
    if (kindName.isEmpty())
        return std::nullopt;

    const auto kind = TestSignal::kindFromName (kindName);

    if (! kind.has_value())
        juce::ConsoleApplication::fail ("--signal=" + kindName + ": expected sine, noise, silence or impulse");

    signal.kind = *kind;
    return signal;
}

juce::String takeOnlyPositional (juce::ArgumentList& args, const juce::String& what)
{
    juce::StringArray positional;

    for (int index = 0; index < args.size(); ++index)
    {
        if (args[index].isOption())
            juce::ConsoleApplication::fail ("unknown option " + args[index].text + " (see --help)");

        positional.add (args[index].text);
    }

    if (positional.size() != 1)
        juce::ConsoleApplication::fail ("expected one " + what + " (see --help)");

    return positional[0];
}
} // namespace ToolOptions
